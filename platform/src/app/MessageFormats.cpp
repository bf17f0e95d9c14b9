// The flattened forms of a message: the BeOS R5 form it writes, and the R5 (either byte order) and
// Haiku forms it reads.
//
// Unflattening treats its input as untrusted: every count and size is checked against the bytes
// that are actually there before anything is read or allocated.
#include <Message.h>

#include "app/MessageFormats.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

// Turns a message into one flat run of bytes and back. Flatten fills a buffer to exactly the
// length FlattenedSize computes, so those two must change together. Reading picks the format and
// byte order from the first four bytes and passes each item to AddData, which checks it like any
// other added item. Calls without a given size first work out the total from the header. The old
// fields are dropped before reading, and after some failures the message keeps those read up to
// that point.
static_assert(std::endian::native == std::endian::little,
	"flattened items are written in host order, which must be the little-endian R5 form");

namespace {

enum : uint32 {
	// GCC and Clang put the first character in the top byte, so a little-endian R5 message starts
	// with the bytes 1BOF and a big-endian one with FOB1.
	kR5Magic = 'FOB1',
	kHaikuMagic = '1FMH',
	kDanoMagic = 'FOB2'
};

// These bits belong to the R5 field header. The Haiku reader tests its own bits, where 0x02 marks
// a fixed-size field, so the constants cannot be shared.
enum : uint8 {
	kFieldValid = 0x01,
	kFieldMini = 0x02,
	kFieldFixed = 0x04,
	kFieldSingle = 0x08
};

enum : uint8 {
	kR5Valid = 0x01,
	kR5HasTarget = 0x02,
	kR5HasReply = 0x04
};

// Four 32-bit words (magic, checksum, flattened size, what-code) and one byte of flags make 17.
const size_t kR5HeaderSize = 17;
const size_t kHaikuHeaderSize = 68;
const size_t kHaikuFieldSize = 24;
const size_t kStreamChunk = 64 * 1024;

// The unit in which a type's data is byte-swapped; 0 or 1 for data that is never swapped.
size_t
type_swap_unit(type_code type)
{
	// Points and rects are swapped float by float, so their unit is 4 and not the size of the
	// item. Unlisted types stay as they are, nested messages among them: those carry their own
	// magic, from which their byte order is found when they are unflattened.
	switch (type) {
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_POINT_TYPE:
		case B_RECT_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_TIME_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
			return 8;
		default:
			return 0;
	}
}

void
swap_units(char* data, size_t size, size_t unit)
{
	if (unit < 2)
		return;
	// Bytes after the last whole unit are left alone: with 10 bytes and a unit of 4, the last two
	// stay as they are.
	for (size_t i = 0; i + unit <= size; i += unit)
		std::reverse(data + i, data + i + unit);
}

uint32
read_u32(const uint8* p, bool littleEndian)
{
	// The top byte is widened before its shift, because a value of 0x80 or more shifted by 24
	// would not fit an int. The bytes 01 02 03 04 give 0x04030201 in little-endian order and
	// 0x01020304 in big-endian order.
	if (littleEndian)
		return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32)p[3] << 24);
	return ((uint32)p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

uint16
read_u16(const uint8* p)
{
	return (uint16)(p[0] | (p[1] << 8));
}

// The pointer is taken by reference and moves on by 4, so calls in a row write consecutive words.
// Nothing is bounds-checked here; Flatten makes sure of the room beforehand.
void
put_u32(char*& out, uint32 value)
{
	out[0] = (char)(value & 0xff);
	out[1] = (char)((value >> 8) & 0xff);
	out[2] = (char)((value >> 16) & 0xff);
	out[3] = (char)(value >> 24);
	out += 4;
}

// The R5 checksum: big-endian words of the header after the checksum field, plus the leftover
// bytes shifted in.
uint32
r5_checksum(const uint8* data, size_t size)
{
	// Flatten passes 9 bytes: two words and one leftover byte. For an empty message with a
	// what-code of 0 they are 12 00 00 00, four zeros and 01, which sum to 0x12000000 + 0 + 0x01 =
	// 0x12000001.
	uint32 sum = 0;
	size_t i = 0;
	for (; i + 4 <= size; i += 4)
		sum += read_u32(data + i, false);
	uint32 tail = 0;
	for (; i < size; i++)
		tail = (tail << 8) + data[i];
	return sum + tail;
}

// Bounded reading of untrusted bytes.
class Cursor {
public:
	Cursor(const uint8* data, size_t size, bool littleEndian)
		: fData(data), fSize(size), fPos(0), fLittleEndian(littleEndian) {}

	// The position cannot pass the size, because each method checks before it advances, so this
	// subtraction does not wrap.
	size_t Left() const { return fSize - fPos; }
	size_t Position() const { return fPos; }

	bool Skip(size_t count)
	{
		// Comparing with what is left, instead of adding count to the position, keeps a huge count
		// from overflowing. A failed call does not move the cursor.
		if (count > Left())
			return false;
		fPos += count;
		return true;
	}

	bool U8(uint8* value)
	{
		if (Left() < 1)
			return false;
		*value = fData[fPos++];
		return true;
	}

	bool U32(uint32* value)
	{
		if (Left() < 4)
			return false;
		*value = read_u32(fData + fPos, fLittleEndian);
		fPos += 4;
		return true;
	}

	// Returns a pointer into the input, not a copy. Null stands for too few bytes; a count of 0
	// succeeds with the current position.
	const uint8* Bytes(size_t count)
	{
		if (count > Left())
			return nullptr;
		const uint8* bytes = fData + fPos;
		fPos += count;
		return bytes;
	}

private:
	const uint8* fData;
	size_t fSize;
	size_t fPos;
	bool fLittleEndian;
};

size_t
r5_padded(size_t itemSize)
{
	// Rounds the 4-byte size and the item up to a multiple of 8. An item of 6 bytes takes (4 + 6 +
	// 7) & ~7 = 16, of which 6 are padding; one of 4 bytes takes 8 with none.
	return (4 + itemSize + 7) & ~(size_t)7;
}

// The bytes a message's field takes for its items in the R5 form: variable-size items each with
// their size and padding.
size_t
r5_data_size(const auto& field)
{
	// Fixed-size items lie back to back, without sizes or padding.
	if (field.fixedSize)
		return field.data.size();
	size_t dataSize = 0;
	for (int32 i = 0; i < field.Count(); i++) {
		ssize_t itemSize;
		field.ItemAt(i, &itemSize);
		dataSize += r5_padded(itemSize);
	}
	return dataSize;
}

// Structural damage empties the message.
status_t
damaged(BMessage& message)
{
	message.MakeEmpty();
	return B_BAD_DATA;
}

// A field that cannot be added ends the reading; the fields before it and the what-code stay.
status_t
refused(BMessage& message, uint32 what, status_t status)
{
	message.what = what;
	return status;
}

status_t
unflatten_r5(BMessage& message, const uint8* buffer, size_t size, bool littleEndian)
{
	// The smallest message is the header and a terminator, 18 bytes. This test also guarantees
	// that the header reads below succeed, so their results are not checked.
	if (size < kR5HeaderSize + 1)
		return B_BAD_DATA;
	Cursor header(buffer, size, littleEndian);
	uint32 magic, checksum, flatSize, newWhat;
	uint8 flags;
	header.U32(&magic);
	header.U32(&checksum);
	header.U32(&flatSize);
	header.U32(&newWhat);
	header.U8(&flags);
	if (flatSize < kR5HeaderSize + 1 || flatSize > size)
		return B_BAD_DATA;

	// This cursor ends where the header says the message ends, not at the end of the buffer. Bytes
	// after the message are therefore ignored, and the terminator is measured against the right
	// end.
	Cursor in(buffer, flatSize, littleEndian);
	in.Skip(kR5HeaderSize);
	// The target's 4 bytes come before the reply's 16, and each part is there just when its flag
	// is set.
	if (((flags & kR5HasTarget) != 0 && !in.Skip(4)) || ((flags & kR5HasReply) != 0 && !in.Skip(16)))
		return B_BAD_DATA;

	bool swap = littleEndian != (std::endian::native == std::endian::little);

	for (;;) {
		uint8 fieldFlags;
		if (!in.U8(&fieldFlags))
			return damaged(message);
		if ((fieldFlags & kFieldValid) == 0) {
			// The terminator must close the message exactly where its header says.
			if (in.Left() != 0)
				return damaged(message);
			break;
		}
		bool mini = (fieldFlags & kFieldMini) != 0;
		uint32 type;
		uint32 count = 1;
		uint32 dataSize;
		uint8 nameLength;
		if (!in.U32(&type))
			return damaged(message);
		// A single-item field has no count in its bytes, so count keeps its initial 1. In a mini
		// field the count and the data size take one byte each instead of four.
		if ((fieldFlags & kFieldSingle) == 0) {
			uint8 small;
			if (mini ? !in.U8(&small) : !in.U32(&count))
				return damaged(message);
			if (mini)
				count = small;
		}
		if (mini) {
			uint8 small;
			if (!in.U8(&small))
				return damaged(message);
			dataSize = small;
		} else if (!in.U32(&dataSize)) {
			return damaged(message);
		}
		if (!in.U8(&nameLength))
			return damaged(message);
		const uint8* name = in.Bytes(nameLength);
		if (name == nullptr)
			return damaged(message);
		// The cast catches both 0 and sizes above INT32_MAX. It must come before the bytes are
		// taken, or an oversized field would count as damage and cost the fields already read.
		if ((int32)dataSize <= 0)
			return refused(message, newWhat, B_BAD_DATA);
		const uint8* data = in.Bytes(dataSize);
		// An item takes at least one byte, so a count above dataSize cannot be true. This bounds
		// the loops below, and ruling out 0 protects the division.
		if (data == nullptr || count == 0 || count > dataSize)
			return damaged(message);

		std::string fieldName((const char*)name, nameLength);
		size_t unit = swap ? type_swap_unit(type) : 0;
		// Items are copied because swapping works in place and the input is const. One vector
		// serves all items of the field, so its memory is reused.
		std::vector<char> item;
		if ((fieldFlags & kFieldFixed) != 0) {
			if (dataSize % count != 0)
				return damaged(message);
			size_t itemSize = dataSize / count;
			for (uint32 i = 0; i < count; i++) {
				item.assign(data + i * itemSize, data + (i + 1) * itemSize);
				swap_units(item.data(), item.size(), unit);
				status_t status
					= message.AddData(fieldName.c_str(), type, item.data(), item.size(), true);
				if (status != B_OK)
					return refused(message, newWhat, status);
			}
		} else {
			Cursor items(data, dataSize, littleEndian);
			for (uint32 i = 0; i < count; i++) {
				uint32 itemSize;
				if (!items.U32(&itemSize))
					return damaged(message);
				// A size of 0 gets through here, but AddData then refuses the empty item and the
				// reading ends with the earlier items kept.
				const uint8* itemData = items.Bytes(itemSize);
				if (itemData == nullptr)
					return damaged(message);
				size_t padding = r5_padded(itemSize) - 4 - itemSize;
				// The padding of the last item may be missing, so no more is skipped than is left.
				items.Skip(std::min(padding, items.Left()));
				item.assign(itemData, itemData + itemSize);
				swap_units(item.data(), item.size(), unit);
				status_t status
					= message.AddData(fieldName.c_str(), type, item.data(), item.size(), false);
				if (status != B_OK)
					return refused(message, newWhat, status);
			}
		}
	}
	message.what = newWhat;
	return B_OK;
}

status_t
unflatten_haiku(BMessage& message, const uint8* buffer, size_t size)
{
	if (size < kHaikuHeaderSize)
		return B_BAD_DATA;
	uint32 newWhat = read_u32(buffer + 4, true);
	uint32 flags = read_u32(buffer + 8, true);
	uint32 dataSize = read_u32(buffer + 36, true);
	uint32 fieldCount = read_u32(buffer + 40, true);
	// Bit 0x01 must be set and bit 0x80 clear; otherwise the message is turned away before any
	// field is read.
	if ((flags & 0x01) == 0 || (flags & 0x80) != 0)
		return B_BAD_VALUE;
	// The sum is done in 64 bits, since a field count near the 32-bit limit times 24 would wrap
	// and slip past the size check.
	uint64 fieldsEnd = kHaikuHeaderSize + (uint64)fieldCount * kHaikuFieldSize;
	if (fieldsEnd + dataSize > size)
		return B_BAD_DATA;
	const uint8* data = buffer + fieldsEnd;

	for (uint32 i = 0; i < fieldCount; i++) {
		const uint8* header = buffer + kHaikuHeaderSize + i * kHaikuFieldSize;
		uint16 fieldFlags = read_u16(header);
		uint16 nameLength = read_u16(header + 2);
		uint32 type = read_u32(header + 4, true);
		uint32 count = read_u32(header + 8, true);
		uint32 fieldSize = read_u32(header + 12, true);
		uint32 offset = read_u32(header + 16, true);
		// The order matters: a zero nameLength is ruled out before 1 is subtracted from it, and
		// the range is checked before the name's last byte is read. Offsets count from the start
		// of the data area, where each name is followed directly by its items.
		if ((fieldFlags & 0x01) == 0 || nameLength == 0
			|| (uint64)offset + nameLength + fieldSize > dataSize
			|| data[offset + nameLength - 1] != '\0')
			return damaged(message);
		if ((int32)fieldSize <= 0)
			return refused(message, newWhat, B_BAD_DATA);
		if (count == 0 || count > fieldSize)
			return damaged(message);
		// nameLength includes the NUL, which the string leaves out.
		std::string name((const char*)data + offset, nameLength - 1);
		const uint8* items = data + offset + nameLength;
		if ((fieldFlags & 0x02) != 0) {
			if (fieldSize % count != 0)
				return damaged(message);
			size_t itemSize = fieldSize / count;
			for (uint32 j = 0; j < count; j++) {
				// Items go to AddData straight from the input: the Haiku form is accepted in
				// little-endian order alone, which is the host's, so no swapped copy is needed.
				status_t status
					= message.AddData(name.c_str(), type, items + j * itemSize, itemSize, true);
				if (status != B_OK)
					return refused(message, newWhat, status);
			}
		} else {
			// Variable-size items each follow their 4-byte size directly, without the padding of
			// the R5 form.
			Cursor in(items, fieldSize, true);
			for (uint32 j = 0; j < count; j++) {
				uint32 itemSize;
				const uint8* item;
				if (!in.U32(&itemSize) || (item = in.Bytes(itemSize)) == nullptr)
					return damaged(message);
				status_t status = message.AddData(name.c_str(), type, item, itemSize, false);
				if (status != B_OK)
					return refused(message, newWhat, status);
			}
		}
	}
	message.what = newWhat;
	return B_OK;
}

status_t
unflatten_buffer(BMessage& message, const char* buffer, size_t size)
{
	message.MakeEmpty();
	if (size < 4)
		return B_BAD_DATA;
	const uint8* bytes = (const uint8*)buffer;
	uint32 magicLE = read_u32(bytes, true);
	uint32 magicBE = read_u32(bytes, false);

	status_t status;
	// AddData reports its own lack of memory as a status; this catches what the readers' strings
	// and item copies throw.
	try {
		if (magicLE == kR5Magic)
			status = unflatten_r5(message, bytes, size, true);
		else if (magicBE == kR5Magic)
			status = unflatten_r5(message, bytes, size, false);
		else if (magicLE == kHaikuMagic)
			status = unflatten_haiku(message, bytes, size);
		else
			status = B_NOT_A_MESSAGE;	// Dano, Haiku's other byte order and anything else
	} catch (const std::bad_alloc&) {
		status = B_NO_MEMORY;
	}
	// Out of memory leaves no partial message, even when fields had already been added. Other
	// refusals by AddData, such as a wrong item size, keep what was read so far.
	if (status == B_NO_MEMORY || status == B_NOT_A_MESSAGE)
		message.MakeEmpty();
	return status;
}

// How much of a message must be read before its size is known; 0 for bytes that are no message.
size_t
header_size(const uint8* magic)
{
	// Needs just the first four bytes, so a stream can be judged before more of it is read.
	uint32 magicLE = read_u32(magic, true);
	if (magicLE == kR5Magic || read_u32(magic, false) == kR5Magic)
		return kR5HeaderSize;
	if (magicLE == kHaikuMagic)
		return kHaikuHeaderSize;
	return 0;
}

// The size of the whole message, as its header (of header_size bytes) gives it.
status_t
size_from_header(const uint8* header, size_t* total)
{
	uint32 magicLE = read_u32(header, true);
	// The Haiku header holds no total, so it is added up: 2 fields and 100 bytes of data give 68 +
	// 2 * 24 + 100 = 216. The R5 header gives the total directly, in the byte order its magic
	// shows.
	if (magicLE == kHaikuMagic) {
		*total = kHaikuHeaderSize + (size_t)read_u32(header + 40, true) * kHaikuFieldSize
			+ read_u32(header + 36, true);
		return B_OK;
	}
	*total = read_u32(header + 8, magicLE == kR5Magic);
	if (*total < kR5HeaderSize + 1 || *total > (size_t)INT32_MAX)
		return B_BAD_DATA;
	return B_OK;
}

}	// namespace


