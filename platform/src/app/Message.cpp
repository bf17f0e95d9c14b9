// BMessage: named, typed fields and the flattened forms written by BeOS R5 and read from R5 and
// Haiku.
//
// Unflatten treats its input as untrusted: every count and size is checked against the bytes that
// are actually there before anything is read or allocated.
#include <Message.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little,
	"flattened items are written in host order, which must be the little-endian R5 form");

namespace {

enum : uint32 {
	kR5Magic = 'FOB1',
	kHaikuMagic = '1FMH',
	kDanoMagic = 'FOB2'
};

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

const size_t kR5HeaderSize = 17;
const size_t kHaikuHeaderSize = 68;
const size_t kHaikuFieldSize = 24;
const size_t kMaxNameLength = 255;
const size_t kStreamChunk = 64 * 1024;

// The size items of a type must have; 0 when any size is allowed.
size_t
type_item_size(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINT_TYPE:
		case B_OFF_T_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		default:
			return 0;
	}
}

// The unit in which a type's data is byte-swapped; 0 or 1 for data that is never swapped.
size_t
type_swap_unit(type_code type)
{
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
	for (size_t i = 0; i + unit <= size; i += unit)
		std::reverse(data + i, data + i + unit);
}

uint32
read_u32(const uint8* p, bool littleEndian)
{
	if (littleEndian)
		return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32)p[3] << 24);
	return ((uint32)p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

uint16
read_u16(const uint8* p)
{
	return (uint16)(p[0] | (p[1] << 8));
}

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

	size_t Left() const { return fSize - fPos; }
	size_t Position() const { return fPos; }

	bool Skip(size_t count)
	{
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
	return (4 + itemSize + 7) & ~(size_t)7;
}

const char*
type_text(type_code type, char* buffer)
{
	for (int i = 0; i < 4; i++) {
		char c = (char)((type >> (24 - 8 * i)) & 0xff);
		buffer[i] = (c >= 32 && c < 127) ? c : '.';
	}
	buffer[4] = '\0';
	return buffer;
}

}	// namespace


//	#pragma mark - Field


int32
BMessage::Field::Count() const
{
	if (fixedSize)
		return itemSize > 0 ? (int32)(data.size() / itemSize) : 0;
	return (int32)offsets.size();
}


const char*
BMessage::Field::ItemAt(int32 index, ssize_t* size) const
{
	if (index < 0 || index >= Count())
		return nullptr;
	if (fixedSize) {
		*size = itemSize;
		return data.data() + index * itemSize;
	}
	size_t start = offsets[index];
	size_t end = (size_t)index + 1 < offsets.size() ? offsets[index + 1] : data.size();
	*size = end - start;
	return data.data() + start;
}


//	#pragma mark - BMessage


BMessage::BMessage()
	:
	what(0)
{
}


BMessage::BMessage(uint32 what)
	:
	what(what)
{
}


BMessage::BMessage(const BMessage& other)
	:
	what(other.what)
{
	*this = other;
}


BMessage::~BMessage()
{
}


BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	fFields.clear();
	fFields.reserve(other.fFields.size());
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
	return *this;
}


BMessage::Field*
BMessage::_FindField(const char* name, type_code type, status_t* result) const
{
	if (name == nullptr) {
		*result = B_BAD_VALUE;
		return nullptr;
	}
	for (const auto& field : fFields) {
		if (field->name != name)
			continue;
		if (type != B_ANY_TYPE && field->type != type) {
			*result = B_BAD_TYPE;
			return nullptr;
		}
		*result = B_OK;
		return field.get();
	}
	*result = B_NAME_NOT_FOUND;
	return nullptr;
}


status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
	int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32 seen = 0;
	for (const auto& field : fFields) {
		if (typeRequested != B_ANY_TYPE && field->type != typeRequested)
			continue;
		if (seen++ != index)
			continue;
		if (nameFound != nullptr)
			*nameFound = const_cast<char*>(field->name.c_str());
		if (typeFound != nullptr)
			*typeFound = field->type;
		if (countFound != nullptr)
			*countFound = field->Count();
		return B_OK;
	}
	return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	status_t result;
	Field* field = _FindField(name, B_ANY_TYPE, &result);
	if (field == nullptr)
		return result;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = field->Count();
	return B_OK;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	status_t result;
	Field* field = _FindField(name, B_ANY_TYPE, &result);
	if (field == nullptr)
		return result;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (fixedSize != nullptr)
		*fixedSize = field->fixedSize;
	return B_OK;
}


