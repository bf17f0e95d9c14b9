// A message: a what-code and named, typed fields, flattenable to the BeOS format.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <DataIO.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <Point.h>
#include <Rect.h>

#include <memory>
#include <string>
#include <vector>

// Holds a message as a what-code plus a list of fields, where one field keeps the items added
// under one name and type. The Add, Find, Replace and Has families are typed fronts that address
// an item by name, type and index, and AddData, FindData and ReplaceData do the same for raw bytes
// with a type given by the caller. _FindField is the private lookup by name and type over the
// shared list. Flatten turns the list into a byte stream or buffer, and Unflatten reads one back;
// a caller who supplies the buffer asks FlattenedSize() first.
class BMessage {
public:
	uint32 what;

	BMessage();
	// Explicit, so that a bare integer is not silently turned into a message where a BMessage is
	// expected.
	explicit BMessage(uint32 what);
	// Copying has to be written out, here and in operator=, because fFields holds unique_ptrs and
	// the implicit versions would be deleted. A new data member must be added to both by hand.
	BMessage(const BMessage& other);
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);

	// Fields
	status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
		int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	// Differs from the overload above in its last argument alone. A two-argument call picks the
	// int32 form, since this one has no default, and a literal nullptr as third argument is
	// ambiguous between the two.
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	void PrintToStream() const;

	status_t RemoveName(const char* name);
	// Removes one item, where RemoveName takes the whole field; leaving out the index means item
	// 0.
	status_t RemoveData(const char* name, int32 index = 0);
	status_t MakeEmpty();

	// Flattening. Writes the BeOS R5 little-endian format.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	// Reads R5 (either byte order) and Haiku's format. Never reads more than `size` bytes.
	status_t Unflatten(const char* flatBuffer, ssize_t size);
	// The BeOS form: trusts the size recorded in the buffer's header.
	status_t Unflatten(const char* flatBuffer);
	status_t Unflatten(BDataIO* stream);

	// Adding
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddString(const char* name, const char* string);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddRect(const char* name, BRect rect);
	status_t AddMessage(const char* name, const BMessage* message);
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);

	// Finding. Pointers handed out (FindString, FindData) stay valid until that field changes.
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	// Fills an object that the caller supplies, unlike FindString and FindData, which hand out
	// pointers into the field's storage.
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;

	// Replacing
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	// There is no form without an index here, so a caller replacing the first item passes 0.
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);

	// Testing
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	bool HasData(const char* name, type_code type, int32 index = 0) const;

private:
	// One name, one type. Fixed-size items lie back to back in `data`; variable-size items too,
	// each starting at its entry of `offsets`.
	struct Field {
		std::string name;
		type_code type;
		bool fixedSize;
		// Has meaning for fixed-size fields: with an itemSize of 4, item 2 starts at byte 8 of
		// `data`.
		size_t itemSize;
		std::vector<char> data;
		// Holds starts but no lengths, so an item ends where the next begins and the last ends at
		// data.size(). Items of 3 and 4 bytes give offsets 0 and 3 with 7 bytes of data. Any
		// change to an item's length must shift the offsets after it.
		std::vector<size_t> offsets;

		int32 Count() const;
		// The pointer leads into `data`, so growing that vector can leave it dangling.
		const char* ItemAt(int32 index, ssize_t* size) const;
	};

	// Returns a writable Field even from a const method, as a const unique_ptr does not make its
	// target const. The compiler therefore won't stop a const caller from changing the field.
	Field* _FindField(const char* name, type_code type, status_t* result) const;

	// Fields are allocated one by one, so a Field pointer survives when this vector grows or
	// reorders; it dies with the removal of its own field.
	std::vector<std::unique_ptr<Field>> fFields;
};

#endif
