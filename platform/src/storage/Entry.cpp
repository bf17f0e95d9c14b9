/*
 * Represents a place in the file system as a normalised absolute path, with the device and inode
 * of its parent folder alongside. get_ref_for_path() does the shared work: it normalises the text,
 * checks the parent and fills an entry_ref. BEntry::SetTo() keeps just the path from that ref, so
 * each later query asks the file system anew, and a failed SetTo() leaves its error in fStatus for
 * the other methods to return.
 */
#include <Entry.h>

#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

entry_ref::entry_ref()
	:
	device(-1),
	directory(-1),
	name(nullptr)
{
}


entry_ref::entry_ref(dev_t dev, ino_t dir, const char* name)
	:
	device(dev),
	directory(dir),
	name(nullptr)
{
	set_name(name);
}


entry_ref::entry_ref(const entry_ref& ref)
	:
	device(ref.device),
	directory(ref.directory),
	name(nullptr),
	fPath(ref.fPath)
{
	set_name(ref.name);
}


entry_ref::~entry_ref()
{
	free(name);
}


status_t
entry_ref::set_name(const char* newName)
{
	// The ref owns a heap copy of its name; a null newName just clears it and counts as success.
	free(name);
	name = nullptr;
	if (newName == nullptr)
		return B_OK;
	name = strdup(newName);
	return name != nullptr ? B_OK : B_NO_MEMORY;
}


entry_ref&
entry_ref::operator=(const entry_ref& ref)
{
	// set_name() frees the old name before copying, so assigning a ref to itself would otherwise
	// read freed memory.
	if (this == &ref)
		return *this;
	device = ref.device;
	directory = ref.directory;
	fPath = ref.fPath;
	set_name(ref.name);
	return *this;
}


bool
entry_ref::operator==(const entry_ref& ref) const
{
	// Once either ref carries a path, the text of the paths decides alone, so a ref with a path
	// never equals one that has only device, directory and name.
	if (!fPath.empty() || !ref.fPath.empty())
		return fPath == ref.fPath;
	return device == ref.device && directory == ref.directory
		&& ((name == nullptr && ref.name == nullptr)
			|| (name != nullptr && ref.name != nullptr && strcmp(name, ref.name) == 0));
}


bool
entry_ref::operator!=(const entry_ref& ref) const
{
	return !(*this == ref);
}


const char*
entry_ref::Path() const
{
	return fPath.empty() ? nullptr : fPath.c_str();
}


// The parent folder must exist but the leaf need not, so a ref can name something yet to be
// created. The ref stays untouched until the parent has passed its checks.
status_t
get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == nullptr || ref == nullptr)
		return B_BAD_VALUE;
	std::string full;
	if (!BPrivate::normalize_path(path, &full))
		return B_BAD_VALUE;
	size_t slash = full.find_last_of('/');
	// For "/a/b" the last slash is at 2, giving parent "/a" and name "b"; for "/a" it is at 0,
	// where the substring would be empty, so the parent is "/". The root is its own parent and is
	// named "/".
	std::string parent = slash == 0 ? "/" : full.substr(0, slash);
	struct stat st;
	if (stat(parent.c_str(), &st) != 0)
		return BPrivate::error_for_errno(errno);
	if (!S_ISDIR(st.st_mode))
		return B_NOT_A_DIRECTORY;
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	ref->fPath = full;
	return ref->set_name(full == "/" ? "/" : full.c_str() + slash + 1);
}


//	#pragma mark - BEntry


BEntry::BEntry()
	:
	fStatus(B_NO_INIT)
{
}


BEntry::BEntry(const char* path, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}


BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}


BEntry::BEntry(const BEntry& entry)
	:
	fPath(entry.fPath),
	fStatus(entry.fStatus)
{
}


BEntry::~BEntry()
{
}


BEntry&
BEntry::operator=(const BEntry& entry)
{
	fPath = entry.fPath;
	fStatus = entry.fStatus;
	return *this;
}


status_t
BEntry::InitCheck() const
{
	return fStatus;
}


status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	entry_ref ref;
	status_t status = get_ref_for_path(path, &ref);
	if (status != B_OK)
		return fStatus = status;
	fPath = ref.Path();
	if (traverse) {
		char resolved[PATH_MAX];
		// realpath() fails when the leaf is missing or a link is broken; the unresolved path then
		// stands and the entry is still valid.
		if (realpath(fPath.c_str(), resolved) != nullptr)
			fPath = resolved;
	}
	return fStatus = B_OK;
}


status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	// A ref built from device, directory and name alone has no path to open and is refused.
	if (ref == nullptr || ref->Path() == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->Path(), traverse);
}


void
BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}


bool
BEntry::Exists() const
{
	struct stat st;
	// lstat() looks at a link itself, so a dangling link exists, while IsFile() and IsDirectory()
	// follow links and answer for the target.
	return fStatus == B_OK && lstat(fPath.c_str(), &st) == 0;
}


bool
BEntry::IsFile() const
{
	struct stat st;
	return fStatus == B_OK && stat(fPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}


bool
BEntry::IsDirectory() const
{
	struct stat st;
	return fStatus == B_OK && stat(fPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return path->SetTo(fPath.c_str());
}


status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return get_ref_for_path(fPath.c_str(), ref);
}


status_t
BEntry::GetParent(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	size_t slash = fPath.find_last_of('/');
	return entry->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}


status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	const char* leaf = fPath.c_str() + fPath.find_last_of('/') + 1;
	// The caller's buffer must hold B_FILE_NAME_LENGTH bytes, and a longer name is cut to fit. The
	// root has an empty leaf, hence its special case.
	snprintf(buffer, B_FILE_NAME_LENGTH, "%s", fPath == "/" ? "/" : leaf);
	return B_OK;
}


// A folder must be empty for rmdir() to take it. The path and status stay set afterwards, so
// Exists() then reports false.
status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	if (IsDirectory() ? rmdir(fPath.c_str()) != 0 : unlink(fPath.c_str()) != 0)
		return BPrivate::error_for_errno(errno);
	return B_OK;
}


status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// A relative name stays in the entry's folder.
	std::string target = path;
	// Keeping the slash lets the name be appended directly: "/a/b" renamed to "c" becomes "/a/"
	// plus "c".
	if (target[0] != '/')
		target = fPath.substr(0, fPath.find_last_of('/') + 1) + target;
	std::string normalized;
	if (!BPrivate::normalize_path(target.c_str(), &normalized))
		return B_BAD_VALUE;
	struct stat st;
	if (!clobber && lstat(normalized.c_str(), &st) == 0)
		return B_FILE_EXISTS;
	if (rename(fPath.c_str(), normalized.c_str()) != 0)
		return BPrivate::error_for_errno(errno);
	// Changed only after the rename succeeded, so on failure the entry still names the old place.
	fPath = normalized;
	return B_OK;
}
