// BMessage: named, typed fields. The flattened forms are in MessageFormats.cpp.
#include <Message.h>

#include "app/MessageFormats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Holds a message as a what-code plus a list of heap-allocated fields, each with a unique name,
// one type and its items packed into one byte vector. Typed calls turn their values into bytes and
// end up in AddData, FindData or ReplaceData, which look the field up through _FindField. AddData
// checks new items, and the finding, printing and flattening code relies on its rules for sizes,
// string terminators and name lengths. Pointers handed out point into the field's own bytes and
// can go stale once that field is changed or removed. Nested messages are stored as flattened
// bytes and rebuilt when they are found.
const size_t kMaxNameLength = 255;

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

// Takes the bytes from the highest down, with shifts of 24, 16, 8 and 0, so 0x41424301 becomes
// "ABC.", its last byte being unprintable. The buffer must hold five chars and is also the return
// value, so a second call with the same buffer overwrites the first text.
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
	// A fixed-size field keeps no offsets, so its count comes from the byte total: 12 bytes of
	// 4-byte items make 3. The test on itemSize prevents a division by zero.
	if (fixedSize)
		return itemSize > 0 ? (int32)(data.size() / itemSize) : 0;
	return (int32)offsets.size();
}


// For an index out of range this returns null and leaves size untouched.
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
	// An item ends where the next one starts, and the last one ends with the data. With offsets
	// {0, 6} and 10 bytes of data, item 0 has 6 bytes and item 1 has 4.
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


// fFields starts out empty and the assignment operator fills it, which keeps the deep copying in
// one place.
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
	// Without this test, clearing fFields would destroy the very fields that are about to be
	// copied.
	if (this == &other)
		return *this;
	what = other.what;
	fFields.clear();
	fFields.reserve(other.fFields.size());
	// Each Field is copied into a new object, so the two messages share no storage and changing
	// one leaves pointers into the other valid.
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
	return *this;
}


// A linear search that stops at the first match. AddData keeps names unique, so a wrong type gives
// B_BAD_TYPE at once instead of a search for another field of that name. B_ANY_TYPE accepts
// whatever type is there. The result is set on every path, and the returned field stays owned by
// the message.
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


// The index counts fields of the requested type, not positions in fFields: with fields of type
// int32, string and int32, asking for int32 at index 1 gives the third field. Each out pointer may
// be null. The name handed out is the field's own string, to be neither modified nor freed.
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
	// No field of the type at all is B_BAD_TYPE, too few of them is B_BAD_INDEX. An empty message
	// thus answers B_BAD_TYPE even for B_ANY_TYPE.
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
			// Items are packed without regard to alignment, so wider values are copied out with
			// memcpy instead of being read through a cast pointer. The fixed lengths hold because
			// AddData rejects other sizes for these types.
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
				// Printing with %s relies on the final NUL that AddData and ReplaceData insist on.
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
	// The search compares addresses, not names, and must succeed because field came from this same
	// vector. Erasing the unique_ptr also frees the field.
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
	// Taking out the last item removes the whole field. A field left without items would be
	// flattened with a count of 0, which the reader treats as damage.
	if (field->Count() == 1)
		return RemoveName(name);
	if (field->fixedSize) {
		auto start = field->data.begin() + index * field->itemSize;
		field->data.erase(start, start + field->itemSize);
	} else {
		ssize_t size;
		// The size must be fetched before anything is erased, since ItemAt derives it from the
		// offsets and the data.
		field->ItemAt(index, &size);
		size_t start = field->offsets[index];
		field->data.erase(field->data.begin() + start, field->data.begin() + start + size);
		field->offsets.erase(field->offsets.begin() + index);
		// The items behind the removed one have moved down by its size. With offsets {0, 6, 10},
		// removing the 4-byte item 1 leaves {0, 10} after the erase, and this loop makes it {0,
		// 6}.
		for (size_t i = index; i < field->offsets.size(); i++)
			field->offsets[i] -= size;
	}
	return B_OK;
}


// Clears the fields but leaves the what-code as it is.
status_t
BMessage::MakeEmpty()
{
	fFields.clear();
	return B_OK;
}


