/*
 * Provides byte streams in layers. The base refuses both directions, and BPositionIO builds
 * sequential Read() and Write() from a subclass's ReadAt(), WriteAt(), Position() and Seek().
 * BMallocIO keeps its bytes in a container that grows on demand, while BMemoryIO works in the
 * caller's memory, which must outlive it and never grows. Nothing here locks, so threads sharing a
 * stream must take turns themselves.
 */
#include <DataIO.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

BDataIO::BDataIO()
{
}


BDataIO::~BDataIO()
{
}


ssize_t
BDataIO::Read(void* buffer, size_t size)
{
	return B_NOT_ALLOWED;
}


ssize_t
BDataIO::Write(const void* buffer, size_t size)
{
	return B_NOT_ALLOWED;
}


//	#pragma mark - BPositionIO


BPositionIO::BPositionIO()
{
}


BPositionIO::~BPositionIO()
{
}


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t read = ReadAt(position, buffer, size);
	// Moves on by what was really read: 3 bytes got at position 4 leave it at 7. An error or the
	// end of the data leaves it in place.
	if (read > 0)
		Seek(position + read, SEEK_SET);
	return read;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t written = WriteAt(position, buffer, size);
	if (written > 0)
		Seek(position + written, SEEK_SET);
	return written;
}


status_t
BPositionIO::SetSize(off_t size)
{
	return B_ERROR;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// Seek is not const; measure through a copy of the position.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = self->Position();
	off_t end = self->Seek(0, SEEK_END);
	// The position is put back before the result is checked, so a failed seek to the end does not
	// shift the stream.
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return (status_t)end;
	*size = end;
	return B_OK;
}


//	#pragma mark - BMallocIO


BMallocIO::BMallocIO()
	:
	fPosition(0)
{
}


BMallocIO::~BMallocIO()
{
}


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if ((size_t)position >= fData.size())
		return 0;
	// With 10 bytes held, asking for 5 at position 8 yields the last 2.
	size_t count = std::min(size, fData.size() - (size_t)position);
	memcpy(buffer, fData.data() + position, count);
	return count;
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// Returning early keeps an empty write beyond the end from enlarging the data.
	if (size == 0)
		return 0;
	size_t end = (size_t)position + size;
	try {
		// A gap before the position is filled with zeros: 2 bytes written at 6 into 4 bytes of
		// data make 8, with bytes 4 and 5 zero.
		if (end > fData.size())
			fData.resize(end);
	} catch (...) {
		return B_NO_MEMORY;
	}
	memcpy(fData.data() + position, buffer, size);
	return size;
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t target;
	switch (seekMode) {
		case SEEK_SET: target = position; break;
		case SEEK_CUR: target = fPosition + position; break;
		case SEEK_END: target = (off_t)fData.size() + position; break;
		default: return B_BAD_VALUE;
	}
	if (target < 0)
		return B_BAD_VALUE;
	// A target past the end is allowed; reads there return 0 and a write fills the gap.
	fPosition = target;
	return fPosition;
}


off_t
BMallocIO::Position() const
{
	return fPosition;
}


status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	try {
		fData.resize(size);
	} catch (...) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


const void*
BMallocIO::Buffer() const
{
	// Growing the data may move it, so the pointer must be fetched again after a write or
	// SetSize().
	return fData.data();
}


size_t
BMallocIO::BufferLength() const
{
	return fData.size();
}


//	#pragma mark - BMemoryIO


BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer((char*)data),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}


// The const is cast away just to share fBuffer; fReadOnly makes WriteAt() and SetSize() refuse
// before they change anything.
BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fReadOnly(true),
	fBuffer((char*)data),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}


BMemoryIO::~BMemoryIO()
{
}


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if ((size_t)position >= fLength)
		return 0;
	size_t count = std::min(size, fLength - (size_t)position);
	memcpy(buffer, fBuffer + position, count);
	return count;
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// Writes are bounded by the buffer's capacity, reads by fLength, the part in use.
	if ((size_t)position >= fBufferSize)
		return 0;
	size_t count = std::min(size, fBufferSize - (size_t)position);
	memcpy(fBuffer + position, buffer, count);
	// Only ever raises the length: after SetSize(4) on 10 bytes, writing 2 at 6 makes it 8, and
	// bytes 4 and 5 keep their earlier content.
	fLength = std::max(fLength, (size_t)position + count);
	return count;
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t target;
	switch (seekMode) {
		case SEEK_SET: target = position; break;
		case SEEK_CUR: target = fPosition + position; break;
		case SEEK_END: target = (off_t)fLength + position; break;
		default: return B_BAD_VALUE;
	}
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}


off_t
BMemoryIO::Position() const
{
	return fPosition;
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0 || (size_t)size > fBufferSize)
		return B_BAD_VALUE;
	fLength = size;
	return B_OK;
}
