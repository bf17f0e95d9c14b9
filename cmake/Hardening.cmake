# The program is built as Debian builds its packages: with the flags dpkg-buildflags gives, every
# hardening feature on (fortify, stack protector, RELRO and bind-now, PIE; bind-now is not on by
# default). The package is made from such a tree. The sanitizer and fuzz trees keep their own
# flags, as _FORTIFY_SOURCE and the sanitizers' interceptors do not mix; so does a Debug tree,
# as fortify needs optimisation. Flags given on the command line (CMAKE_CXX_FLAGS...) come after
# these and win.
option(PELMORA_HARDENING "Build with dpkg-buildflags' hardening flags" ON)
if(NOT PELMORA_HARDENING OR NOT PELMORA_SANITIZE STREQUAL "" OR PELMORA_FUZZ
		OR CMAKE_BUILD_TYPE STREQUAL "Debug")
	return()
endif()

find_program(PELMORA_DPKG_BUILDFLAGS dpkg-buildflags)
if(PELMORA_DPKG_BUILDFLAGS)
	foreach(name CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
		# From the source folder, so that -ffile-prefix-map maps it to ".".
		execute_process(COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all
				${PELMORA_DPKG_BUILDFLAGS} --get ${name}
			WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
			OUTPUT_VARIABLE PELMORA_${name} OUTPUT_STRIP_TRAILING_WHITESPACE
			COMMAND_ERROR_IS_FATAL ANY)
	endforeach()
else()
	# What dpkg-buildflags gives on Debian 12 for amd64, where it is not there to ask.
	set(PELMORA_CPPFLAGS "-D_FORTIFY_SOURCE=2")
	set(PELMORA_CFLAGS "-fstack-protector-strong -Wformat -Werror=format-security -fPIE")
	set(PELMORA_CXXFLAGS "${PELMORA_CFLAGS}")
	set(PELMORA_LDFLAGS "-Wl,-z,relro -Wl,-z,now -pie")
endif()
set(CMAKE_C_FLAGS "${PELMORA_CPPFLAGS} ${PELMORA_CFLAGS} ${CMAKE_C_FLAGS}")
set(CMAKE_CXX_FLAGS "${PELMORA_CPPFLAGS} ${PELMORA_CXXFLAGS} ${CMAKE_CXX_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS "${PELMORA_LDFLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS "${PELMORA_LDFLAGS} ${CMAKE_SHARED_LINKER_FLAGS}")