int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const auto& field : fFields) {
		if (type == B_ANY_TYPE || field->type == type)
			count++;
	}
	return count;
}


bool
BMessage::IsEmpty() const
{
	return fFields.empty();
}


void
BMessage::PrintToStream() const
{
	char code[5];
	printf("BMessage: what = %s (0x%08x, %u)\n", type_text(what, code), (unsigned)what,
		(unsigned)what);
	for (const auto& field : fFields) {
		int32 count = field->Count();
		printf("    entry %16s, type='%s', c=%d\n", field->name.c_str(),
			type_text(field->type, code), (int)count);
		for (int32 i = 0; i < count; i++) {
			ssize_t size;
			const char* item = field->ItemAt(i, &size);
			printf("        [%d] ", (int)i);
			switch (field->type) {
				case B_BOOL_TYPE: printf("%s\n", item[0] ? "true" : "false"); break;
				case B_INT8_TYPE: printf("%d\n", (int)*(const int8*)item); break;
				case B_INT16_TYPE: { int16 v; memcpy(&v, item, 2); printf("%d\n", v); break; }
				case B_INT32_TYPE: { int32 v; memcpy(&v, item, 4); printf("%d\n", (int)v); break; }
				case B_INT64_TYPE:
				{
					int64 v;
					memcpy(&v, item, 8);
					printf("%lld\n", (long long)v);
					break;
				}
				case B_FLOAT_TYPE: { float v; memcpy(&v, item, 4); printf("%.4f\n", v); break; }
				case B_DOUBLE_TYPE: { double v; memcpy(&v, item, 8); printf("%.8f\n", v); break; }
				case B_STRING_TYPE: printf("\"%s\"\n", item); break;
				case B_POINT_TYPE:
				{
					float v[2];
					memcpy(v, item, 8);
					printf("BPoint(x:%.1f, y:%.1f)\n", v[0], v[1]);
					break;
				}
				case B_RECT_TYPE:
				{
					float v[4];
					memcpy(v, item, 16);
					printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", v[0], v[1], v[2], v[3]);
					break;
				}
				default: printf("%zd bytes\n", size); break;
			}
		}
	}
}


status_t
BMessage::RemoveName(const char* name)
{
	status_t result;
	Field* field = _FindField(name, B_ANY_TYPE, &result);
	if (field == nullptr)
		return result;
	fFields.erase(std::find_if(fFields.begin(), fFields.end(),
		[field](const auto& f) { return f.get() == field; }));
	return B_OK;
}


status_t
BMessage::RemoveData(const char* name, int32 index)
{
	status_t result;
	Field* field = _FindField(name, B_ANY_TYPE, &result);
	if (field == nullptr)
		return result;
	if (index < 0 || index >= field->Count())
		return B_BAD_INDEX;
	if (field->Count() == 1)
		return RemoveName(name);
	if (field->fixedSize) {
		auto start = field->data.begin() + index * field->itemSize;
		field->data.erase(start, start + field->itemSize);
	} else {
		ssize_t size;
		field->ItemAt(index, &size);
		size_t start = field->offsets[index];
		field->data.erase(field->data.begin() + start, field->data.begin() + start + size);
		field->offsets.erase(field->offsets.begin() + index);
		for (size_t i = index; i < field->offsets.size(); i++)
			field->offsets[i] -= size;
	}
	return B_OK;
}


status_t
BMessage::MakeEmpty()
{
	fFields.clear();
	return B_OK;
}


//	#pragma mark - Flattening