//	#pragma mark - BMessage


ssize_t
BMessage::FlattenedSize() const
{
	// Starts with the header and the terminator. An int32 in a field named "a" adds flags 1, type
	// 4, data size 1, name length 1, name 1 and data 4, which makes 18 + 12 = 30.
	size_t size = kR5HeaderSize + 1;
	for (const auto& field : fFields) {
		int32 count = field->Count();
		size_t dataSize = r5_data_size(*field);
		// Both values must fit one byte for the short form. Flatten repeats this test, and a
		// difference between the two would shift everything behind the field.
		bool mini = dataSize <= 255 && count <= 255;
		size += 1 + 4 + (count == 1 ? 0 : (mini ? 1 : 4)) + (mini ? 1 : 4) + 1
			+ field->name.size() + dataSize;
	}
	return size > (size_t)INT32_MAX ? (ssize_t)B_NO_MEMORY : (ssize_t)size;
}


status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	// A negative size is an error code. Beyond this check and the next nothing watches the end of
	// the buffer, so it must hold the full flattened size.
	ssize_t flatSize = FlattenedSize();
	if (flatSize < 0)
		return (status_t)flatSize;
	if (size < flatSize)
		return B_BAD_VALUE;

	char* out = buffer;
	put_u32(out, kR5Magic);
	put_u32(out, 0);	// the checksum, once the header is complete
	put_u32(out, (uint32)flatSize);
	put_u32(out, what);
	*out++ = kR5Valid;
	// The sum covers the 9 bytes from offset 8 on, so it has to wait until the size, the what-code
	// and the flags are written.
	uint32 checksum = r5_checksum((const uint8*)buffer + 8, kR5HeaderSize - 8);
	// put_u32 moves the pointer it is given, so the checksum goes through a separate one and out
	// stays behind the header.
	char* checksumAt = buffer + 4;
	put_u32(checksumAt, checksum);

	for (const auto& field : fFields) {
		int32 count = field->Count();
		size_t dataSize = r5_data_size(*field);
		bool mini = dataSize <= 255 && count <= 255;
		uint8 flags = kFieldValid;
		if (mini)
			flags |= kFieldMini;
		if (field->fixedSize)
			flags |= kFieldFixed;
		if (count == 1)
			flags |= kFieldSingle;
		*out++ = (char)flags;
		put_u32(out, field->type);
		if (count != 1) {
			if (mini)
				*out++ = (char)count;
			else
				put_u32(out, (uint32)count);
		}
		if (mini)
			*out++ = (char)dataSize;
		else
			put_u32(out, (uint32)dataSize);
		*out++ = (char)field->name.size();
		memcpy(out, field->name.data(), field->name.size());
		out += field->name.size();

		if (field->fixedSize) {
			memcpy(out, field->data.data(), dataSize);
			out += dataSize;
		} else {
			// put_u32 has already moved past the 4-byte size, so out advances by padded - 4. A
			// 6-byte item takes 4 bytes of size, 6 of data and 6 zeros.
			for (int32 i = 0; i < count; i++) {
				ssize_t itemSize;
				const char* item = field->ItemAt(i, &itemSize);
				size_t padded = r5_padded(itemSize);
				put_u32(out, (uint32)itemSize);
				memcpy(out, item, itemSize);
				memset(out + itemSize, 0, padded - 4 - itemSize);
				out += padded - 4;
			}
		}
	}
	*out++ = 0;
	return B_OK;
}


