# Every target of ours is built with these; PELMORA_WERROR makes them errors (the Debian 13 pass).
option(PELMORA_WERROR "Treat the compiler's warnings as errors" OFF)
function(pelmora_warnings target)
	target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-multichar -Wno-unused-parameter)
	if(PELMORA_WERROR)
		target_compile_options(${target} PRIVATE -Werror)
	endif()
endfunction()

# A layer: a static library of the given sources, linked to `deps`.
function(pelmora_layer target sources deps)
	add_library(${target} STATIC ${sources})
	target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
	target_link_libraries(${target} PUBLIC ${deps})
	pelmora_warnings(${target})
endfunction()
