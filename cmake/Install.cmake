# Installs the game as a desktop application: the executable and its cues in lib/pelmora, a link to
# start it, the desktop entry, icons, AppStream metadata, the manual page and the copyright file.
#
# Two layouts share everything but the link and the manual page. `cmake --install` lays out a prefix
# (/usr/local, ~/.local): the link in bin, the manual page as it is. The Debian package takes the
# component "debian" instead of "prefix": the link in games, as Debian puts games, and the manual
# page compressed, as Debian's policy wants it; `cmake --install` leaves that component out.
include(GNUInstallDirs)

function(pelmora_install_link directory component)
	install(CODE "
		file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}\")
		file(CREATE_LINK ../lib/pelmora/pelmora
			\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}/pelmora\" SYMBOLIC)
	" ${ARGN} COMPONENT ${component})
endfunction()

install(TARGETS pelmora RUNTIME DESTINATION lib/pelmora)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sounds/ DESTINATION lib/pelmora/sounds
	FILES_MATCHING PATTERN "*.aiff")
pelmora_install_link(bin prefix)
pelmora_install_link(games debian EXCLUDE_FROM_ALL)

# Both with their translations merged in (cmake/Translations.cmake).
install(FILES ${PELMORA_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELMORA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
	install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pelmora-${size}.png
		DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pelmora.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelmora)

install(FILES ${PROJECT_SOURCE_DIR}/data/pelmora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
	COMPONENT prefix)
# gzip -n: no name or time stamp in the header, so the same page always gives the same bytes.
set(PELMORA_MANUAL_GZ ${PROJECT_BINARY_DIR}/debian/pelmora.6.gz)
add_custom_command(OUTPUT ${PELMORA_MANUAL_GZ}
	COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/pelmora.6 ${PROJECT_BINARY_DIR}/debian/
	COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/pelmora.6
	DEPENDS ${PROJECT_SOURCE_DIR}/data/pelmora.6 VERBATIM)
add_custom_target(pelmora_manual_gz ALL DEPENDS ${PELMORA_MANUAL_GZ})
install(FILES ${PELMORA_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
	COMPONENT debian EXCLUDE_FROM_ALL)