ssize_t
BMessage::FlattenedSize() const
{
	size_t size = kR5HeaderSize + 1;
	for (const auto& field : fFields) {
		int32 count = field->Count();
		size_t dataSize = 0;
		if (field->fixedSize) {
			dataSize = field->data.size();
		} else {
			for (int32 i = 0; i < count; i++) {
				ssize_t itemSize;
				field->ItemAt(i, &itemSize);
				dataSize += r5_padded(itemSize);
			}
		}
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
	uint32 checksum = r5_checksum((const uint8*)buffer + 8, kR5HeaderSize - 8);
	char* checksumAt = buffer + 4;
	put_u32(checksumAt, checksum);

	for (const auto& field : fFields) {
		int32 count = field->Count();
		size_t dataSize = 0;
		if (field->fixedSize) {
			dataSize = field->data.size();
		} else {
			for (int32 i = 0; i < count; i++) {
				ssize_t itemSize;
				field->ItemAt(i, &itemSize);
				dataSize += r5_padded(itemSize);
			}
		}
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
	ssize_t flatSize = FlattenedSize();
	if (flatSize < 0)
		return (status_t)flatSize;
	std::vector<char> buffer;
	try {
		buffer.resize(flatSize);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	status_t status = Flatten(buffer.data(), flatSize);
	if (status != B_OK)
		return status;
	size_t written = 0;
	while (written < buffer.size()) {
		ssize_t result = stream->Write(buffer.data() + written, buffer.size() - written);
		if (result < 0)
			return (status_t)result;
		if (result == 0)
			return B_IO_ERROR;
		written += result;
	}
	if (size != nullptr)
		*size = flatSize;
	return B_OK;
}


status_t
BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == nullptr || size < 0) {
		MakeEmpty();
		return size == 0 ? B_BAD_DATA : B_BAD_VALUE;
	}
	return _UnflattenBuffer(flatBuffer, size);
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
	uint32 magicLE = read_u32(bytes, true);
	uint32 magicBE = read_u32(bytes, false);
	size_t size;
	if (magicLE == kR5Magic || magicBE == kR5Magic) {
		size = read_u32(bytes + 8, magicLE == kR5Magic);
		if (size < kR5HeaderSize + 1 || size > (size_t)INT32_MAX) {
			MakeEmpty();
			return B_BAD_DATA;
		}
	} else if (magicLE == kHaikuMagic) {
		size = kHaikuHeaderSize + (size_t)read_u32(bytes + 40, true) * kHaikuFieldSize
			+ read_u32(bytes + 36, true);
	} else {
		MakeEmpty();
		return B_NOT_A_MESSAGE;
	}
	return _UnflattenBuffer(flatBuffer, size);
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
			size_t chunk = std::min(total - old, kStreamChunk);
			try {
				buffer.resize(old + chunk);
			} catch (const std::bad_alloc&) {
				buffer.resize(old);
				return false;
			}
			ssize_t read = stream->Read(buffer.data() + old, chunk);
			if (read <= 0) {
				buffer.resize(old);
				return false;
			}
			buffer.resize(old + read);
		}
		return true;
	};

	if (!readUpTo(4))
		return B_BAD_DATA;
	const uint8* bytes = (const uint8*)buffer.data();
	uint32 magicLE = read_u32(bytes, true);
	uint32 magicBE = read_u32(bytes, false);
	size_t total;
	if (magicLE == kR5Magic || magicBE == kR5Magic) {
		if (!readUpTo(kR5HeaderSize))
			return B_BAD_DATA;
		total = read_u32((const uint8*)buffer.data() + 8, magicLE == kR5Magic);
		if (total < kR5HeaderSize + 1 || total > (size_t)INT32_MAX)
			return B_BAD_DATA;
	} else if (magicLE == kHaikuMagic) {
		if (!readUpTo(kHaikuHeaderSize))
			return B_BAD_DATA;
		bytes = (const uint8*)buffer.data();
		total = kHaikuHeaderSize + (size_t)read_u32(bytes + 40, true) * kHaikuFieldSize
			+ read_u32(bytes + 36, true);
	} else {
		return B_NOT_A_MESSAGE;
	}
	if (!readUpTo(total))
		return B_BAD_DATA;
	return _UnflattenBuffer(buffer.data(), buffer.size());
}


