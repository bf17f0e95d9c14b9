#include "TPreferences.h"

#include "SettingsFile.h"

#include <File.h>
#include <FindDirectory.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

const char* const kDefaultName = "--";

struct KeyDefault {
	const char* name;
	type_code type;
	int32 value;
	const char* text;	// the value of a B_STRING_TYPE key
};

// The defaults of the single-valued keys, in the order a fresh store creates them.
const KeyDefault kDefaults[] = {
	{kPrefNumberOfScores, B_INT32_TYPE, TPreferences::kScoreCount, nullptr},
	{kPrefLeft, B_INT8_TYPE, 'J', nullptr},
	{kPrefRight, B_INT8_TYPE, 'L', nullptr},
	{kPrefFast, B_INT8_TYPE, 'K', nullptr},
	{kPrefDrop, B_INT8_TYPE, ' ', nullptr},
	{kPrefCcw, B_INT8_TYPE, 'U', nullptr},
	{kPrefCw, B_INT8_TYPE, 'O', nullptr},
	{kPrefShowNext, B_BOOL_TYPE, true, nullptr},
	{kPrefSoundsOn, B_BOOL_TYPE, true, nullptr},
	{kPrefStartLevel, B_INT32_TYPE, 1, nullptr},
	{kPrefRowsOfDebris, B_INT32_TYPE, 0, nullptr},
	{kPrefVersion, B_STRING_TYPE, 0, "2.0"},
};

int32
default_for(const char* name)
{
	if (name == nullptr)
		return 0;
	for (const KeyDefault& key : kDefaults) {
		if (strcmp(key.name, name) == 0)
			return key.value;
	}
	return 0;
}

std::atomic<TPreferences::NamePromptFunc> sNamePrompt{nullptr};

}	// namespace


TPreferences::TPreferences(const char* filename)
	:
	BMessage(kPreferencesWhat),
	status(B_NO_INIT)
{
	status = find_directory(B_COMMON_SETTINGS_DIRECTORY, &path);
	if (status != B_OK)
		return;
	if (filename == nullptr || filename[0] == '\0' || strchr(filename, '/') != nullptr) {
		path.Unset();
		status = B_BAD_VALUE;
		return;
	}
	path.Append(filename);

	BFile file(path.Path(), B_READ_ONLY);
	status = file.InitCheck();
	if (status != B_OK)
		return;
	status = Unflatten(&file);
	if (status != B_OK) {
		// A file that failed part-way must not leave fields behind: the defaults are added, not
		// set, on top of what the store holds.
		MakeEmpty();
		what = kPreferencesWhat;
		return;
	}
	// A key of ours held under another type (a file written elsewhere) can be neither read nor
	// set: the message refuses a second type under one name, so every later change of it, new key
	// bindings included, would be lost without a word. Such a key goes; readers then use its
	// default and the next setter stores it with its own type.
	for (const KeyDefault& key : kDefaults) {
		type_code type;
		if (BMessage::GetInfo(key.name, &type) == B_OK && type != key.type)
			BMessage::RemoveName(key.name);
	}
}


TPreferences::~TPreferences()
{
	Save();
}


status_t
TPreferences::InitCheck() const
{
	return status;
}


void
TPreferences::Save()
{
	std::lock_guard<std::mutex> saving(fSaveLock);
	if (path.InitCheck() != B_OK)
		return;

	std::vector<char> flat;
	{
		std::lock_guard<std::recursive_mutex> lock(fLock);
		ssize_t size = FlattenedSize();
		if (size <= 0)
			return;
		flat.resize(size);
		if (Flatten(flat.data(), size) != B_OK)
			return;
	}

	write_settings_file(path.Path(), flat.data(), flat.size());
}


void
TPreferences::ApplyDefaults()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (int32 i = 0; i < kScoreCount; i++) {
		BMessage::AddInt32(kPrefScore, 0);
		BMessage::AddString(kPrefName, kDefaultName);
	}
	for (const KeyDefault& key : kDefaults) {
		switch (key.type) {
			case B_BOOL_TYPE:
				SetBool(key.name, key.value != 0);
				break;
			case B_INT8_TYPE:
				SetInt8(key.name, (int8)key.value);
				break;
			case B_INT32_TYPE:
				SetInt32(key.name, key.value);
				break;
			case B_STRING_TYPE:
				SetString(key.name, key.text);
				break;
		}
	}
}