//	#pragma mark - Adding


status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32 count)
{
	if (name == nullptr || data == nullptr || numBytes <= 0 || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	// Flatten writes the length of a name as a single byte, which cannot express more than 255.
	if (strlen(name) > kMaxNameLength)
		return B_BAD_VALUE;

	status_t result;
	// The name is known to be non-null here, so a null field without B_BAD_TYPE means that the
	// name is new. The type's size and the string's NUL are checked before a field is created, so
	// items they turn away leave no empty field behind.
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
			// The first item decides how the field is stored; for later items isFixedSize is
			// ignored and the field's own flag counts. For a type without a required size, a fixed
			// first item of 8 bytes makes a later one of 4 bytes fail with B_BAD_VALUE.
			created->fixedSize = isFixedSize;
			created->itemSize = isFixedSize ? numBytes : 0;
			fFields.push_back(std::move(created));
			field = fFields.back().get();
		} else if (field->fixedSize && (size_t)numBytes != field->itemSize) {
			return B_BAD_VALUE;
		}
		// Counts are int32 and flattened sizes are capped at INT32_MAX, so a field stops growing
		// before it passes either limit.
		if (field->Count() == INT32_MAX || field->data.size() + numBytes > (size_t)INT32_MAX)
			return B_NO_MEMORY;
		// The offset must be recorded before the insertion, while data.size() is still the place
		// where the new item will start.
		if (!field->fixedSize)
			field->offsets.push_back(field->data.size());
		field->data.insert(field->data.end(), (const char*)data, (const char*)data + numBytes);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


status_t
BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	// The extra byte is the terminating NUL that AddData demands. An empty string is therefore one
	// byte long and passes the check for a positive size.
	return AddData(name, B_STRING_TYPE, string, strlen(string) + 1, false);
}


status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// The message is stored as a flattened copy, so later changes to it do not show up here.
	// Flattening is complete before AddData runs, so a message can even be added to itself.
	std::vector<char> buffer;
	status_t status = BPrivate::flatten_message(*message, &buffer);
	if (status != B_OK)
		return status;
	return AddData(name, B_MESSAGE_TYPE, buffer.data(), buffer.size(), false);
}


//	#pragma mark - Finding


status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


// On failure *data is null, while numBytes is left untouched; numBytes may be null. A negative
// index is caught by ItemAt and ends as B_BAD_INDEX.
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
	// FindData clears data before it searches, so a failed search stores null in *string.
	status_t status = FindData(name, B_STRING_TYPE, index, &data, nullptr);
	*string = (const char*)data;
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
	// Finding the item is not enough: bytes that are no message fail here with the status of the
	// unflattening. A failed lookup above leaves the target message as it was, but from here on
	// its old fields are gone.
	return message->Unflatten((const char*)data, size);
}


//	#pragma mark - Replacing


status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	// A null name is left to _FindField, which also answers B_BAD_VALUE.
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
	// An item of the same size is overwritten in place, so nothing else moves. The type's required
	// size needs no test here, because AddData applied it when itemSize was set.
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
	// The bytes before the item, the new item and the bytes after it are put together in a second
	// vector, which is then swapped in. If memory runs out, the old data and offsets still match
	// because neither has been touched.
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
	// Later items shift by the difference in size. When a 6-byte item becomes 9 bytes, an item
	// that started at 6 now starts at 9.
	for (size_t i = index + 1; i < field->offsets.size(); i++)
		field->offsets[i] = field->offsets[i] - oldSize + numBytes;
	return B_OK;
}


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


//	#pragma mark - Testing


bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	status_t result;
	Field* field = _FindField(name, type, &result);
	return field != nullptr && index >= 0 && index < field->Count();
}


bool
BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, B_STRING_TYPE, index);
}


bool
BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, B_MESSAGE_TYPE, index);
}


//	#pragma mark - Fixed-size types


