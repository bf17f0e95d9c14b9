// Abstract byte streams: what messages flatten into and unflatten from.
#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <SupportDefs.h>

#include <vector>

class BDataIO {
public:
	BDataIO();
	virtual ~BDataIO();

	// Neither method is pure, so a one-way stream need override only its own direction.
	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
};

// Adds a position to the stream. A subclass must supply ReadAt, WriteAt, Seek and Position; the
// rest have base versions it may inherit, as BMallocIO does with Read, Write and GetSize.
class BPositionIO : public BDataIO {
public:
	BPositionIO();
	virtual ~BPositionIO();

	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;

	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;
};

// A growable stream in memory.
class BMallocIO : public BPositionIO {
public:
	BMallocIO();
	virtual ~BMallocIO();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
	virtual off_t Seek(off_t position, uint32 seekMode);
	virtual off_t Position() const;
	virtual status_t SetSize(off_t size);

	const void* Buffer() const;
	size_t BufferLength() const;

private:
	// A vector may move its storage when it grows, so an address taken from it must not be kept
	// across a write or resize that enlarges it.
	std::vector<char> fData;
	off_t fPosition;
};

// A stream over a fixed block of memory that it does not own.
class BMemoryIO : public BPositionIO {
public:
	BMemoryIO(void* data, size_t length);
	BMemoryIO(const void* data, size_t length);	// read-only
	virtual ~BMemoryIO();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
	virtual off_t Seek(off_t position, uint32 seekMode);
	virtual off_t Position() const;
	virtual status_t SetSize(off_t size);

private:
	// fBuffer is a plain char* even when the block came in as const, so this flag has to record
	// that it must not be written.
	bool fReadOnly;
	char* fBuffer;
	size_t fLength;
	size_t fBufferSize;
	off_t fPosition;
};

#endif