//	#pragma mark - Setters


#define DEFINE_SETTER(NAME, TYPE) \
status_t \
TPreferences::Set##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	if (BMessage::Has##NAME(name, 0)) \
		return BMessage::Replace##NAME(name, 0, value); \
	return BMessage::Add##NAME(name, value); \
}

DEFINE_SETTER(Bool, bool)
DEFINE_SETTER(Int8, int8)
DEFINE_SETTER(Int16, int16)
DEFINE_SETTER(Int32, int32)
DEFINE_SETTER(Int64, int64)
DEFINE_SETTER(Float, float)
DEFINE_SETTER(Double, double)
DEFINE_SETTER(String, const char*)
DEFINE_SETTER(Point, BPoint)
DEFINE_SETTER(Rect, BRect)

#undef DEFINE_SETTER


//	#pragma mark - Readers with defaults


bool
TPreferences::GetBool(const char* name) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	bool value;
	if (BMessage::FindBool(name, &value) == B_OK)
		return value;
	return default_for(name) != 0;
}


int8
TPreferences::GetInt8(const char* name) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	int8 value;
	if (BMessage::FindInt8(name, &value) == B_OK)
		return value;
	return (int8)default_for(name);
}


int32
TPreferences::GetInt32(const char* name) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	int32 value;
	if (BMessage::FindInt32(name, &value) == B_OK)
		return value;
	return default_for(name);
}


//	#pragma mark - High scores


int32
TPreferences::ScoreAt(int32 index) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	int32 value;
	if (BMessage::FindInt32(kPrefScore, index, &value) == B_OK)
		return value;
	return 0;
}


std::string
TPreferences::NameAt(int32 index) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	const char* name;
	if (BMessage::FindString(kPrefName, index, &name) == B_OK)
		return name;
	return kDefaultName;
}


void
TPreferences::SetNameAt(int32 index, const char* name)
{
	if (index < 0 || index >= kScoreCount || name == nullptr)
		return;
	std::lock_guard<std::recursive_mutex> lock(fLock);
	_RepairScoresLocked();
	BMessage::ReplaceString(kPrefName, index, name);
}


// Brings both arrays to exactly ten entries of their own type that can be replaced in place: the
// ranking and the name entry replace any entry with a value of any length.
void
TPreferences::_RepairScoresLocked()
{
	type_code type;
	bool fixedSize = false;
	// A score array of another type reads as none.
	if (BMessage::GetInfo(kPrefScore, &type, &fixedSize) == B_OK && type != B_INT32_TYPE)
		BMessage::RemoveName(kPrefScore);
	// Names of another type read as none; fixed-size names (a file written elsewhere) take only
	// names of their one length, so they are kept but stored anew.
	bool rebuildNames = false;
	if (BMessage::GetInfo(kPrefName, &type, &fixedSize) == B_OK) {
		if (type != B_STRING_TYPE)
			BMessage::RemoveName(kPrefName);
		else
			rebuildNames = fixedSize;
	}

	if (!_FillTableLocked(kPrefScore, B_INT32_TYPE)) {
		std::vector<int32> kept;
		for (int32 i = 0; i < kScoreCount; i++) {
			int32 score;
			if (BMessage::FindInt32(kPrefScore, i, &score) != B_OK)
				break;
			kept.push_back(score);
		}
		BMessage::RemoveName(kPrefScore);
		for (int32 i = 0; i < kScoreCount; i++)
			BMessage::AddInt32(kPrefScore, i < (int32)kept.size() ? kept[i] : 0);
	}
	if (rebuildNames || !_FillTableLocked(kPrefName, B_STRING_TYPE)) {
		std::vector<std::string> kept;
		for (int32 i = 0; i < kScoreCount; i++) {
			const char* name;
			if (BMessage::FindString(kPrefName, i, &name) != B_OK)
				break;
			kept.push_back(name);
		}
		BMessage::RemoveName(kPrefName);
		for (int32 i = 0; i < kScoreCount; i++)
			BMessage::AddString(kPrefName, i < (int32)kept.size() ? kept[i].c_str() : kDefaultName);
	}
}


