# PELMORA_SANITIZE=address builds everything with AddressSanitizer and UBSan, =thread with
# ThreadSanitizer. Each goes in a build tree of its own.
if(PELMORA_SANITIZE STREQUAL "address")
	add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
	add_link_options(-fsanitize=address,undefined)
elseif(PELMORA_SANITIZE STREQUAL "thread")
	add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
	add_link_options(-fsanitize=thread)
elseif(NOT PELMORA_SANITIZE STREQUAL "")
	message(FATAL_ERROR "PELMORA_SANITIZE must be address, thread or empty")
endif()

# Fuzz trees instrument everything for coverage and check memory and undefined behaviour.
if(PELMORA_FUZZ)
	add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
		-fno-sanitize-recover=undefined)
	add_link_options(-fsanitize=address,undefined)
endif()