status_t
BMessage::_UnflattenBuffer(const char* buffer, size_t size)
{
	MakeEmpty();
	if (size < 4)
		return B_BAD_DATA;
	const uint8* bytes = (const uint8*)buffer;
	uint32 magicLE = read_u32(bytes, true);
	uint32 magicBE = read_u32(bytes, false);

	status_t status;
	try {
		if (magicLE == kR5Magic)
			status = _UnflattenR5(bytes, size, true);
		else if (magicBE == kR5Magic)
			status = _UnflattenR5(bytes, size, false);
		else if (magicLE == kHaikuMagic)
			status = _UnflattenHaiku(bytes, size);
		else
			status = B_NOT_A_MESSAGE;	// Dano, Haiku's other byte order and anything else
	} catch (const std::bad_alloc&) {
		status = B_NO_MEMORY;
	}
	if (status == B_NO_MEMORY || status == B_NOT_A_MESSAGE)
		MakeEmpty();
	return status;
}


status_t
BMessage::_UnflattenR5(const uint8* buffer, size_t size, bool littleEndian)
{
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

	Cursor in(buffer, flatSize, littleEndian);
	in.Skip(kR5HeaderSize);
	if (((flags & kR5HasTarget) != 0 && !in.Skip(4)) || ((flags & kR5HasReply) != 0 && !in.Skip(16)))
		return B_BAD_DATA;

	bool swap = littleEndian != (std::endian::native == std::endian::little);
	// Structural damage empties the message; a field that cannot be added keeps what came before.
	auto damaged = [this]() {
		MakeEmpty();
		return B_BAD_DATA;
	};

	for (;;) {
		uint8 fieldFlags;
		if (!in.U8(&fieldFlags))
			return damaged();
		if ((fieldFlags & kFieldValid) == 0) {
			// The terminator must close the message exactly where its header says.
			if (in.Left() != 0)
				return damaged();
			break;
		}
		bool mini = (fieldFlags & kFieldMini) != 0;
		uint32 type;
		uint32 count = 1;
		uint32 dataSize;
		uint8 nameLength;
		if (!in.U32(&type))
			return damaged();
		if ((fieldFlags & kFieldSingle) == 0) {
			uint8 small;
			if (mini ? !in.U8(&small) : !in.U32(&count))
				return damaged();
			if (mini)
				count = small;
		}
		if (mini) {
			uint8 small;
			if (!in.U8(&small))
				return damaged();
			dataSize = small;
		} else if (!in.U32(&dataSize)) {
			return damaged();
		}
		if (!in.U8(&nameLength))
			return damaged();
		const uint8* name = in.Bytes(nameLength);
		if (name == nullptr)
			return damaged();
		if ((int32)dataSize <= 0) {
			what = newWhat;
			return B_BAD_DATA;
		}
		const uint8* data = in.Bytes(dataSize);
		if (data == nullptr || count == 0 || count > dataSize)
			return damaged();

		std::string fieldName((const char*)name, nameLength);
		size_t unit = swap ? type_swap_unit(type) : 0;
		std::vector<char> item;
		if ((fieldFlags & kFieldFixed) != 0) {
			if (dataSize % count != 0)
				return damaged();
			size_t itemSize = dataSize / count;
			for (uint32 i = 0; i < count; i++) {
				item.assign(data + i * itemSize, data + (i + 1) * itemSize);
				swap_units(item.data(), item.size(), unit);
				status_t status = AddData(fieldName.c_str(), type, item.data(), item.size(), true);
				if (status != B_OK) {
					what = newWhat;
					return status;
				}
			}
		} else {
			Cursor items(data, dataSize, littleEndian);
			for (uint32 i = 0; i < count; i++) {
				uint32 itemSize;
				if (!items.U32(&itemSize))
					return damaged();
				const uint8* itemData = items.Bytes(itemSize);
				if (itemData == nullptr)
					return damaged();
				size_t padding = r5_padded(itemSize) - 4 - itemSize;
				items.Skip(std::min(padding, items.Left()));
				item.assign(itemData, itemData + itemSize);
				swap_units(item.data(), item.size(), unit);
				status_t status = AddData(fieldName.c_str(), type, item.data(), item.size(), false);
				if (status != B_OK) {
					what = newWhat;
					return status;
				}
			}
		}
	}
	what = newWhat;
	return B_OK;
}


