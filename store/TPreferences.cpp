#include "TPreferences.h"

#include "SettingsFile.h"

#include <File.h>
#include <FindDirectory.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <system_error>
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
std::atomic<TPreferences::SaveFailedFunc> sSaveFailed{nullptr};

// Sets one single-valued key of `to` to its value in `from`, where `from` holds it with the key's
// own type.
void
copy_key(const BMessage& from, BMessage* to, const KeyDefault& key)
{
	type_code type;
	if (from.GetInfo(key.name, &type) != B_OK || type != key.type)
		return;
	switch (key.type) {
		case B_BOOL_TYPE:
		{
			bool value;
			if (from.FindBool(key.name, &value) == B_OK && to->ReplaceBool(key.name, 0, value) != B_OK)
				to->AddBool(key.name, value);
			break;
		}
		case B_INT8_TYPE:
		{
			int8 value;
			if (from.FindInt8(key.name, &value) == B_OK && to->ReplaceInt8(key.name, 0, value) != B_OK)
				to->AddInt8(key.name, value);
			break;
		}
		case B_INT32_TYPE:
		{
			int32 value;
			if (from.FindInt32(key.name, &value) == B_OK
				&& to->ReplaceInt32(key.name, 0, value) != B_OK)
				to->AddInt32(key.name, value);
			break;
		}
		case B_STRING_TYPE:
		{
			const char* value;
			if (from.FindString(key.name, &value) == B_OK
				&& to->ReplaceString(key.name, 0, value) != B_OK)
				to->AddString(key.name, value);
			break;
		}
	}
}

}	// namespace


TPreferences::TPreferences(const char* filename)
	:
	BMessage(kPreferencesWhat),
	status(B_NO_INIT),
	fChangeSerial(0),
	fNextSerial(0),
	fTrackChanges(true),
	fSavesAsked(0),
	fSavesDone(0),
	fSaverStopping(false),
	fClosed(false)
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
	if (!fClosed)
		Close();
}


status_t
TPreferences::InitCheck() const
{
	return status;
}


bool
TPreferences::Save()
{
	std::lock_guard<std::mutex> saving(fSaveLock);
	if (path.InitCheck() != B_OK)
		return false;

	// Under the lock other runs' saves take too, from reading the file to replacing it.
	SettingsFileLock fileLock(path.Path());
	BMessage onDisk;
	bool haveDisk = false;
	{
		BFile file(path.Path(), B_READ_ONLY);
		haveDisk = file.InitCheck() == B_OK && onDisk.Unflatten(&file) == B_OK;
	}

	std::vector<char> flat;
	std::vector<std::pair<uint32, std::string>> names;
	std::map<std::string, uint32> changes;
	{
		std::lock_guard<std::recursive_mutex> lock(fLock);
		if (!_ComposeLocked(haveDisk ? &onDisk : nullptr, &flat, &names, &changes))
			return false;
	}

	int error = 0;
	if (!write_settings_file(path.Path(), flat.data(), flat.size(), &error)) {
		_ReportFailure(error);
		return false;
	}

	std::lock_guard<std::recursive_mutex> lock(fLock);
	// Changes now in the file are no longer this run's last word: a later change by another run
	// wins over them, unless this run changes them again.
	for (const auto& [key, serial] : changes) {
		auto changed = fChanged.find(key);
		if (changed != fChanged.end() && changed->second == serial)
			fChanged.erase(changed);
	}
	for (OwnEntry& entry : fOwnEntries) {
		for (const auto& [serial, name] : names) {
			if (serial == entry.serial) {
				entry.written = true;
				entry.writtenName = name;
			}
		}
	}
	return true;
}


// The content to write: this run's store, with what other runs saved since merged in.
bool
TPreferences::_ComposeLocked(const BMessage* onDisk, std::vector<char>* flat,
	std::vector<std::pair<uint32, std::string>>* names, std::map<std::string, uint32>* changes)
{
	*changes = fChanged;
	if (onDisk != nullptr)
		_MergeTableLocked(*onDisk);
	BMessage content(*static_cast<const BMessage*>(this));
	// An entry still waiting for its name goes without one: the name it holds in memory is the
	// one of the entry it took the place of.
	for (const OwnEntry& entry : fOwnEntries) {
		std::string name = entry.named ? entry.name : std::string();
		if (!entry.named)
			content.ReplaceString(kPrefName, entry.index, name.c_str());
		names->emplace_back(entry.serial, name);
	}
	// An option this run never changed takes the value the file has now: the last change wins.
	if (onDisk != nullptr) {
		for (const KeyDefault& key : kDefaults) {
			if (fChanged.count(key.name) == 0)
				copy_key(*onDisk, &content, key);
		}
	}

	ssize_t size = content.FlattenedSize();
	if (size <= 0)
		return false;
	flat->resize(size);
	return content.Flatten(flat->data(), size) == B_OK;
}


