# Installs the game as a desktop application: the executable and its cues in lib/pelmora, a link in
# bin, the desktop entry, icons, AppStream metadata and the manual page.
include(GNUInstallDirs)

if(TARGET pelmora)
	install(TARGETS pelmora RUNTIME DESTINATION lib/pelmora)
	install(DIRECTORY ${PROJECT_SOURCE_DIR}/sounds/ DESTINATION lib/pelmora/sounds
		FILES_MATCHING PATTERN "*.aiff")
	install(CODE "
		file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
		file(CREATE_LINK ../lib/pelmora/pelmora \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/pelmora\" SYMBOLIC)
	")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.desktop
	DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.metainfo.xml
	DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/pelmora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 22 24 32 48 64 128 256)
	install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pelmora-${size}.png
		DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pelmora.png)
endforeach()
