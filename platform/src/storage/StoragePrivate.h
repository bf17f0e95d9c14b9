// Helpers shared by the storage kit's classes.
#ifndef _PRIVATE_STORAGE_PRIVATE_H
#define _PRIVATE_STORAGE_PRIVATE_H

#include <SupportDefs.h>

#include <string>

namespace BPrivate {

// The Be error for an errno value.
status_t error_for_errno(int error);
// An absolute path with "." and ".." resolved and no doubled or trailing slashes, by text alone
// (relative paths start at the current folder). False for an empty path.
bool normalize_path(const char* path, std::string* result);
// Makes a folder and the missing folders above it, each with `mode`.
status_t make_folders(const std::string& path, mode_t mode);

}	// namespace BPrivate

#endif
