/*
 * Maps a directory constant to a folder taken from the environment or the user database, creates
 * it on request and hands it to the caller's BPath. When the lookup or the creation fails, that
 * BPath is left as it was.
 */
#include <FindDirectory.h>

#include <Path.h>

#include "StoragePrivate.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

static bool
home_folder(std::string* home)
{
	// HOME wins when it is absolute; otherwise the password entry of the real user id decides,
	// under the same condition.
	const char* env = getenv("HOME");
	if (env != nullptr && env[0] == '/') {
		*home = env;
		return true;
	}
	struct passwd* entry = getpwuid(getuid());
	if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
		return false;
	*home = entry->pw_dir;
	return true;
}


status_t
find_directory(directory_which which, BPath* path, bool createIt, BVolume* volume)
{
	if (path == nullptr)
		return B_BAD_VALUE;

	std::string folder;
	switch (which) {
		case B_COMMON_SETTINGS_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
		{
			// A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
			const char* config = getenv("XDG_CONFIG_HOME");
			if (config != nullptr && config[0] == '/') {
				folder = config;
			} else {
				if (!home_folder(&folder))
					return B_ENTRY_NOT_FOUND;
				// With a home of "/home/u" this gives "/home/u/.config".
				folder += "/.config";
			}
			break;
		}
		case B_USER_DIRECTORY:
			if (!home_folder(&folder))
				return B_ENTRY_NOT_FOUND;
			break;
		default:
			return B_BAD_VALUE;
	}

	if (createIt) {
		// Folders that already exist keep their permissions; 0700 applies just to those made here.
		status_t status = BPrivate::make_folders(folder, 0700);
		if (status != B_OK)
			return status;
	}
	return path->SetTo(folder.c_str());
}
