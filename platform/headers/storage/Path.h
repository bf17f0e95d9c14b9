// An absolute path, built from parts.
#ifndef _PATH_H
#define _PATH_H

#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

struct entry_ref;
class BEntry;

class BPath {
public:
	BPath();
	BPath(const BPath& path);
	explicit BPath(const entry_ref* ref);
	explicit BPath(const BEntry* entry);
	// Not explicit, unlike the two above, so a plain C string converts to a BPath wherever a const
	// BPath& is expected.
	BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
	virtual ~BPath();

	status_t InitCheck() const;
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
	void Unset();

	status_t Append(const char* path, bool normalize = false);
	const char* Path() const;	// null when not initialised
	const char* Leaf() const;
	status_t GetParent(BPath* path) const;

	BPath& operator=(const BPath& item);
	BPath& operator=(const char* path);
	bool operator==(const BPath& item) const;
	// An exact match for strings; without it, comparing with one would first build a temporary
	// BPath through the implicit constructor.
	bool operator==(const char* path) const;
	bool operator!=(const BPath& item) const;
	bool operator!=(const char* path) const;

private:
	std::string fPath;
	status_t fStatus;
};

#endif
