# The Debian package: `cmake --build build --target package` (or cpack in the build tree) makes
# pelmora_<version>_<arch>.deb. Players install it with `apt-get install ./pelmora_*.deb`.
#
# `lintian -I --pedantic` on the package reports nothing. What it would report otherwise, and what
# here keeps it quiet:
#   no-copyright-file, no-changelog (errors)  data/copyright; a changelog made from the version
#   unstripped-binary-or-object (error),      the component "debian" strips the program as
#   binary-has-unneeded-section (info)        Debian's dh_strip does, .comment and .note too
#   uncompressed-manual-page (error)          the component "debian" installs it compressed
#   package-contains-timestamped-gzip         gzip -n
#   non-standard-dir-perm                     CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, whatever
#                                             the umask of the one who builds
#   extended-description-line-too-long        the description's lines are wrapped short
#   hardening-no-bindnow,                     the tree is built with dpkg-buildflags' hardening
#   hardening-no-fortify-functions (info)     flags (cmake/Hardening.cmake)
set(PELMORA_CONTACT "The Pelmora developers <developers@pelmora.example>")

# The changelog's entry for this version is dated with its release in the AppStream metadata.
file(READ ${PROJECT_SOURCE_DIR}/data/com.vorlund.Pelmora.metainfo.xml PELMORA_METAINFO)
string(REPLACE "." "\\." PELMORA_VERSION_PATTERN "${PELMORA_VERSION}")
if(PELMORA_METAINFO MATCHES
		"<release version=\"${PELMORA_VERSION_PATTERN}\" date=\"([0-9]+-[0-9]+-[0-9]+)\"")
	set(PELMORA_RELEASE_DATE ${CMAKE_MATCH_1})
else()
	message(WARNING "The AppStream metadata has no <release> for version ${PELMORA_VERSION}: "
		"the package's changelog takes today's date")
	string(TIMESTAMP PELMORA_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
execute_process(COMMAND env LC_ALL=C date -u -R -d ${PELMORA_RELEASE_DATE}
	OUTPUT_VARIABLE PELMORA_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# A version without a Debian revision makes a native package, whose changelog is changelog.gz.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog CONTENT
"pelmora (${PELMORA_VERSION}) unstable; urgency=medium

  * Release ${PELMORA_VERSION}.

 -- ${PELMORA_CONTACT}  ${PELMORA_RELEASE_TIME}
")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
	COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
	DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(pelmora_changelog_gz ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz
	DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelmora COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# CPackConfig.cmake gets the values escaped: as they were, the ignore patterns' "\\." was read as
# a bad escape.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VERSION ${PELMORA_VERSION})
set(CPACK_PACKAGE_CONTACT ${PELMORA_CONTACT})
set(CPACK_PACKAGE_VENDOR "The Pelmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-blocks game first designed for the BeOS desktop")
# Lines of the description stay within 80 columns, as Debian's policy asks.
set(CPACK_PACKAGE_DESCRIPTION
"Pieces of four cells in seven shapes fall into a well ten cells wide and
twenty deep. Move and turn the falling piece so that it completes whole rows;
full rows fade out and the rows above move down. Every ten rows raise the
level and the speed.

Beside the well the game shows the next piece, the score, the rows and the
level, and bars that compare how often each shape has fallen. It keeps the ten
best scores with their players' names, lets the six game keys be rebound, and
can start at a higher level or with rows of random debris.")
# The files shared by both layouts (the component of rules that name none), and Debian's own, under
# /usr, the DEB generator's own prefix: CPACK_PACKAGING_INSTALL_PREFIX stays unset, since the source
# package would put its files under it too.
set(CPACK_INSTALL_CMAKE_PROJECTS
	"${PROJECT_BINARY_DIR};Pelmora;Unspecified;/"
	"${PROJECT_BINARY_DIR};Pelmora;debian;/")
# Stripped as dh_strip strips a program: CPack's plain strip would keep .comment, the compiler's
# version. After the files of the other component, which bring the program.
install(CODE "
	execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
		\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/pelmora/pelmora\" COMMAND_ERROR_IS_FATAL ANY)
" COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME pelmora)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary; the fonts are found through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Natively on Wayland SDL draws the title bar through libdecor, whose plugins libdecor-0-0 only
# recommends: without one GNOME shows the windows without decorations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1-gtk")

# `package_source` packs the sources alone, without the build trees and the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/\\.cache/")

include(CPack)
