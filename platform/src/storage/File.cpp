/*
 * Wraps one POSIX file descriptor, which the object owns from a successful SetTo() until Unset(),
 * the next SetTo() or destruction. The other ways of opening all end in SetTo() with a path. The
 * I/O methods test fFd first and answer B_FILE_ERROR when nothing is open, and they turn errno
 * into kit errors through error_for_errno(). Read(), Write() and Seek() share the descriptor's
 * position; ReadAt() and WriteAt() take their own.
 */
#include <File.h>

#include <Entry.h>
#include <Path.h>

#include "StoragePrivate.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

BFile::BFile()
	:
	fFd(-1),
	fMode(0),
	fStatus(B_NO_INIT)
{
}


BFile::BFile(const char* path, uint32 openMode)
	:
	BFile()
{
	SetTo(path, openMode);
}


BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	BFile()
{
	SetTo(ref, openMode);
}


BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	BFile()
{
	SetTo(entry, openMode);
}


BFile::~BFile()
{
	Unset();
}


status_t
BFile::InitCheck() const
{
	return fStatus;
}


status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	// Bits outside this mask never reach open(), though fMode keeps the full openMode.
	uint32 allowed = O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND;
	int fd;
	do {
		// The permissions matter only when O_CREAT makes the file, and the umask still narrows
		// them. O_CLOEXEC keeps the descriptor out of programs started by exec.
		fd = open(path, (int)(openMode & allowed) | O_CLOEXEC, 0644);
	} while (fd < 0 && errno == EINTR);
	if (fd < 0)
		return fStatus = BPrivate::error_for_errno(errno);
	struct stat st;
	// open() accepts a folder for reading, so folders have to be turned away here, and the
	// descriptor closed because fFd does not own it yet.
	if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
		close(fd);
		return fStatus = B_IS_A_DIRECTORY;
	}
	fFd = fd;
	fMode = openMode;
	return fStatus = B_OK;
}


status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	if (ref == nullptr || ref->Path() == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->Path(), openMode);
}


status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	BPath path;
	if (entry == nullptr || entry->GetPath(&path) != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(path.Path(), openMode);
}


void
BFile::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fMode = 0;
	fStatus = B_NO_INIT;
}


bool
BFile::IsReadable() const
{
	// The access mode is a value within O_ACCMODE rather than separate bits, so it is masked and
	// compared, not tested bit by bit.
	return fFd >= 0 && ((fMode & O_ACCMODE) == O_RDONLY || (fMode & O_ACCMODE) == O_RDWR);
}


bool
BFile::IsWritable() const
{
	return fFd >= 0 && ((fMode & O_ACCMODE) == O_WRONLY || (fMode & O_ACCMODE) == O_RDWR);
}


// Makes one successful read at most, so fewer bytes than asked may come back, and 0 means the end
// of the file.
ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	ssize_t result;
	do {
		result = read(fFd, buffer, size);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? BPrivate::error_for_errno(errno) : result;
}


ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	size_t written = 0;
	// Goes on after partial writes: of 10 bytes, if 4 are taken, the next call offers the 6 from
	// offset 4.
	while (written < size) {
		ssize_t result = write(fFd, (const char*)buffer + written, size - written);
		if (result < 0) {
			if (errno == EINTR)
				continue;
			// Bytes already written outweigh the error: the caller sees a short count and meets
			// the error only if it writes again.
			return written > 0 ? (ssize_t)written : BPrivate::error_for_errno(errno);
		}
		// A write that takes nothing will take nothing the next time either: a short write.
		if (result == 0)
			break;
		written += result;
	}
	return written;
}


ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	if (position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		// pread() leaves the file position alone, so this does not disturb a sequence of Read()
		// calls.
		result = pread(fFd, buffer, size, position);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? BPrivate::error_for_errno(errno) : result;
}


ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	if (position < 0)
		return B_BAD_VALUE;
	size_t written = 0;
	while (written < size) {
		ssize_t result = pwrite(fFd, (const char*)buffer + written, size - written,
			position + written);
		if (result < 0) {
			if (errno == EINTR)
				continue;
			return written > 0 ? (ssize_t)written : BPrivate::error_for_errno(errno);
		}
		// A write that takes nothing will take nothing the next time either: a short write.
		if (result == 0)
			break;
		written += result;
	}
	return written;
}


off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	off_t result = lseek(fFd, position, (int)seekMode);
	return result < 0 ? BPrivate::error_for_errno(errno) : result;
}


off_t
BFile::Position() const
{
	if (fFd < 0)
		return B_FILE_ERROR;
	// Moving by 0 from the current place reports the position without changing it.
	off_t result = lseek(fFd, 0, SEEK_CUR);
	return result < 0 ? BPrivate::error_for_errno(errno) : result;
}


status_t
BFile::SetSize(off_t size)
{
	if (fFd < 0)
		return B_FILE_ERROR;
	if (size < 0)
		return B_BAD_VALUE;
	// Growing the file fills the new part with zeros; the file position does not move either way.
	return ftruncate(fFd, size) == 0 ? B_OK : BPrivate::error_for_errno(errno);
}


status_t
BFile::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	if (fFd < 0)
		return B_FILE_ERROR;
	struct stat st;
	if (fstat(fFd, &st) != 0)
		return BPrivate::error_for_errno(errno);
	*size = st.st_size;
	return B_OK;
}


status_t
BFile::Sync()
{
	if (fFd < 0)
		return B_FILE_ERROR;
	return fsync(fFd) == 0 ? B_OK : BPrivate::error_for_errno(errno);
}