status_t
BMessage::_UnflattenHaiku(const uint8* buffer, size_t size)
{
	if (size < kHaikuHeaderSize)
		return B_BAD_DATA;
	uint32 newWhat = read_u32(buffer + 4, true);
	uint32 flags = read_u32(buffer + 8, true);
	uint32 dataSize = read_u32(buffer + 36, true);
	uint32 fieldCount = read_u32(buffer + 40, true);
	if ((flags & 0x01) == 0 || (flags & 0x80) != 0)
		return B_BAD_VALUE;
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
		if ((fieldFlags & 0x01) == 0 || nameLength == 0
			|| (uint64)offset + nameLength + fieldSize > dataSize
			|| data[offset + nameLength - 1] != '\0') {
			MakeEmpty();
			return B_BAD_DATA;
		}
		if ((int32)fieldSize <= 0) {
			what = newWhat;
			return B_BAD_DATA;
		}
		if (count == 0 || count > fieldSize) {
			MakeEmpty();
			return B_BAD_DATA;
		}
		std::string name((const char*)data + offset, nameLength - 1);
		const uint8* items = data + offset + nameLength;
		if ((fieldFlags & 0x02) != 0) {
			if (fieldSize % count != 0) {
				MakeEmpty();
				return B_BAD_DATA;
			}
			size_t itemSize = fieldSize / count;
			for (uint32 j = 0; j < count; j++) {
				status_t status = AddData(name.c_str(), type, items + j * itemSize, itemSize, true);
				if (status != B_OK) {
					what = newWhat;
					return status;
				}
			}
		} else {
			Cursor in(items, fieldSize, true);
			for (uint32 j = 0; j < count; j++) {
				uint32 itemSize;
				const uint8* item;
				if (!in.U32(&itemSize) || (item = in.Bytes(itemSize)) == nullptr) {
					MakeEmpty();
					return B_BAD_DATA;
				}
				status_t status = AddData(name.c_str(), type, item, itemSize, false);
				if (status != B_OK) {
					what = newWhat;
					return status;
				}
			}
		}
	}
	what = newWhat;
	return B_OK;
}


//	#pragma mark - Adding