status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::vector<char> buffer;
	status_t status = BPrivate::flatten_message(*this, &buffer);
	if (status != B_OK)
		return status;
	size_t written = 0;
	// A stream may take part of the data at a time, so writing goes on from where it stopped. A
	// result of 0 counts as an error, or the loop would not end. After a failure part of the
	// message may already be in the stream.
	while (written < buffer.size()) {
		ssize_t result = stream->Write(buffer.data() + written, buffer.size() - written);
		if (result < 0)
			return (status_t)result;
		if (result == 0)
			return B_IO_ERROR;
		written += result;
	}
	if (size != nullptr)
		*size = (ssize_t)buffer.size();
	return B_OK;
}


status_t
BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == nullptr || size < 0) {
		MakeEmpty();
		// An empty input is B_BAD_DATA with or without a buffer; a negative size, or a null buffer
		// with a positive size, is B_BAD_VALUE.
		return size == 0 ? B_BAD_DATA : B_BAD_VALUE;
	}
	return unflatten_buffer(*this, flatBuffer, size);
}


status_t
BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == nullptr) {
		MakeEmpty();
		return B_BAD_VALUE;
	}
	// The caller vouches for the buffer: its header says how long it is.
	const uint8* bytes = (const uint8*)flatBuffer;
	size_t size = 0;
	status_t status = header_size(bytes) == 0 ? B_NOT_A_MESSAGE : size_from_header(bytes, &size);
	if (status != B_OK) {
		MakeEmpty();
		return status;
	}
	return unflatten_buffer(*this, flatBuffer, size);
}


