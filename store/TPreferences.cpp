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

const char* const kDefaultName = kNoScoreName;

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

// Sets the field `name` of `to` to the one of `from`: in place when it is one value of the same
// type, otherwise stored anew (at the end).
void
copy_field(const BMessage& from, BMessage* to, const char* name)
{
	type_code type;
	int32 count = 0;
	bool fixedSize = false;
	if (from.GetInfo(name, &type, &count) != B_OK || from.GetInfo(name, &type, &fixedSize) != B_OK)
		return;
	type_code theirs;
	int32 theirCount = 0;
	if (count == 1 && to->GetInfo(name, &theirs, &theirCount) == B_OK && theirs == type
		&& theirCount == 1) {
		const void* data;
		ssize_t size;
		if (from.FindData(name, type, 0, &data, &size) == B_OK
			&& to->ReplaceData(name, type, 0, data, size) == B_OK)
			return;
	}
	to->RemoveName(name);
	for (int32 i = 0; i < count; i++) {
		const void* data;
		ssize_t size;
		if (from.FindData(name, type, i, &data, &size) == B_OK)
			to->AddData(name, type, data, size, fixedSize);
	}
}


// A key of ours held under another type (a file written elsewhere) can be neither read nor set:
// the message refuses a second type under one name, so every later change of it, new key bindings
// included, would be lost without a word. Such a key goes; readers then use its default and the
// next setter stores it with its own type.
void
remove_mistyped_keys(BMessage* message)
{
	for (const KeyDefault& key : kDefaults) {
		type_code type;
		if (message->GetInfo(key.name, &type) == B_OK && type != key.type)
			message->RemoveName(key.name);
	}
}

bool
is_binding(const char* name)
{
	for (const char* key : TPreferences::kBindingKeys) {
		if (strcmp(key, name) == 0)
			return true;
	}
	return false;
}

}	// namespace


const char* const TPreferences::kBindingKeys[kBindingCount] = {kPrefLeft, kPrefRight, kPrefDrop,
	kPrefFast, kPrefCcw, kPrefCw};


TPreferences::TPreferences(const char* filename)
	:
	BMessage(kPreferencesWhat),
	status(B_NO_INIT),
	fChangeSerial(0),
	fNextEntry(1),
	fTrackChanges(true),
	fLockPatience(kLockPatience),
	fEnd(std::chrono::steady_clock::duration::max()),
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
	remove_mistyped_keys(static_cast<BMessage*>(this));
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
	return _Save(false) == kSaved;
}


bool
TPreferences::SaveLast()
{
	return _SaveLastBy(std::chrono::steady_clock::now() + fLockPatience.load());
}


bool
TPreferences::_SaveLastBy(std::chrono::steady_clock::time_point end)
{
	_EndBy(end);
	// Another save of this run still waiting for the folder at the end is a lock kept taken.
	// Tried now and then, as the folder's lock is.
	std::unique_lock<std::mutex> saving(fSaveLock, std::defer_lock);
	auto pause = std::chrono::microseconds(500);
	while (!saving.try_lock()) {
		const auto now = std::chrono::steady_clock::now();
		if (now >= end) {
			_ReportFailure(EWOULDBLOCK);
			return false;
		}
		std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause,
			end - now));
		pause = std::min<std::chrono::microseconds>(pause * 3 / 2, std::chrono::milliseconds(20));
	}
	return _Save(true) == kSaved;
}


// From now on no save waits for the folder's lock past `end`.
void
TPreferences::_EndBy(std::chrono::steady_clock::time_point end)
{
	std::chrono::steady_clock::duration held = fEnd.load();
	while (end.time_since_epoch() < held
		&& !fEnd.compare_exchange_weak(held, end.time_since_epoch())) {
	}
}


// The wait for the folder's lock: the patience, or what is left of it once the end has begun.
std::chrono::milliseconds
TPreferences::_PatienceNow() const
{
	const std::chrono::steady_clock::duration end = fEnd.load();
	const std::chrono::milliseconds patience = fLockPatience.load();
	if (end == std::chrono::steady_clock::duration::max())
		return patience;
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		end - std::chrono::steady_clock::now().time_since_epoch());
	return std::clamp(left, std::chrono::milliseconds(0), patience);
}


