/*
 * Holds an absolute path in normalised text form together with a status that says whether it is
 * usable. The setters from an entry, a ref or plain text all pass through SetTo() with text, which
 * drops the old value first, so a failed call leaves the path empty with the error in fStatus.
 * Nothing here checks that the path exists.
 */
#include <Path.h>

#include <Entry.h>

#include "StoragePrivate.h"

#include <cstring>

BPath::BPath()
	:
	fStatus(B_NO_INIT)
{
}


BPath::BPath(const BPath& path)
	:
	fPath(path.fPath),
	fStatus(path.fStatus)
{
}


BPath::BPath(const entry_ref* ref)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref);
}


BPath::BPath(const BEntry* entry)
	:
	fStatus(B_NO_INIT)
{
	SetTo(entry);
}


BPath::BPath(const char* dir, const char* leaf, bool normalize)
	:
	fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}


BPath::~BPath()
{
}


status_t
BPath::InitCheck() const
{
	return fStatus;
}


status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr || ref->Path() == nullptr)
		return fStatus = B_BAD_VALUE;
	return SetTo(ref->Path());
}


status_t
BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr)
		return fStatus = B_BAD_VALUE;
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK)
		return fStatus = status;
	*this = path;
	return fStatus;
}


status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	// A leaf must be relative, but it may climb: "/a" with "../b" becomes "/a/../b" and ends as
	// "/b".
	if (leaf != nullptr && leaf[0] == '/')
		return fStatus = B_BAD_VALUE;
	std::string full = path;
	if (leaf != nullptr && leaf[0] != '\0')
		full += std::string("/") + leaf;
	// Always resolved by text: "." and ".." and doubled slashes never reach the file system.
	std::string result;
	if (!BPrivate::normalize_path(full.c_str(), &result))
		return fStatus = B_BAD_VALUE;
	fPath = result;
	return fStatus = B_OK;
}


void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}


// A refused argument leaves the path as it was, and an empty one changes nothing yet succeeds.
status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return B_BAD_VALUE;
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	if (path[0] == '\0')
		return B_OK;
	// SetTo() clears fPath before it reads its arguments, so the old path has to be passed from a
	// copy.
	std::string base = fPath;
	return SetTo(base.c_str(), path, normalize);
}


const char*
BPath::Path() const
{
	// The pointer reaches into fPath and lasts only until the path is changed or destroyed.
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}


const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// The root gives an empty string here, since nothing follows its slash.
	return fPath.c_str() + fPath.find_last_of('/') + 1;
}


status_t
BPath::GetParent(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	size_t slash = fPath.find_last_of('/');
	// For "/a" the slash is at 0 and the substring would be empty, which SetTo() refuses, so the
	// root is named outright.
	return path->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}


BPath&
BPath::operator=(const BPath& item)
{
	fPath = item.fPath;
	fStatus = item.fStatus;
	return *this;
}


BPath&
BPath::operator=(const char* path)
{
	if (path == nullptr)
		Unset();
	else
		SetTo(path);
	return *this;
}


bool
BPath::operator==(const BPath& item) const
{
	return fStatus == item.fStatus && fPath == item.fPath;
}


bool
BPath::operator==(const char* path) const
{
	if (path == nullptr)
		return fStatus != B_OK;
	// Compares plain text without normalising the argument: a path of "/a" does not equal "/a/". A
	// null argument matches any path that is not valid.
	return fStatus == B_OK && fPath == path;
}


bool
BPath::operator!=(const BPath& item) const
{
	return !(*this == item);
}


bool
BPath::operator!=(const char* path) const
{
	return !(*this == path);
}
