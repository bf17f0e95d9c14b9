// The settings store: every value that outlives a run, kept in one message and saved whole to the
// settings file.
#ifndef T_PREFERENCES_H
#define T_PREFERENCES_H

#include "ScoreTable.h"
#include "SettingsKeys.h"

#include <Message.h>
#include <Path.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TWindow;

// The message is a private base: every operation on the store goes through its lock, so there is
// no way to reach the message's own, unlocked methods.
class TPreferences : private BMessage {
public:
	// Opens the high-score window for the entry `entry`, at `index` in the table when it opens; the
	// application registers it.
	typedef void (*NamePromptFunc)(TPreferences* prefs, TWindow* window, int index, uint32 entry);
	// Told of a failed save, once for each cause in a run, on the thread that saved: the file's
	// path and the system's reason. The store has already said so on stderr.
	typedef void (*SaveFailedFunc)(const char* path, const char* reason);

	// `filename` is the leaf, in the common settings folder.
	explicit TPreferences(const char* filename);
	~TPreferences();	// saves, unless Close() did

	status_t InitCheck() const;
	// Writes the whole store. The old file is replaced only once the new one is complete on disk;
	// a failure leaves it as it was. A link is saved through, and the file keeps its permissions.
	// What other runs wrote since is kept: the file's content is the base, this run's changes go
	// on top (a key only when its value changed; the six bindings, when one changed, all six as
	// one set), and its high-score entries join the file's
	// table (the ten best, none twice). A field the file lacks is added only when a change needs
	// it. The settings folder's lock is
	// waited for a while (LockPatience); past it the save is asked of the saver again. A failure
	// is told once per cause (stderr and the hook); the result says whether it held.
	bool Save();
	// A save for the end of the run: a lock that stays taken past the wait is a failure, told.
	// From its call, every save waits for the lock only until the same end (LockPatience), so
	// that the end of a run never waits longer, whatever save was already waiting.
	bool SaveLast();
	// Saves on the store's saver thread, so that the caller (a window) never waits for the disk.
	// Requests made while a save runs are served by one more save.
	void SaveSoon();
	// Returns once the saves asked for so far have run.
	void WaitForSaves();
	// The end of the run: the saver stops, the last save runs (SaveLast); whether it held. All of
	// it within one LockPatience, however long the saver had waited already.
	bool Close();
	// How long a save waits for another run's lock on the settings folder.
	void SetLockPatience(std::chrono::milliseconds patience);
	static constexpr std::chrono::milliseconds kLockPatience{3000};
	// The defaults of a fresh store; for when InitCheck() is not B_OK.
	void ApplyDefaults();

	// Replace-or-add at index 0. A value equal to the one held is no change of this run's: a save
	// keeps what another run saved under that key.
	status_t SetBool(const char* name, bool value);
	status_t SetInt8(const char* name, int8 value);
	status_t SetInt16(const char* name, int16 value);
	status_t SetInt32(const char* name, int32 value);
	status_t SetInt64(const char* name, int64 value);
	status_t SetFloat(const char* name, float value);
	status_t SetDouble(const char* name, double value);
	status_t SetString(const char* name, const char* value);
	status_t SetPoint(const char* name, BPoint value);
	status_t SetRect(const char* name, BRect value);

	// The six key bindings in the order the key window saves them.
	static constexpr int32 kBindingCount = 6;
	typedef int8 KeyBindings[kBindingCount];
	static const char* const kBindingKeys[kBindingCount];
	// The key window's six keys, which the player changed from the ones it showed: they are one
	// set of distinct keys, so all six become this run's change and a save writes them whole,
	// over another run's set, never beside one of its keys.
	void SetKeyBindings(const KeyBindings keys);

	// The stored value, or the key's default when the store lacks it or holds another type.
	bool GetBool(const char* name) const;
	int8 GetInt8(const char* name) const;
	int32 GetInt32(const char* name) const;

	// The high-score table; missing entries read as 0 and "--".
	int32 ScoreAt(int32 index) const;
	std::string NameAt(int32 index) const;
	// Names the entry at `index` now: this run's entry there, wherever it goes after.
	void SetNameAt(int32 index, const char* name);
	// Names this run's entry `entry` wherever saves have moved it; nothing when it has left the
	// ten (its name then goes on no other entry).
	void SetEntryName(uint32 entry, const char* name);
	// Where this run's entry stands now; -1 once it has left the ten.
	int32 EntryRow(uint32 entry) const;
	// This run's entry at `index`; 0 when the entry there is not one of this run's.
	uint32 EntryAt(int32 index) const;

	// Ranks a finished game's score; true when it entered the table (the name prompt was opened).
	bool InsertNewScore(TWindow* window, long score);
	// Opens the name entry for the entry at `index`.
	void PromptPlayerName(TWindow* window, int index);
	static void SetNamePrompt(NamePromptFunc prompt);
	static void SetSaveFailedHook(SaveFailedFunc hook);

	// The store is shared by several windows' threads: these take its lock.
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	// The text stays valid until that entry is next changed.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t AddInt32(const char* name, int32 value);
	status_t AddString(const char* name, const char* string);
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

	// A copy of the whole store, taken under the lock; for looking at what it holds.
	BMessage Snapshot() const;

	// The file the store is saved to (uninitialised when the settings folder was not found).
	const BPath& Path() const { return path; }

	static const int32 kScoreCount = kScoreTableSize;

private:
	TPreferences(const TPreferences&) = delete;
	TPreferences& operator=(const TPreferences&) = delete;

	// What a save wrote of one of this run's entries.
	struct WrittenEntry {
		uint32 id;
		std::string name;
		int32 ordinal;
	};
	enum SaveOutcome { kSaved, kLockBusy, kFailed };

	SaveOutcome _Save(bool last);
	bool _SaveLastBy(std::chrono::steady_clock::time_point end);
	void _EndBy(std::chrono::steady_clock::time_point end);
	std::chrono::milliseconds _PatienceNow() const;
	void _MarkChangedLocked(const char* name);
	bool _ComposeLocked(const BMessage* onDisk, std::vector<char>* flat,
		std::vector<WrittenEntry>* written);
	void _MergeTableLocked(const BMessage* onDisk, BMessage* content,
		std::vector<WrittenEntry>* written);
	void _ShowTableLocked(const ScoreRows& rows);
	void _ReportFailure(int error);
	void _RunSaver();

	BPath path;
	status_t status;
	mutable std::recursive_mutex fLock;
	std::mutex fSaveLock;	// one save at a time, so the newest content lands last
	// Under fLock: what this run changed and has not saved yet (each key with the serial of its
	// last change), for merging with what other runs saved.
	std::map<std::string, uint32> fChanged;
	uint32 fChangeSerial;
	std::vector<RunEntry> fOwnEntries;
	uint32 fNextEntry;
	bool fTrackChanges;
	std::atomic<std::chrono::milliseconds> fLockPatience;
	// The end of the run, once it has begun: no lock is waited for past it.
	std::atomic<std::chrono::steady_clock::duration> fEnd;
	// Under fReportLock: the causes already told.
	std::mutex fReportLock;
	std::set<int> fReported;

	std::mutex fSaverLock;
	std::condition_variable fSaverWake;
	std::thread fSaver;
	int fSavesAsked;	// under fSaverLock
	int fSavesDone;
	bool fSaverStopping;
	bool fClosed;
};

#endif