status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32 count)
{
	if (name == nullptr || data == nullptr || numBytes <= 0 || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	if (strlen(name) > kMaxNameLength)
		return B_BAD_VALUE;

	status_t result;
	Field* field = _FindField(name, type, &result);
	if (result == B_BAD_TYPE)
		return B_BAD_TYPE;

	// Items of the known types must have their type's size, so that every Find reads whole items.
	size_t required = type_item_size(type);
	if (required != 0 && (size_t)numBytes != required)
		return B_BAD_VALUE;
	// Strings are handed out as C strings: they must carry their NUL.
	if (type == B_STRING_TYPE && ((const char*)data)[numBytes - 1] != '\0')
		return B_BAD_VALUE;

	try {
		if (field == nullptr) {
			auto created = std::make_unique<Field>();
			created->name = name;
			created->type = type;
			created->fixedSize = isFixedSize;
			created->itemSize = isFixedSize ? numBytes : 0;
			fFields.push_back(std::move(created));
			field = fFields.back().get();
		} else if (field->fixedSize && (size_t)numBytes != field->itemSize) {
			return B_BAD_VALUE;
		}
		if (field->Count() == INT32_MAX || field->data.size() + numBytes > (size_t)INT32_MAX)
			return B_NO_MEMORY;
		if (!field->fixedSize)
			field->offsets.push_back(field->data.size());
		field->data.insert(field->data.end(), (const char*)data, (const char*)data + numBytes);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


status_t
BMessage::AddBool(const char* name, bool value)
{
	int8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, 1);
}


status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return AddData(name, B_INT8_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return AddData(name, B_INT16_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return AddData(name, B_INT32_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return AddData(name, B_INT64_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddFloat(const char* name, float value)
{
	return AddData(name, B_FLOAT_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddDouble(const char* name, double value)
{
	return AddData(name, B_DOUBLE_TYPE, &value, sizeof(value));
}


status_t
BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return AddData(name, B_STRING_TYPE, string, strlen(string) + 1, false);
}


status_t
BMessage::AddPoint(const char* name, BPoint point)
{
	float data[2] = {point.x, point.y};
	return AddData(name, B_POINT_TYPE, data, sizeof(data));
}


status_t
BMessage::AddRect(const char* name, BRect rect)
{
	float data[4] = {rect.left, rect.top, rect.right, rect.bottom};
	return AddData(name, B_RECT_TYPE, data, sizeof(data));
}


status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	ssize_t size = message->FlattenedSize();
	if (size < 0)
		return (status_t)size;
	std::vector<char> buffer;
	try {
		buffer.resize(size);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	status_t status = message->Flatten(buffer.data(), size);
	if (status != B_OK)
		return status;
	return AddData(name, B_MESSAGE_TYPE, buffer.data(), size, false);
}


//	#pragma mark - Finding


status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	*data = nullptr;
	status_t result;
	Field* field = _FindField(name, type, &result);
	if (field == nullptr)
		return result;
	ssize_t size;
	const char* item = field->ItemAt(index, &size);
	if (item == nullptr)
		return B_BAD_INDEX;
	*data = item;
	if (numBytes != nullptr)
		*numBytes = size;
	return B_OK;
}


status_t
BMessage::_FindItem(const char* name, type_code type, int32 index, size_t size, void* out) const
{
	if (out == nullptr)
		return B_BAD_VALUE;
	memset(out, 0, size);
	const void* data;
	ssize_t found = 0;
	status_t status = FindData(name, type, index, &data, &found);
	if (status != B_OK)
		return status;
	if ((size_t)found != size)
		return B_BAD_DATA;
	memcpy(out, data, size);
	return B_OK;
}


status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}


status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	int8 byte;
	status_t status = _FindItem(name, B_BOOL_TYPE, index, 1, &byte);
	*value = byte != 0;
	return status;
}


#define DEFINE_FIND(NAME, TYPE, CODE) \
status_t \
BMessage::Find##NAME(const char* name, TYPE* value) const \
{ \
	return _FindItem(name, CODE, 0, sizeof(TYPE), value); \
} \
\
\
status_t \
BMessage::Find##NAME(const char* name, int32 index, TYPE* value) const \
{ \
	return _FindItem(name, CODE, index, sizeof(TYPE), value); \
}

DEFINE_FIND(Int8, int8, B_INT8_TYPE)
DEFINE_FIND(Int16, int16, B_INT16_TYPE)
DEFINE_FIND(Int32, int32, B_INT32_TYPE)
DEFINE_FIND(Int64, int64, B_INT64_TYPE)
DEFINE_FIND(Float, float, B_FLOAT_TYPE)
DEFINE_FIND(Double, double, B_DOUBLE_TYPE)

#undef DEFINE_FIND


status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}


status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const void* data;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, nullptr);
	*string = (const char*)data;
	return status;
}


status_t
BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, 0, point);
}


status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	if (point == nullptr)
		return B_BAD_VALUE;
	float data[2];
	status_t status = _FindItem(name, B_POINT_TYPE, index, sizeof(data), data);
	point->Set(data[0], data[1]);
	return status;
}


status_t
BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, 0, rect);
}


status_t
BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	if (rect == nullptr)
		return B_BAD_VALUE;
	float data[4];
	status_t status = _FindItem(name, B_RECT_TYPE, index, sizeof(data), data);
	if (status == B_OK)
		rect->Set(data[0], data[1], data[2], data[3]);
	else
		*rect = BRect();
	return status;
}


status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}


status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	const void* data = nullptr;
	ssize_t size = 0;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	return message->Unflatten((const char*)data, size);
}


//	#pragma mark - Replacing


