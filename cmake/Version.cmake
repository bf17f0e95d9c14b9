# The game's version is defined once, in app/Version.h, where the about box takes it from; the
# project and its package read it from there.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../app/Version.h PELMORA_VERSION_LINE
	REGEX "^#define PELMORA_VERSION \"[0-9.]+\"$")
string(REGEX REPLACE "^#define PELMORA_VERSION \"([0-9.]+)\"$" "\\1" PELMORA_VERSION
	"${PELMORA_VERSION_LINE}")
if(NOT PELMORA_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
	message(FATAL_ERROR "app/Version.h defines no PELMORA_VERSION \"<digits and dots>\"")
endif()