// Under fSaveLock.
TPreferences::SaveOutcome
TPreferences::_Save(bool last)
{
	if (path.InitCheck() != B_OK)
		return kFailed;

	// Under the lock other runs' saves take too, from reading the file to replacing it.
	SettingsFileLock fileLock(path.Path(), _PatienceNow());
	if (fileLock.Busy()) {
		if (last) {
			_ReportFailure(EWOULDBLOCK);
			return kFailed;
		}
		// Another run holds the folder (stopped, perhaps): the saver tries again.
		SaveSoon();
		return kLockBusy;
	}
	BMessage onDisk;
	bool haveDisk = false;
	{
		BFile file(path.Path(), B_READ_ONLY);
		haveDisk = file.InitCheck() == B_OK && onDisk.Unflatten(&file) == B_OK;
	}

	std::vector<char> flat;
	std::vector<WrittenEntry> written;
	std::map<std::string, uint32> changes;
	{
		std::lock_guard<std::recursive_mutex> lock(fLock);
		changes = fChanged;
		if (!_ComposeLocked(haveDisk ? &onDisk : nullptr, &flat, &written))
			return kFailed;
	}

	int error = 0;
	if (!write_settings_file(path.Path(), flat.data(), flat.size(), &error)) {
		_ReportFailure(error);
		return kFailed;
	}

	std::lock_guard<std::recursive_mutex> lock(fLock);
	// Changes now in the file are no longer this run's last word: a later change by another run
	// wins over them, unless this run changes them again.
	for (const auto& [key, serial] : changes) {
		auto changed = fChanged.find(key);
		if (changed != fChanged.end() && changed->second == serial)
			fChanged.erase(changed);
	}
	for (RunEntry& entry : fOwnEntries) {
		for (const WrittenEntry& saved : written) {
			if (saved.id == entry.id) {
				entry.written = true;
				entry.writtenName = saved.name;
				entry.writtenOrdinal = saved.ordinal;
			}
		}
	}
	return kSaved;
}


// The content to write: the file as another run may have left it, with this run's changes on
// top; without a file, this run's store whole.
bool
TPreferences::_ComposeLocked(const BMessage* onDisk, std::vector<char>* flat,
	std::vector<WrittenEntry>* written)
{
	BMessage content;
	if (onDisk == nullptr) {
		content = *static_cast<const BMessage*>(this);
	} else {
		content = *onDisk;
		content.what = kPreferencesWhat;
		// As the loader does: a key of ours under another type cannot be kept beside ours.
		remove_mistyped_keys(&content);
		// The bindings are one set of distinct keys: a change of any of them writes all six as
		// this run has them, so that no key of another run's set stays beside them on a second
		// action.
		bool bindingsChanged = false;
		for (const char* key : kBindingKeys)
			bindingsChanged = bindingsChanged || fChanged.count(key) != 0;
		// In the store's order, so that a key the file lacks comes where the store has it.
		char* name = nullptr;
		type_code type;
		for (int32 i = 0;
			BMessage::GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
			bool changed = fChanged.count(name) != 0 || (bindingsChanged && is_binding(name));
			if (changed && strcmp(name, kPrefScore) != 0 && strcmp(name, kPrefName) != 0)
				copy_field(*this, &content, name);
		}
		// A binding this store lacks reads as its default: where the file holds one, it becomes
		// that.
		for (const char* key : kBindingKeys) {
			if (bindingsChanged && BMessage::GetInfo(key, &type) != B_OK
				&& content.GetInfo(key, &type) == B_OK) {
				BMessage value;
				value.AddInt8(key, (int8)default_for(key));
				copy_field(value, &content, key);
			}
		}
	}
	_MergeTableLocked(onDisk, &content, written);

	ssize_t size = content.FlattenedSize();
	if (size <= 0)
		return false;
	flat->resize(size);
	return content.Flatten(flat->data(), size) == B_OK;
}


void
TPreferences::SetKeyBindings(const KeyBindings keys)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (int32 i = 0; i < kBindingCount; i++) {
		const char* key = kBindingKeys[i];
		if (BMessage::ReplaceInt8(key, 0, keys[i]) != B_OK)
			BMessage::AddInt8(key, keys[i]);
		_MarkChangedLocked(key);
	}
}


// The table goes into the content when the file has one, when this run has entries in it, or when
// this run set it whole; the store's table then becomes the one written, and this run's entries
// move with it.
void
TPreferences::_MergeTableLocked(const BMessage* onDisk, BMessage* content,
	std::vector<WrittenEntry>* written)
{
	bool setWhole = fChanged.count(kPrefScore) != 0 || fChanged.count(kPrefName) != 0;
	bool wanted = onDisk == nullptr ? has_score_table(*this)
		: has_score_table(*onDisk) || !fOwnEntries.empty() || setWhole;
	if (!wanted)
		return;

	repair_score_table(this);
	ScoreRows disk;
	if (onDisk != nullptr && !setWhole)
		disk = read_score_table(*onDisk);
	MergedScores merged = merge_score_tables(onDisk != nullptr && !setWhole ? &disk : nullptr,
		read_score_table(*this), fOwnEntries);
	write_score_table(content, merged.rows);
	fOwnEntries = std::move(merged.entries);
	_ShowTableLocked(merged.rows);
	for (const RunEntry& entry : fOwnEntries) {
		written->push_back(WrittenEntry{entry.id, merged.rows[entry.row].name,
			score_ordinal(merged.rows, entry.row)});
	}
}


// The store's table becomes `rows`, where this run's entries still waiting for a name keep the
// name the table showed there.
void
TPreferences::_ShowTableLocked(const ScoreRows& rows)
{
	ScoreRows shown = rows;
	for (const RunEntry& entry : fOwnEntries) {
		if (!entry.named)
			shown[entry.row].name = entry.name;
	}
	write_score_table(this, shown);
}