status_t
BMessage::Unflatten(BDataIO* stream)
{
	MakeEmpty();
	if (stream == nullptr)
		return B_BAD_VALUE;

	std::vector<char> buffer;
	// Reads until the buffer holds `total` bytes, growing it only as bytes actually arrive, so a
	// header that lies about the size cannot make us allocate for it.
	auto readUpTo = [&](size_t total) -> bool {
		while (buffer.size() < total) {
			size_t old = buffer.size();
			// Asking for no more than is missing leaves whatever follows this message in the
			// stream for the next reader.
			size_t chunk = std::min(total - old, kStreamChunk);
			try {
				buffer.resize(old + chunk);
			} catch (const std::bad_alloc&) {
				buffer.resize(old);
				return false;
			}
			ssize_t read = stream->Read(buffer.data() + old, chunk);
			// The end of the stream and a read error both stop here, and the vector is cut back to
			// the bytes that really arrived.
			if (read <= 0) {
				buffer.resize(old);
				return false;
			}
			buffer.resize(old + read);
		}
		return true;
	};

	// Reading goes in three stages, because each tells how far the next may go: the magic gives
	// the header's length, and the header gives the total.
	if (!readUpTo(4))
		return B_BAD_DATA;
	size_t headerSize = header_size((const uint8*)buffer.data());
	if (headerSize == 0)
		return B_NOT_A_MESSAGE;
	if (!readUpTo(headerSize))
		return B_BAD_DATA;
	size_t total = 0;
	status_t status = size_from_header((const uint8*)buffer.data(), &total);
	if (status != B_OK)
		return status;
	if (!readUpTo(total))
		return B_BAD_DATA;
	return unflatten_buffer(*this, buffer.data(), buffer.size());
}


status_t
BPrivate::flatten_message(const BMessage& message, std::vector<char>* buffer)
{
	ssize_t flatSize = message.FlattenedSize();
	if (flatSize < 0)
		return (status_t)flatSize;
	try {
		// The buffer gets exactly the flattened size, replacing what it held, so its size()
		// afterwards is the length of the message.
		buffer->resize(flatSize);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return message.Flatten(buffer->data(), flatSize);
}
