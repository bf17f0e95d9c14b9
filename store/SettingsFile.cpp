#include "SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the kernel itself follows before it calls it a loop.
const int kMaxLinkHops = 40;
// A temporary is made afresh when another save's clean-up took the name first.
const int kTemporaryTries = 3;
const size_t kRandomPartLength = 6;	// what mkostemp puts in place of XXXXXX

std::string
folder_of(const std::string& file)
{
	size_t slash = file.find_last_of('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : file.substr(0, slash);
}


std::string
leaf_of(const std::string& file)
{
	size_t slash = file.find_last_of('/');
	return slash == std::string::npos ? file : file.substr(slash + 1);
}


// Makes the folder and the missing ones above it, private to the user.
bool
make_folder(const std::string& folder)
{
	struct stat st;
	if (stat(folder.c_str(), &st) == 0)
		return S_ISDIR(st.st_mode);
	size_t slash = folder.find_last_of('/');
	if (slash != std::string::npos && slash > 0 && !make_folder(folder.substr(0, slash)))
		return false;
	return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}


bool
write_all(int fd, const char* data, size_t size)
{
	while (size > 0) {
		ssize_t written = write(fd, data, size);
		if (written < 0 && errno == EINTR)
			continue;
		// A write that takes nothing would take nothing again.
		if (written <= 0)
			return false;
		data += written;
		size -= written;
	}
	return true;
}


// A new temporary beside the file, locked so that no other save's clean-up takes it; -1 when
// none can be made.
int
make_temporary(const std::string& folder, const std::string& leaf, std::vector<char>* name)
{
	std::string pattern = folder + "/." + leaf + ".XXXXXX";
	for (int attempt = 0; attempt < kTemporaryTries; attempt++) {
		name->assign(pattern.begin(), pattern.end());
		name->push_back('\0');
		int fd = mkostemp(name->data(), O_CLOEXEC);
		if (fd < 0)
			return -1;
		// Another save may have seen the name before the lock was taken: the temporary is ours
		// only when the name still leads to it.
		struct stat opened;
		struct stat named;
		if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0
			&& lstat(name->data(), &named) == 0 && opened.st_dev == named.st_dev
			&& opened.st_ino == named.st_ino)
			return fd;
		close(fd);
	}
	return -1;
}


// The new file gets the old one's owner and permissions; a first one stays private to the user.
void
keep_mode_and_owner(int fd, const std::string& file)
{
	struct stat old;
	if (stat(file.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
		return;
	// The owner first: changing it clears the permission bits that depend on it.
	struct stat made;
	if (fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
		if (fchown(fd, old.st_uid, old.st_gid) != 0)
			(void)!fchown(fd, (uid_t)-1, old.st_gid);
	}
	fchmod(fd, old.st_mode & 0777);
}


// Removes what saves killed half-way left beside the file: only regular files under our own
// names, only when no save is writing them, never the file itself.
void
remove_stale_temporaries(const std::string& folder, const std::string& leaf,
	const std::string& file)
{
	struct stat real;
	bool haveReal = stat(file.c_str(), &real) == 0;
	DIR* dir = opendir(folder.c_str());
	if (dir == nullptr)
		return;
	int dirFd = dirfd(dir);
	while (struct dirent* entry = readdir(dir)) {
		if (!is_settings_temporary(entry->d_name, leaf.c_str()))
			continue;
		struct stat named;
		if (fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0
			|| !S_ISREG(named.st_mode))
			continue;
		if (haveReal && named.st_dev == real.st_dev && named.st_ino == real.st_ino)
			continue;
		int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		if (fd < 0)
			continue;
		struct stat opened;
		if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev
			&& opened.st_ino == named.st_ino && flock(fd, LOCK_EX | LOCK_NB) == 0)
			unlinkat(dirFd, entry->d_name, 0);
		close(fd);
	}
	closedir(dir);
}

}	// namespace


std::string
settings_file_target(const std::string& path)
{
	std::string file = path;
	for (int hop = 0; hop < kMaxLinkHops; hop++) {
		char target[PATH_MAX];
		ssize_t length = readlink(file.c_str(), target, sizeof(target));
		if (length < 0)
			return file;	// not a link, or not there yet: this is the file
		if (length == 0 || (size_t)length >= sizeof(target))
			return path;
		target[length] = '\0';
		if (target[0] == '/')
			file = target;
		else
			file = folder_of(file) + "/" + target;
	}
	return path;
}


SettingsFileLock::SettingsFileLock(const std::string& path, std::chrono::milliseconds patience)
	:
	fFd(-1),
	fBusy(false)
{
	if (!make_folder(folder_of(path)))
		return;
	fFd = open(folder_of(settings_file_target(path)).c_str(),
		O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fFd < 0)
		return;
	// flock has no time limit of its own: it is tried now and then until the patience runs out,
	// often at first, so that a holder that lets go soon is followed soon.
	const auto deadline = std::chrono::steady_clock::now() + patience;
	auto pause = std::chrono::microseconds(500);
	for (;;) {
		if (flock(fFd, LOCK_EX | LOCK_NB) == 0)
			return;
		if (errno != EWOULDBLOCK && errno != EINTR)
			return;	// a folder that takes no lock: the save goes on as it would alone
		auto now = std::chrono::steady_clock::now();
		if (now >= deadline)
			break;
		std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause,
			deadline - now));
		pause = std::min<std::chrono::microseconds>(pause * 3 / 2, std::chrono::milliseconds(20));
	}
	close(fFd);
	fFd = -1;
	fBusy = true;
}


SettingsFileLock::~SettingsFileLock()
{
	if (fFd >= 0)
		close(fFd);
}


bool
is_settings_temporary(const char* entry, const char* leaf)
{
	size_t leafLength = strlen(leaf);
	if (entry[0] != '.' || strncmp(entry + 1, leaf, leafLength) != 0
		|| entry[1 + leafLength] != '.')
		return false;
	const char* random = entry + 2 + leafLength;
	if (strlen(random) != kRandomPartLength)
		return false;
	for (size_t i = 0; i < kRandomPartLength; i++) {
		char c = random[i];
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
			return false;
	}
	return true;
}


bool
write_settings_file(const std::string& path, const char* data, size_t size, int* error)
{
	int ignored;
	if (error == nullptr)
		error = &ignored;
	*error = 0;
	errno = 0;
	if (!make_folder(folder_of(path))) {
		*error = errno != 0 ? errno : ENOTDIR;
		return false;
	}
	std::string file = settings_file_target(path);
	std::string folder = folder_of(file);
	std::string leaf = leaf_of(file);

	std::vector<char> temporary;
	int fd = make_temporary(folder, leaf, &temporary);
	if (fd < 0) {
		*error = errno != 0 ? errno : EIO;
		return false;
	}
	keep_mode_and_owner(fd, file);
	errno = 0;
	bool written = write_all(fd, data, size) && fsync(fd) == 0;
	// The lock goes with the descriptor, once the temporary has its final name.
	if (!written || rename(temporary.data(), file.c_str()) != 0) {
		// The reason before the clean-up's calls change errno.
		*error = errno != 0 ? errno : EIO;
		unlink(temporary.data());
		close(fd);
		return false;
	}
	close(fd);
	int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderFd >= 0) {
		fsync(folderFd);
		close(folderFd);
	}
	remove_stale_temporaries(folder, leaf, file);
	return true;
}
