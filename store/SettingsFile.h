// Writing the settings file whole, so that no crash, kill or full disk ever leaves it damaged.
#ifndef SETTINGS_FILE_H
#define SETTINGS_FILE_H

#include <chrono>
#include <cstddef>
#include <string>

// The file a save through `path` replaces: `path` itself, or the file its links lead to, so that a
// link into a dotfiles repository stays a link. A dangling link names the file to create; a loop
// of links gives `path` itself.
std::string settings_file_target(const std::string& path);

// Writes `size` bytes as the new content of `path` (through its links): into a temporary beside
// the real file, flushed, given the old file's mode and owner, then renamed over it. The old file
// stays as it was when anything fails. After a save that succeeded, temporaries that earlier saves
// left there (killed half-way) are removed. True when the new content is in place; otherwise
// `error`, when given, gets the system's reason (an errno value).
bool write_settings_file(const std::string& path, const char* data, size_t size,
	int* error = nullptr);

// An exclusive lock on the folder of the file that saves through `path` replace, for the life of
// the object, so that runs at once read, merge and replace the file one after another. It is
// waited for `patience` at most: a run stopped while it holds the lock must not stop the others.
// The folder is made when missing; where it cannot be made or opened nothing is held, and the save
// itself then fails with the reason.
class SettingsFileLock {
public:
	SettingsFileLock(const std::string& path, std::chrono::milliseconds patience);
	~SettingsFileLock();

	// True when another holder kept the lock past the patience: nothing is held.
	bool Busy() const { return fBusy; }

	SettingsFileLock(const SettingsFileLock&) = delete;
	SettingsFileLock& operator=(const SettingsFileLock&) = delete;

private:
	int fFd;
	bool fBusy;
};

// True when `entry` is a name our saves give their temporaries for the file named `leaf`.
bool is_settings_temporary(const char* entry, const char* leaf);

#endif
