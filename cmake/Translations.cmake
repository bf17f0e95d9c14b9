# The translations: po/<language>.po, for the languages po/LINGUAS names, compiled into
# app/locale/<language>/LC_MESSAGES/pelmora.mo beside the executable in the build tree (where the
# game finds them when run from there) and installed to share/locale. The desktop entry and the
# AppStream metadata are merged with the same catalogues.
#
#   cmake --build build --target pelmora_pot        regenerates po/pelmora.pot from the sources
#   cmake --build build --target pelmora_po_merge   brings every po/<language>.po up to it
include(GNUInstallDirs)
find_program(PELMORA_MSGFMT msgfmt REQUIRED)
find_program(PELMORA_MSGMERGE msgmerge REQUIRED)
find_program(PELMORA_XGETTEXT xgettext REQUIRED)
find_program(PELMORA_MSGCMP msgcmp REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(PELMORA_PO_DIR ${PROJECT_SOURCE_DIR}/po)
set(PELMORA_LOCALE_BUILD_DIR ${PROJECT_BINARY_DIR}/app/locale)
file(STRINGS ${PELMORA_PO_DIR}/LINGUAS PELMORA_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMORA_PO_DIR}/LINGUAS)

set(catalogues)
foreach(language ${PELMORA_LANGUAGES})
	set(mo ${PELMORA_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/pelmora.mo)
	add_custom_command(OUTPUT ${mo}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${PELMORA_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES
		COMMAND ${PELMORA_MSGFMT} --check -o ${mo} ${PELMORA_PO_DIR}/${language}.po
		DEPENDS ${PELMORA_PO_DIR}/${language}.po VERBATIM)
	list(APPEND catalogues ${mo})
	install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_DATADIR}/locale/${language}/LC_MESSAGES)
endforeach()

set(PELMORA_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/data/com.vorlund.Pelmora.desktop)
set(PELMORA_METAINFO ${PROJECT_BINARY_DIR}/data/com.vorlund.Pelmora.metainfo.xml)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/data)
set(po_files)
foreach(language ${PELMORA_LANGUAGES})
	list(APPEND po_files ${PELMORA_PO_DIR}/${language}.po)
endforeach()
add_custom_command(OUTPUT ${PELMORA_DESKTOP_ENTRY}
	COMMAND ${PELMORA_MSGFMT} --desktop -d ${PELMORA_PO_DIR}
		--template ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.desktop -o ${PELMORA_DESKTOP_ENTRY}
	DEPENDS ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.desktop ${PELMORA_PO_DIR}/LINGUAS ${po_files}
	VERBATIM)
add_custom_command(OUTPUT ${PELMORA_METAINFO}
	COMMAND ${PELMORA_MSGFMT} --xml -d ${PELMORA_PO_DIR}
		--template ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.metainfo.xml -o ${PELMORA_METAINFO}
	DEPENDS ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.metainfo.xml ${PELMORA_PO_DIR}/LINGUAS
		${po_files}
	VERBATIM)
add_custom_target(pelmora_translations ALL
	DEPENDS ${catalogues} ${PELMORA_DESKTOP_ENTRY} ${PELMORA_METAINFO})
add_dependencies(pelmora pelmora_translations)

add_custom_target(pelmora_pot
	COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/update_pot.py ${PROJECT_SOURCE_DIR}
		${PELMORA_PO_DIR}/pelmora.pot
	COMMENT "Regenerating po/pelmora.pot from the sources" VERBATIM)
set(merges)
foreach(language ${PELMORA_LANGUAGES})
	list(APPEND merges COMMAND ${PELMORA_MSGMERGE} --quiet --update --backup=none --add-location=file
		${PELMORA_PO_DIR}/${language}.po ${PELMORA_PO_DIR}/pelmora.pot)
endforeach()
add_custom_target(pelmora_po_merge ${merges} DEPENDS pelmora_pot VERBATIM)
