/*
 * Gives the storage classes their common ground: errno translation, path normalisation by text and
 * creation of nested folders. None of it keeps state between calls.
 */
#include "StoragePrivate.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace BPrivate {

status_t
error_for_errno(int error)
{
	switch (error) {
		case 0: return B_OK;
		case ENOENT: return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM: return B_PERMISSION_DENIED;
		case EEXIST: return B_FILE_EXISTS;
		case EISDIR: return B_IS_A_DIRECTORY;
		case ENOTDIR: return B_NOT_A_DIRECTORY;
		case ENOTEMPTY: return B_DIRECTORY_NOT_EMPTY;
		case ENOSPC:
		case EDQUOT: return B_DEVICE_FULL;
		case EROFS: return B_READ_ONLY_DEVICE;
		case ENAMETOOLONG: return B_NAME_TOO_LONG;
		case EMFILE:
		case ENFILE: return B_NO_MORE_FDS;
		case EXDEV: return B_CROSS_DEVICE_LINK;
		case ELOOP: return B_LINK_LIMIT;
		case EPIPE: return B_BUSTED_PIPE;
		case ENOMEM: return B_NO_MEMORY;
		case EINVAL: return B_BAD_VALUE;
		case EBUSY: return B_BUSY;
		case EINTR: return B_INTERRUPTED;
		case EAGAIN: return B_WOULD_BLOCK;
		case EBADF: return B_FILE_ERROR;
		// Codes without a counterpart above collapse into a general I/O error, so the original
		// errno is lost to the caller.
		default: return B_IO_ERROR;
	}
}


bool
normalize_path(const char* path, std::string* result)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	std::string full;
	if (path[0] != '/') {
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) == nullptr)
			return false;
		full = cwd;
		full += '/';
	}
	full += path;

	std::vector<std::string> parts;
	size_t start = 0;
	// Walks the pieces between slashes: "/a//b/../c/" pushes a, skips the empty piece, pushes b,
	// pops it at "..", and pushes c, giving "/a/c". A ".." at the root is dropped. Links are not
	// looked up, so ".." after a link removes the link's name rather than going to its target's
	// parent.
	while (start <= full.size()) {
		size_t end = full.find('/', start);
		if (end == std::string::npos)
			end = full.size();
		std::string part = full.substr(start, end - start);
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		start = end + 1;
	}
	result->clear();
	for (const std::string& part : parts)
		*result += "/" + part;
	if (result->empty())
		*result = "/";
	return true;
}


status_t
make_folders(const std::string& path, mode_t mode)
{
	struct stat st;
	// stat() follows links, so a link to a folder counts as the folder.
	if (stat(path.c_str(), &st) == 0)
		return S_ISDIR(st.st_mode) ? (status_t)B_OK : (status_t)B_NOT_A_DIRECTORY;
	size_t slash = path.find_last_of('/');
	if (slash != std::string::npos && slash > 0) {
		// Parents come first: for "/a/b/c" with only "/a" present, the recursion stops at "/a",
		// then makes "/a/b" and finally "/a/b/c".
		status_t status = make_folders(path.substr(0, slash), mode);
		if (status != B_OK)
			return status;
	}
	// EEXIST is accepted because another process may have made the folder since the stat(), or a
	// trailing slash may have had the recursion make it already.
	if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
		return error_for_errno(errno);
	return B_OK;
}

}	// namespace BPrivate
