// A file, opened with the B_READ_ONLY / B_WRITE_ONLY / B_CREATE_FILE / B_ERASE_FILE modes.
#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <StorageDefs.h>

struct entry_ref;
class BEntry;

// A concrete stream: it overrides the four pure methods of BPositionIO, so code that takes a
// BPositionIO or BDataIO can be handed an open file.
class BFile : public BPositionIO {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	virtual ~BFile();	// closes the file

	// A constructor returns no value, so this is where its caller learns whether the open
	// succeeded.
	status_t InitCheck() const;
	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	void Unset();

	bool IsReadable() const;
	bool IsWritable() const;

	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
	virtual off_t Seek(off_t position, uint32 seekMode);
	virtual off_t Position() const;
	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;

	// Flushes the file's data to the disk.
	status_t Sync();

private:
	// Not copyable: the destructor closes the file, so a copy would close the same descriptor a
	// second time.
	BFile(const BFile&) = delete;
	BFile& operator=(const BFile&) = delete;

	int fFd;
	uint32 fMode;
	status_t fStatus;
};

#endif