void
TPreferences::_ReportFailure(int error)
{
	{
		std::lock_guard<std::mutex> lock(fReportLock);
		if (!fReported.insert(error).second)
			return;
	}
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
		// The end of the run makes the last save itself.
		if (fSaverStopping)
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
	const auto end = std::chrono::steady_clock::now() + fLockPatience.load();
	{
		std::lock_guard<std::mutex> lock(fSaverLock);
		fSaverStopping = true;
		fSaverWake.notify_all();
	}
	// A save the saver starts meanwhile waits for the folder only until the end too.
	_EndBy(end);
	if (fSaver.joinable())
		fSaver.join();
	fClosed = true;
	return _SaveLastBy(end);
}


void
TPreferences::SetLockPatience(std::chrono::milliseconds patience)
{
	fLockPatience = patience;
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


// Whether a value held is the one a setter is given.
static bool
same_value(bool held, bool value) { return held == value; }
static bool
same_value(int8 held, int8 value) { return held == value; }
static bool
same_value(int16 held, int16 value) { return held == value; }
static bool
same_value(int32 held, int32 value) { return held == value; }
static bool
same_value(int64 held, int64 value) { return held == value; }
static bool
same_value(float held, float value) { return held == value; }
static bool
same_value(double held, double value) { return held == value; }
static bool
same_value(const char* held, const char* value)
{
	return held != nullptr && value != nullptr && strcmp(held, value) == 0;
}
static bool
same_value(BPoint held, BPoint value) { return held == value; }
static bool
same_value(BRect held, BRect value) { return held == value; }


#define DEFINE_SETTER(NAME, TYPE) \
status_t \
TPreferences::Set##NAME(const char* name, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	TYPE held; \
	if (BMessage::Find##NAME(name, 0, &held) == B_OK) { \
		if (same_value(held, value)) \
			return B_OK; \
		_MarkChangedLocked(name); \
		return BMessage::Replace##NAME(name, 0, value); \
	} \
	_MarkChangedLocked(name); \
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
	uint32 entry = EntryAt(index);
	if (entry != 0) {
		SetEntryName(entry, name);
		return;
	}
	repair_score_table(this);
	BMessage::ReplaceString(kPrefName, index, name);
}


void
TPreferences::SetEntryName(uint32 entry, const char* name)
{
	if (name == nullptr)
		return;
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (RunEntry& own : fOwnEntries) {
		if (own.id != entry)
			continue;
		own.name = name;
		own.named = true;
		repair_score_table(this);
		BMessage::ReplaceString(kPrefName, own.row, name);
		return;
	}
}


int32
TPreferences::EntryRow(uint32 entry) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (const RunEntry& own : fOwnEntries) {
		if (own.id == entry)
			return own.row;
	}
	return -1;
}


uint32
TPreferences::EntryAt(int32 index) const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (const RunEntry& own : fOwnEntries) {
		if (own.row == index)
			return own.id;
	}
	return 0;
}


void
TPreferences::_MarkChangedLocked(const char* name)
{
	if (fTrackChanges && name != nullptr)
		fChanged[name] = ++fChangeSerial;
}


bool
TPreferences::InsertNewScore(TWindow* window, long score)
{
	int32 s = (int32)score;
	int32 position;
	uint32 entry;
	{
		std::lock_guard<std::recursive_mutex> lock(fLock);
		repair_score_table(this);
		ScoreRows rows = read_score_table(*this);
		position = rank_score(rows, s);
		if (position >= kScoreCount)
			return false;

		// The entries below move down one; the new one keeps, until it is named, the name of the
		// entry that stood there.
		std::string placeholder = rows[position].name;
		rows.insert(rows.begin() + position, ScoreRow{s, placeholder});
		rows.resize(kScoreCount);
		write_score_table(this, rows);

		for (RunEntry& own : fOwnEntries)
			own.row += own.row >= position ? 1 : 0;
		std::erase_if(fOwnEntries, [](const RunEntry& own) { return own.row >= kScoreCount; });
		entry = fNextEntry++;
		fOwnEntries.push_back(RunEntry{entry, s, placeholder, false, position, false,
			std::string(), 0});
	}
	// Without the lock: the prompt's window reads the store from its own thread.
	NamePromptFunc prompt = sNamePrompt.load();
	if (prompt != nullptr)
		prompt(this, window, position, entry);
	return true;
}


void
TPreferences::PromptPlayerName(TWindow* window, int index)
{
	NamePromptFunc prompt = sNamePrompt.load();
	if (prompt != nullptr)
		prompt(this, window, index, EntryAt(index));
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
	return Replace##NAME(name, 0, value); \
} \
\
status_t \
TPreferences::Replace##NAME(const char* name, int32 index, TYPE value) \
{ \
	std::lock_guard<std::recursive_mutex> lock(fLock); \
	TYPE held; \
	if (BMessage::Find##NAME(name, index, &held) == B_OK && same_value(held, value)) \
		return B_OK; \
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