status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (data == nullptr || numBytes <= 0 || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	status_t result;
	Field* field = _FindField(name, type, &result);
	if (field == nullptr)
		return result;
	if (index < 0 || index >= field->Count())
		return B_BAD_INDEX;
	if (type == B_STRING_TYPE && ((const char*)data)[numBytes - 1] != '\0')
		return B_BAD_VALUE;
	if (field->fixedSize) {
		if ((size_t)numBytes != field->itemSize)
			return B_BAD_VALUE;
		memcpy(field->data.data() + index * field->itemSize, data, numBytes);
		return B_OK;
	}
	size_t required = type_item_size(type);
	if (required != 0 && (size_t)numBytes != required)
		return B_BAD_VALUE;
	ssize_t oldSize;
	field->ItemAt(index, &oldSize);
	size_t start = field->offsets[index];
	try {
		std::vector<char> data2;
		data2.reserve(field->data.size() - oldSize + numBytes);
		data2.insert(data2.end(), field->data.begin(), field->data.begin() + start);
		data2.insert(data2.end(), (const char*)data, (const char*)data + numBytes);
		data2.insert(data2.end(), field->data.begin() + start + oldSize, field->data.end());
		field->data.swap(data2);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	for (size_t i = index + 1; i < field->offsets.size(); i++)
		field->offsets[i] = field->offsets[i] - oldSize + numBytes;
	return B_OK;
}


status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}


status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	int8 byte = value ? 1 : 0;
	return ReplaceData(name, B_BOOL_TYPE, index, &byte, 1);
}


#define DEFINE_REPLACE(NAME, TYPE, CODE) \
status_t \
BMessage::Replace##NAME(const char* name, TYPE value) \
{ \
	return ReplaceData(name, CODE, 0, &value, sizeof(value)); \
} \
\
\
status_t \
BMessage::Replace##NAME(const char* name, int32 index, TYPE value) \
{ \
	return ReplaceData(name, CODE, index, &value, sizeof(value)); \
}

DEFINE_REPLACE(Int8, int8, B_INT8_TYPE)
DEFINE_REPLACE(Int16, int16, B_INT16_TYPE)
DEFINE_REPLACE(Int32, int32, B_INT32_TYPE)
DEFINE_REPLACE(Int64, int64, B_INT64_TYPE)
DEFINE_REPLACE(Float, float, B_FLOAT_TYPE)
DEFINE_REPLACE(Double, double, B_DOUBLE_TYPE)

#undef DEFINE_REPLACE


status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}


status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return ReplaceData(name, B_STRING_TYPE, index, string, strlen(string) + 1);
}


status_t
BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}


status_t
BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	float data[2] = {point.x, point.y};
	return ReplaceData(name, B_POINT_TYPE, index, data, sizeof(data));
}


status_t
BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}


status_t
BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	float data[4] = {rect.left, rect.top, rect.right, rect.bottom};
	return ReplaceData(name, B_RECT_TYPE, index, data, sizeof(data));
}


//	#pragma mark - Testing


bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	status_t result;
	Field* field = _FindField(name, type, &result);
	return field != nullptr && index >= 0 && index < field->Count();
}


bool BMessage::HasBool(const char* name, int32 index) const
	{ return HasData(name, B_BOOL_TYPE, index); }
bool BMessage::HasInt8(const char* name, int32 index) const
	{ return HasData(name, B_INT8_TYPE, index); }
bool BMessage::HasInt16(const char* name, int32 index) const
	{ return HasData(name, B_INT16_TYPE, index); }
bool BMessage::HasInt32(const char* name, int32 index) const
	{ return HasData(name, B_INT32_TYPE, index); }
bool BMessage::HasInt64(const char* name, int32 index) const
	{ return HasData(name, B_INT64_TYPE, index); }
bool BMessage::HasFloat(const char* name, int32 index) const
	{ return HasData(name, B_FLOAT_TYPE, index); }
bool BMessage::HasDouble(const char* name, int32 index) const
	{ return HasData(name, B_DOUBLE_TYPE, index); }
bool BMessage::HasString(const char* name, int32 index) const
	{ return HasData(name, B_STRING_TYPE, index); }
bool BMessage::HasPoint(const char* name, int32 index) const
	{ return HasData(name, B_POINT_TYPE, index); }
bool BMessage::HasRect(const char* name, int32 index) const
	{ return HasData(name, B_RECT_TYPE, index); }
bool BMessage::HasMessage(const char* name, int32 index) const
	{ return HasData(name, B_MESSAGE_TYPE, index); }
