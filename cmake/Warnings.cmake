# Every target of ours is built with these.
function(pelmora_warnings target)
	target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-multichar -Wno-unused-parameter)
endfunction()

# A static library of the given sources, linked to `deps`; while a layer has no sources yet it is an
# interface library, so the layers above it can already be built.
function(pelmora_layer target sources deps)
	if(sources)
		add_library(${target} STATIC ${sources})
		target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
		target_link_libraries(${target} PUBLIC ${deps})
		pelmora_warnings(${target})
	else()
		add_library(${target} INTERFACE)
		target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
		target_link_libraries(${target} INTERFACE ${deps})
	endif()
endfunction()