namespace {

// How a value lies in its field: most types as they are, a bool as one byte, points and rects as
// their floats.
template<typename Value>
struct Item {
	using Stored = Value;
	static Stored Pack(Value value) { return value; }
	static Value Unpack(const Stored& stored) { return stored; }
};

template<>
struct Item<bool> {
	using Stored = int8;
	static Stored Pack(bool value) { return value ? 1 : 0; }
	// Any nonzero byte reads as true, not just the 1 that Pack writes.
	static bool Unpack(Stored stored) { return stored != 0; }
};

template<>
struct Item<BPoint> {
	using Stored = std::array<float, 2>;
	// The order x, y is the one PrintToStream reads too, so Pack, Unpack and the printing must
	// agree.
	static Stored Pack(BPoint point) { return {point.x, point.y}; }
	static BPoint Unpack(const Stored& stored) { return BPoint(stored[0], stored[1]); }
};

template<>
struct Item<BRect> {
	using Stored = std::array<float, 4>;
	static Stored Pack(BRect rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
	static BRect Unpack(const Stored& stored)
		{ return BRect(stored[0], stored[1], stored[2], stored[3]); }
};

// A value not found reads as the type's default.
template<typename Value>
status_t
find_value(const BMessage& message, const char* name, type_code type, int32 index, Value* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	*value = Value();
	const void* data;
	ssize_t size = 0;
	status_t status = message.FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	typename Item<Value>::Stored stored;
	// The memcpy takes exactly sizeof(stored) bytes, so an item of another length is turned away
	// first and value keeps its default.
	if ((size_t)size != sizeof(stored))
		return B_BAD_DATA;
	memcpy(&stored, data, sizeof(stored));
	*value = Item<Value>::Unpack(stored);
	return B_OK;
}

}	// namespace


// (method name, C++ type, type code) of every fixed-size type with typed methods.
#define FIXED_SIZE_TYPES(TYPE) \
	TYPE(Bool, bool, B_BOOL_TYPE) \
	TYPE(Int8, int8, B_INT8_TYPE) \
	TYPE(Int16, int16, B_INT16_TYPE) \
	TYPE(Int32, int32, B_INT32_TYPE) \
	TYPE(Int64, int64, B_INT64_TYPE) \
	TYPE(Float, float, B_FLOAT_TYPE) \
	TYPE(Double, double, B_DOUBLE_TYPE) \
	TYPE(Point, BPoint, B_POINT_TYPE) \
	TYPE(Rect, BRect, B_RECT_TYPE)

// Expands to the Add, Find, Replace and Has methods of one type. Values are stored in their Item
// form, so a BPoint takes 8 bytes whatever the layout of the class. The Find and Replace forms
// without an index work on item 0, and Replace fails if that item does not exist instead of adding
// it.
#define DEFINE_TYPED_METHODS(NAME, TYPE, CODE) \
status_t \
BMessage::Add##NAME(const char* name, TYPE value) \
{ \
	Item<TYPE>::Stored stored = Item<TYPE>::Pack(value); \
	return AddData(name, CODE, &stored, sizeof(stored)); \
} \
\
status_t \
BMessage::Find##NAME(const char* name, TYPE* value) const \
{ \
	return find_value(*this, name, CODE, 0, value); \
} \
\
status_t \
BMessage::Find##NAME(const char* name, int32 index, TYPE* value) const \
{ \
	return find_value(*this, name, CODE, index, value); \
} \
\
status_t \
BMessage::Replace##NAME(const char* name, TYPE value) \
{ \
	return Replace##NAME(name, 0, value); \
} \
\
status_t \
BMessage::Replace##NAME(const char* name, int32 index, TYPE value) \
{ \
	Item<TYPE>::Stored stored = Item<TYPE>::Pack(value); \
	return ReplaceData(name, CODE, index, &stored, sizeof(stored)); \
} \
\
bool \
BMessage::Has##NAME(const char* name, int32 index) const \
{ \
	return HasData(name, CODE, index); \
}

// A type added to the list also needs matching declarations in BMessage, and an Item
// specialization if its stored form differs from the value itself.
FIXED_SIZE_TYPES(DEFINE_TYPED_METHODS)

#undef DEFINE_TYPED_METHODS
#undef FIXED_SIZE_TYPES