// Pads one array of the table to ten entries in place; false when it is not ten entries long
// then, as when the field refuses the default's size or holds more (entries past the tenth are
// never shown nor ranked, and are left out when the array is stored anew).
bool
TPreferences::_FillTableLocked(const char* name, type_code type)
{
	int32 count = 0;
	type_code found;
	if (BMessage::GetInfo(name, &found, &count) != B_OK)
		count = 0;
	// Each pass adds one entry or gives up, so the loop ends whatever the field takes.
	for (; count < kScoreCount; count++) {
		status_t added = type == B_INT32_TYPE ? BMessage::AddInt32(name, 0)
			: BMessage::AddString(name, kDefaultName);
		if (added != B_OK)
			return false;
	}
	return BMessage::GetInfo(name, &found, &count) == B_OK && found == type
		&& count == kScoreCount;
}


bool
TPreferences::InsertNewScore(TWindow* window, long score)
{
	int32 s = (int32)score;
	int32 position;
	{
		std::lock_guard<std::recursive_mutex> lock(fLock);
		_RepairScoresLocked();

		// From the bottom up, to the first entry that is not beaten.
		int32 i = kScoreCount - 1;
		for (; i >= 0; i--) {
			int32 entry = 0;
			BMessage::FindInt32(kPrefScore, i, &entry);
			if (entry >= s)
				break;
		}
		position = i + 1;
		if (position >= kScoreCount)
			return false;

		for (int32 j = kScoreCount - 1; j > position; j--) {
			int32 entry = 0;
			BMessage::FindInt32(kPrefScore, j - 1, &entry);
			BMessage::ReplaceInt32(kPrefScore, j, entry);
			const char* name = kDefaultName;
			BMessage::FindString(kPrefName, j - 1, &name);
			std::string copy = name != nullptr ? name : kDefaultName;
			BMessage::ReplaceString(kPrefName, j, copy.c_str());
		}
		BMessage::ReplaceInt32(kPrefScore, position, s);
	}
	// Without the lock: the prompt's window reads the store from its own thread.
	PromptPlayerName(window, position);
	return true;
}


void
TPreferences::PromptPlayerName(TWindow* window, int index)
{
	NamePromptFunc prompt = sNamePrompt.load();
	if (prompt != nullptr)
		prompt(this, window, index);
}


void
TPreferences::SetNamePrompt(NamePromptFunc prompt)
{
	sNamePrompt = prompt;
}


//	#pragma mark - Locked message operations


#define DEFINE_LOCKED_FIND(NAME, TYPE) \
status_t \
TPreferences::Find##NAME(const char* name, TYPE* value) const \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Find##NAME(name, value); \
} \
\
status_t \
TPreferences::Find##NAME(const char* name, int32 index, TYPE* value) const \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Find##NAME(name, index, value); \
}

DEFINE_LOCKED_FIND(Bool, bool)
DEFINE_LOCKED_FIND(Int8, int8)
DEFINE_LOCKED_FIND(Int32, int32)
DEFINE_LOCKED_FIND(String, const char*)

#undef DEFINE_LOCKED_FIND


#define DEFINE_LOCKED_CHANGE(NAME, TYPE) \
status_t \
TPreferences::Replace##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Replace##NAME(name, value); \
} \
\
status_t \
TPreferences::Replace##NAME(const char* name, int32 index, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Replace##NAME(name, index, value); \
} \
\
status_t \
TPreferences::Add##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Add##NAME(name, value); \
}

DEFINE_LOCKED_CHANGE(Int32, int32)
DEFINE_LOCKED_CHANGE(String, const char*)

#undef DEFINE_LOCKED_CHANGE


BMessage
TPreferences::Snapshot() const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	return BMessage(*this);
}


#define DEFINE_HAS(NAME) \
bool \
TPreferences::Has##NAME(const char* name, int32 index) const \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	return BMessage::Has##NAME(name, index); \
}

DEFINE_HAS(Bool)
DEFINE_HAS(Int8)
DEFINE_HAS(Int16)
DEFINE_HAS(Int32)
DEFINE_HAS(Int64)
DEFINE_HAS(Float)
DEFINE_HAS(Double)
DEFINE_HAS(String)
DEFINE_HAS(Point)
DEFINE_HAS(Rect)

#undef DEFINE_HAS