// The table becomes the file's, with this run's entries ranked into it: new ones as the ranking
// places them, ones already written found again (renamed when their name came later). An entry
// the others pushed out stays out.
void
TPreferences::_MergeTableLocked(const BMessage& onDisk)
{
	// A table this run set whole wins as it stands.
	if (fChanged.count(kPrefScore) != 0 || fChanged.count(kPrefName) != 0)
		return;

	std::vector<TableRow> rows;
	for (int32 i = 0; i < kScoreCount; i++) {
		TableRow row = {0, kDefaultName, -1};
		onDisk.FindInt32(kPrefScore, i, &row.score);
		const char* name;
		if (onDisk.FindString(kPrefName, i, &name) == B_OK)
			row.name = name;
		rows.push_back(row);
	}

	std::vector<int32> order(fOwnEntries.size());
	std::iota(order.begin(), order.end(), 0);
	std::stable_sort(order.begin(), order.end(), [this](int32 a, int32 b) {
		return fOwnEntries[a].index < fOwnEntries[b].index;
	});
	for (int32 own : order) {
		const OwnEntry& entry = fOwnEntries[own];
		if (entry.written) {
			for (TableRow& row : rows) {
				if (row.own < 0 && row.score == entry.score && row.name == entry.writtenName) {
					row.name = entry.name;
					row.own = own;
					break;
				}
			}
			continue;
		}
		// Below every entry it does not beat, as the ranking puts it.
		size_t at = rows.size();
		while (at > 0 && rows[at - 1].score < entry.score)
			at--;
		rows.insert(rows.begin() + at, TableRow{entry.score, entry.name, own});
	}
	rows.resize(kScoreCount);

	_RepairScoresLocked();
	std::vector<OwnEntry> kept;
	for (int32 i = 0; i < kScoreCount; i++) {
		BMessage::ReplaceInt32(kPrefScore, i, rows[i].score);
		BMessage::ReplaceString(kPrefName, i, rows[i].name.c_str());
		if (rows[i].own >= 0) {
			kept.push_back(fOwnEntries[rows[i].own]);
			kept.back().index = i;
		}
	}
	fOwnEntries = std::move(kept);
}


void
TPreferences::_ReportFailure(int error)
{
	if (!fReported.insert(error).second)
		return;
	std::string reason = std::error_code(error, std::generic_category()).message();
	std::fprintf(stderr, "%s: could not save the settings to %s: %s\n",
		program_invocation_short_name, path.Path(), reason.c_str());
	SaveFailedFunc hook = sSaveFailed.load();
	if (hook != nullptr)
		hook(path.Path(), reason.c_str());
}


void
TPreferences::SaveSoon()
{
	std::lock_guard<std::mutex> lock(fSaverLock);
	if (fSaverStopping)
		return;
	fSavesAsked++;
	if (!fSaver.joinable())
		fSaver = std::thread(&TPreferences::_RunSaver, this);
	fSaverWake.notify_all();
}


void
TPreferences::WaitForSaves()
{
	std::unique_lock<std::mutex> lock(fSaverLock);
	int asked = fSavesAsked;
	fSaverWake.wait(lock, [&] { return fSavesDone >= asked; });
}


void
TPreferences::_RunSaver()
{
	std::unique_lock<std::mutex> lock(fSaverLock);
	for (;;) {
		fSaverWake.wait(lock, [this] { return fSaverStopping || fSavesDone < fSavesAsked; });
		if (fSavesDone >= fSavesAsked)
			return;
		// Every request made so far is served by this one save.
		int asked = fSavesAsked;
		lock.unlock();
		Save();
		lock.lock();
		fSavesDone = asked;
		fSaverWake.notify_all();
	}
}


bool
TPreferences::Close()
{
	{
		std::lock_guard<std::mutex> lock(fSaverLock);
		fSaverStopping = true;
		fSaverWake.notify_all();
	}
	if (fSaver.joinable())
		fSaver.join();
	fClosed = true;
	return Save();
}


void
TPreferences::ApplyDefaults()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	// Defaults are no change of this run's: a file another run saves meanwhile keeps its values.
	fTrackChanges = false;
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
	fTrackChanges = true;
}


//	#pragma mark - Setters


#define DEFINE_SETTER(NAME, TYPE) \
status_t \
TPreferences::Set##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	_MarkChangedLocked(name); \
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
	for (OwnEntry& entry : fOwnEntries) {
		if (entry.index == index) {
			entry.name = name;
			entry.named = true;
		}
	}
}


void
TPreferences::_MarkChangedLocked(const char* name)
{
	if (fTrackChanges && name != nullptr)
		fChanged[name] = ++fChangeSerial;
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

		for (OwnEntry& entry : fOwnEntries)
			entry.index += entry.index >= position ? 1 : 0;
		std::erase_if(fOwnEntries, [](const OwnEntry& entry) {
			return entry.index >= kScoreCount;
		});
		const char* name = kDefaultName;
		BMessage::FindString(kPrefName, position, &name);
		fOwnEntries.push_back(OwnEntry{fNextSerial++, s, name != nullptr ? name : kDefaultName,
			position, false, false, std::string()});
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


void
TPreferences::SetSaveFailedHook(SaveFailedFunc hook)
{
	sSaveFailed = hook;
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
	_MarkChangedLocked(name); \
	return BMessage::Replace##NAME(name, value); \
} \
\
status_t \
TPreferences::Replace##NAME(const char* name, int32 index, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	_MarkChangedLocked(name); \
	return BMessage::Replace##NAME(name, index, value); \
} \
\
status_t \
TPreferences::Add##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	_MarkChangedLocked(name); \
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
