// Entries: names of files and folders, whether or not they exist.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BPath;

// A reference to an entry. Ours holds the entry's absolute path; `name` is its leaf.
struct entry_ref {
	entry_ref();
	entry_ref(dev_t dev, ino_t dir, const char* name);
	entry_ref(const entry_ref& ref);
	~entry_ref();

	status_t set_name(const char* name);
	entry_ref& operator=(const entry_ref& ref);
	bool operator==(const entry_ref& ref) const;
	bool operator!=(const entry_ref& ref) const;

	dev_t device;
	ino_t directory;
	char* name;

	const char* Path() const;	// ours: the absolute path, or null for an empty ref

private:
	friend status_t get_ref_for_path(const char* path, entry_ref* ref);
	std::string fPath;
};

// The entry's folder must exist; the entry itself need not.
status_t get_ref_for_path(const char* path, entry_ref* ref);

class BEntry {
public:
	BEntry();
	explicit BEntry(const char* path, bool traverse = false);
	explicit BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const BEntry& entry);
	virtual ~BEntry();
	BEntry& operator=(const BEntry& entry);

	status_t InitCheck() const;
	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();

	bool Exists() const;
	bool IsFile() const;
	bool IsDirectory() const;
	status_t GetPath(BPath* path) const;
	status_t GetRef(entry_ref* ref) const;
	status_t GetParent(BEntry* entry) const;
	status_t GetName(char* buffer) const;
	status_t Remove();
	status_t Rename(const char* path, bool clobber = false);

private:
	std::string fPath;
	status_t fStatus;
};

#endif
