// What two or three runs on one settings file must end with, as a small model, and every
// interleaving of a few scripts of runs checked against it. The runs are stores in this process
// on one file; each does what the game does with the store: ranks a score, saves an entry before
// it is named, types a name later, changes an option, saves its key window changed or as shown,
// saves while another holds the settings folder's lock (the save waits and lands after the lock
// is let go), is killed, ends.
//
// The model knows each entry by who made it, which the file cannot tell; the store must find its
// own entries all the same. What must hold after every step:
// - every typed name is on the entry it was typed for, or on none;
// - the six bindings are one set of distinct keys, the last set saved whole;
// - an option has the value of the last change saved;
// - an entry leaves the table only when ten at least as high are in it;
// - the file is whole after every kill (loads, ten scores and ten names), and what a killed save
//   left beside it is gone after the next save.
// Where the lock is let go with several saves waiting, they land in an order the model does not
// know: it follows every order, and keeps the ones the file and the runs' tables agree with.
#include <SettingsFile.h>
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

// How long a save waits for the lock while another holds it: a save that finds it taken is
// asked of the saver again, which tries again after as long.
const std::chrono::milliseconds kPatience{1};

typedef std::array<int8, 6> Keys;	// left, right, drop, fast, ccw, cw
const Keys kDefaultKeys = {'J', 'L', ' ', 'K', 'U', 'O'};
const char* const kSix[] = {kPrefLeft, kPrefRight, kPrefDrop, kPrefFast, kPrefCcw, kPrefCw};

// A row as the file shows it.
struct Row {
	int32 score;
	std::string name;
	bool operator==(const Row&) const = default;
};
typedef std::vector<Row> Rows;

// What can be seen of the file.
struct Seen {
	Rows rows;
	int32 level;
	Keys keys;
	bool operator==(const Seen&) const = default;
};

std::string
Show(const Rows& rows)
{
	std::string text;
	for (const Row& row : rows) {
		if (row.score != 0 || row.name != kNoScoreName)
			text += std::to_string(row.score) + " \"" + row.name + "\", ";
	}
	return text;
}

std::string
Show(const Seen& seen)
{
	std::string keys;
	for (int8 key : seen.keys)
		keys += (char)key;
	return "[" + Show(seen.rows) + "] level " + std::to_string(seen.level) + " keys \"" + keys
		+ "\"";
}

// ---- The model ----

struct ModelRow {
	int32 score;
	std::string name;
	int id;	// who made it: an entry of a run (1 and up), or one the file started with (below 0)
};

struct ModelEntry {
	int run;
	int32 score;
	std::string typed;	// the player's name, once typed
	bool named = false;
	bool inFile = false;	// a save has put it into the file
	bool done = false;	// gone from the run's reach: pushed out, or left its table in memory
};

struct ModelRun {
	std::vector<ModelRow> table;	// the run's own table, as it knows it
	bool levelChanged = false;
	int32 level = 0;
	bool keysChanged = false;
	Keys window{};	// what the key window shows
	int lastEntry = 0;
	bool alive = true;
	bool waiting = false;	// a save waits for the lock
};

struct Model {
	std::vector<ModelRow> file;
	int32 level;
	Keys keys;
	std::vector<ModelRun> runs;
	std::map<int, ModelEntry> entries;
	int nextId = 1;

	// Below every entry it does not beat, as a new score ranks.
	static int Rank(const std::vector<ModelRow>& rows, int32 score)
	{
		int at = (int)rows.size();
		while (at > 0 && rows[at - 1].score < score)
			at--;
		return at;
	}

	// The run's entries (those in the file, or all) that `rows` no longer holds are out of its
	// reach.
	void Forget(int run, const std::vector<ModelRow>& rows, bool inFileOnly)
	{
		for (auto& [id, entry] : entries) {
			if (entry.run != run || entry.done || (inFileOnly && !entry.inFile))
				continue;
			bool there = std::any_of(rows.begin(), rows.end(),
				[&](const ModelRow& row) { return row.id == id; });
			if (!there)
				entry.done = true;
		}
	}

	bool Score(int run, int32 score)
	{
		ModelRun& r = runs[run];
		int at = Rank(r.table, score);
		if (at >= 10)
			return false;
		int id = nextId++;
		entries[id] = ModelEntry{run, score, std::string(), false, false, false};
		r.table.insert(r.table.begin() + at, ModelRow{score, "", id});
		r.table.resize(10);
		Forget(run, r.table, false);
		r.lastEntry = id;
		return true;
	}

	void Name(int run, const std::string& name)
	{
		auto found = entries.find(runs[run].lastEntry);
		if (found == entries.end() || found->second.done)
			return;
		found->second.typed = name;
		found->second.named = true;
	}

	// A save of the run lands: the file as it is, this run's changes on top.
	void Land(int run)
	{
		ModelRun& r = runs[run];
		r.waiting = false;
		std::vector<ModelRow> rows = file;
		// Its entries the file holds take their names; those no longer there are out of reach.
		Forget(run, rows, true);
		for (ModelRow& row : rows) {
			auto found = entries.find(row.id);
			if (found != entries.end() && found->second.run == run)
				row.name = found->second.named ? found->second.typed : "";
		}
		// The new ones rank in, in the order of the run's table.
		for (const ModelRow& mine : r.table) {
			auto found = entries.find(mine.id);
			if (found == entries.end() || found->second.run != run || found->second.inFile
				|| found->second.done)
				continue;
			ModelEntry& entry = found->second;
			int at = Rank(rows, entry.score);
			if (at >= 10) {
				entry.done = true;
				continue;
			}
			rows.insert(rows.begin() + at,
				ModelRow{entry.score, entry.named ? entry.typed : "", found->first});
			rows.resize(10);
			entry.inFile = true;
		}
		Forget(run, rows, true);
		file = rows;
		r.table = rows;
		if (r.levelChanged)
			level = r.level;
		r.levelChanged = false;
		if (r.keysChanged)
			keys = r.window;
		r.keysChanged = false;
	}

	void Kill(int run)
	{
		runs[run].alive = false;
		runs[run].waiting = false;
		for (auto& [id, entry] : entries) {
			if (entry.run == run)
				entry.done = true;
		}
	}

	Seen Expected() const
	{
		Seen seen{{}, level, keys};
		for (const ModelRow& row : file)
			seen.rows.push_back(Row{row.score, row.name});
		return seen;
	}
};

// ---- Scripts ----

enum StepKind {
	kScore,	// ranks a score; the game saves nothing then
	kSave,	// a save with nothing new of its own: the entry goes in without a name
	kName,	// types the name of the run's last entry, and saves
	kOption,	// changes the start level, and saves
	kKeysChanged,	// the key window saved with one key changed
	kKeysShown,	// the key window saved as it was shown
	kKill,
	kEnd,
	kHold,	// another takes the settings folder's lock (the holder's steps)
	kRelease,	// and lets it go: the saves waiting land
};

struct Step {
	StepKind kind;
	int32 score = 0;
};

// The starting file: a whole one with a table whose two lowest entries the runs' scores push
// out, or one of only a few keys (no table, no bindings), as an older or hand-made file.
enum class Start { kWhole, kFewKeys };

struct Scenario {
	const char* what;
	Start start;
	std::vector<std::vector<Step>> runs;	// each ends by itself, unless killed
	bool holder;	// someone takes and lets go of the lock between
	bool everyTree;	// also under the sanitizers
	bool holdFirst = false;	// the lock is taken before the runs' first steps
};

// A script from a short text: "s50" a score, "w" a save, "n" a name, "o" an option, "k" keys
// changed, "=" keys as shown, "x" a kill.
std::vector<Step>
Script(const char* text)
{
	std::vector<Step> steps;
	std::istringstream in(text);
	std::string word;
	while (in >> word) {
		switch (word[0]) {
			case 's': steps.push_back({kScore, std::stoi(word.substr(1))}); break;
			case 'w': steps.push_back({kSave}); break;
			case 'n': steps.push_back({kName}); break;
			case 'o': steps.push_back({kOption}); break;
			case 'k': steps.push_back({kKeysChanged}); break;
			case '=': steps.push_back({kKeysShown}); break;
			case 'x': steps.push_back({kKill}); break;
		}
	}
	if (steps.empty() || steps.back().kind != kKill)
		steps.push_back({kEnd});
	return steps;
}

// ---- The real runs ----

std::map<TPreferences*, uint32> sPrompted;

// Another holder of the settings folder's lock.
class FolderLock {
public:
	explicit FolderLock(const std::string& folder)
		:
		fFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
	{
		if (fFd >= 0 && flock(fFd, LOCK_EX) != 0) {
			close(fFd);
			fFd = -1;
		}
	}
	~FolderLock() { Release(); }
	bool Held() const { return fFd >= 0; }
	void Release()
	{
		if (fFd >= 0)
			close(fFd);
		fFd = -1;
	}

private:
	int fFd;
};

// The settings folder, in memory where the system has a folder there: the exploration saves some
// hundred thousand times, and each save waits for the disk.
class MemorySettings {
public:
	MemorySettings()
	{
		for (const char* base : {"/dev/shm", "/tmp"}) {
			std::string pattern = std::string(base) + "/pelmora-model-XXXXXX";
			std::vector<char> name(pattern.begin(), pattern.end());
			name.push_back('\0');
			if (mkdtemp(name.data()) != nullptr) {
				fPath = name.data();
				break;
			}
		}
		const char* old = getenv("XDG_CONFIG_HOME");
		fHadOld = old != nullptr;
		if (fHadOld)
			fOld = old;
		setenv("XDG_CONFIG_HOME", fPath.c_str(), 1);
	}
	~MemorySettings()
	{
		if (fHadOld)
			setenv("XDG_CONFIG_HOME", fOld.c_str(), 1);
		else
			unsetenv("XDG_CONFIG_HOME");
		std::error_code error;
		if (!fPath.empty())
			std::filesystem::remove_all(fPath, error);
	}
	MemorySettings(const MemorySettings&) = delete;
	MemorySettings& operator=(const MemorySettings&) = delete;

	const std::string& Path() const { return fPath; }
	std::string File() const { return fPath + "/Pelmora_data"; }

private:
	std::string fPath;
	std::string fOld;
	bool fHadOld = false;
};

struct RealRun {
	std::unique_ptr<TPreferences> prefs;
	Keys shown{};
	int names = 0;
};

class TwoRunsModelTest : public testing::Test {
protected:
	void SetUp() override
	{
		TPreferences::SetNamePrompt([](TPreferences* prefs, TWindow*, int, uint32 entry) {
			sPrompted[prefs] = entry;
		});
		TPreferences::SetSaveFailedHook(nullptr);
	}
	void TearDown() override
	{
		TPreferences::SetNamePrompt(nullptr);
		sPrompted.clear();
	}

	void WriteStart(Start start)
	{
		BMessage file(kPreferencesWhat);
		if (start == Start::kWhole) {
			for (int32 i = 0; i < 10; i++) {
				file.AddInt32(kPrefScore, i < 8 ? 1000 - 100 * i : 10 - i);
				file.AddString(kPrefName, ("H" + std::to_string(i)).c_str());
			}
			file.AddInt32(kPrefNumberOfScores, 10);
			for (int i = 0; i < 6; i++)
				file.AddInt8(kSix[i], kDefaultKeys[i]);
			file.AddBool(kPrefShowNext, true);
			file.AddBool(kPrefSoundsOn, true);
			file.AddInt32(kPrefStartLevel, 1);
			file.AddInt32(kPrefRowsOfDebris, 0);
			file.AddString(kPrefVersion, "2.0");
		} else {
			file.AddInt32(kPrefStartLevel, 3);
			file.AddBool(kPrefSoundsOn, false);
		}
		std::vector<char> bytes(file.FlattenedSize());
		file.Flatten(bytes.data(), bytes.size());
		unlink(fScratch.File().c_str());
		FILE* out = fopen(fScratch.File().c_str(), "wb");
		ASSERT_NE(out, nullptr);
		fwrite(bytes.data(), 1, bytes.size(), out);
		fclose(out);
	}

	Model StartModel(Start start, int runs)
	{
		Model model;
		for (int32 i = 0; i < 10; i++) {
			if (start == Start::kWhole) {
				model.file.push_back(
					ModelRow{i < 8 ? 1000 - 100 * i : 10 - i, "H" + std::to_string(i), -1 - i});
			} else {
				model.file.push_back(ModelRow{0, kNoScoreName, -1 - i});
			}
		}
		model.level = start == Start::kWhole ? 1 : 3;
		model.keys = kDefaultKeys;
		for (int r = 0; r < runs; r++) {
			ModelRun run;
			run.table = model.file;
			run.window = kDefaultKeys;
			model.runs.push_back(run);
		}
		return model;
	}

	// The file as it stands; false (with the reason) when it is not whole.
	bool Look(Seen* seen, std::string* why)
	{
		BMessage loaded;
		BFile file(fScratch.File().c_str(), B_READ_ONLY);
		if (file.InitCheck() != B_OK || loaded.Unflatten(&file) != B_OK) {
			*why = "the file does not load";
			return false;
		}
		type_code type;
		int32 scores = 0;
		int32 names = 0;
		bool hasScores = loaded.GetInfo(kPrefScore, &type, &scores) == B_OK;
		bool hasNames = loaded.GetInfo(kPrefName, &type, &names) == B_OK;
		if (hasScores != hasNames || (hasScores && (scores != 10 || names != 10))) {
			*why = "the table is not ten and ten: " + std::to_string(scores) + " and "
				+ std::to_string(names);
			return false;
		}
		seen->rows.clear();
		for (int32 i = 0; i < 10; i++) {
			Row row{0, kNoScoreName};
			loaded.FindInt32(kPrefScore, i, &row.score);
			const char* name;
			if (loaded.FindString(kPrefName, i, &name) == B_OK)
				row.name = name;
			seen->rows.push_back(row);
		}
		seen->level = 1;
		loaded.FindInt32(kPrefStartLevel, &seen->level);
		for (int i = 0; i < 6; i++) {
			int8 key;
			seen->keys[i] = loaded.FindInt8(kSix[i], &key) == B_OK ? key : kDefaultKeys[i];
		}
		return true;
	}

	int Temporaries()
	{
		int found = 0;
		DIR* dir = opendir(fScratch.Path().c_str());
		if (dir == nullptr)
			return 0;
		while (struct dirent* entry = readdir(dir))
			found += is_settings_temporary(entry->d_name, "Pelmora_data") ? 1 : 0;
		closedir(dir);
		return found;
	}

	// What a save killed half-way leaves: a temporary with part of a file in it.
	void LeaveTemporary()
	{
		std::string pattern = fScratch.Path() + "/.Pelmora_data.XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		int fd = mkstemp(name.data());
		ASSERT_GE(fd, 0);
		(void)!write(fd, "1FMB", 4);
		close(fd);
	}

	// Runs one interleaving (`order` gives the script each step is taken from); an empty result
	// when every check held, otherwise what failed.
	std::string RunOne(const Scenario& scenario, const std::vector<int>& order);

	MemorySettings fScratch;
};


std::string
TwoRunsModelTest::RunOne(const Scenario& scenario, const std::vector<int>& order)
{
	const int runCount = (int)scenario.runs.size();
	WriteStart(scenario.start);
	sPrompted.clear();
	std::vector<RealRun> runs(runCount);
	for (RealRun& run : runs) {
		run.prefs = std::make_unique<TPreferences>("Pelmora_data");
		run.prefs->SetLockPatience(kPatience);
		for (int i = 0; i < 6; i++)
			run.shown[i] = run.prefs->GetInt8(kSix[i]);
	}
	std::vector<Model> candidates{StartModel(scenario.start, runCount)};
	std::vector<size_t> next(runCount + 1, 0);
	std::unique_ptr<FolderLock> held;
	// Each typed name, with the score of the entry it was typed for (0: for none).
	std::map<std::string, int32> typedFor;
	std::vector<int32> lastScore(runCount, 0);
	Seen before;
	std::string why;
	if (!Look(&before, &why))
		return why;
	bool temporaryLeft = false;
	std::string trace;

	auto fail = [&](const std::string& what) { return trace + ": " + what; };

	for (int script : order) {
		Step step = script < runCount ? scenario.runs[script][next[script]]
			: Step{next[script] == 0 ? kHold : kRelease};
		next[script]++;
		const char* kinds[] = {"score", "save", "name", "option", "keys", "keys shown", "kill",
			"end", "hold", "release"};
		trace += (trace.empty() ? "" : ", ")
			+ (script < runCount ? std::string(1, (char)('A' + script)) + " " : std::string())
			+ kinds[step.kind] + (step.kind == kScore ? " " + std::to_string(step.score) : "");

		bool landed = false;	// a save of this step may have reached the file
		std::vector<int> released;
		if (script < runCount) {
			RealRun& run = runs[script];
			TPreferences& prefs = *run.prefs;
			bool saves = true;
			switch (step.kind) {
				case kScore:
				{
					bool entered = prefs.InsertNewScore(nullptr, step.score);
					lastScore[script] = entered ? step.score : 0;
					if (!entered)
						sPrompted.erase(&prefs);
					std::erase_if(candidates,
						[&](Model& m) { return m.Score(script, step.score) != entered; });
					if (candidates.empty())
						return fail("the score entered the run's table or not, against the model");
					saves = false;
					break;
				}
				case kSave:
					break;
				case kName:
				{
					std::string name = std::string(1, (char)('A' + script))
						+ std::to_string(++run.names);
					auto prompted = sPrompted.find(&prefs);
					if (prompted != sPrompted.end())
						prefs.SetEntryName(prompted->second, name.c_str());
					typedFor[name] = prompted != sPrompted.end() ? lastScore[script] : 0;
					for (Model& m : candidates)
						m.Name(script, name);
					break;
				}
				case kOption:
				{
					int32 level = 5 + script * 3 + (int32)next[script];
					prefs.SetInt32(kPrefStartLevel, level);
					for (Model& m : candidates) {
						m.runs[script].level = level;
						m.runs[script].levelChanged = true;
					}
					break;
				}
				case kKeysChanged:
				{
					// One action of this run's own to a key free in its window, as the window
					// lets a player choose it.
					Keys chosen = run.shown;
					for (char key = 'A'; key <= 'Z'; key++) {
						if (std::find(chosen.begin(), chosen.end(), key) == chosen.end()) {
							chosen[script % 6] = key;
							break;
						}
					}
					TPreferences::KeyBindings keys;
					std::copy(chosen.begin(), chosen.end(), keys);
					prefs.SetKeyBindings(keys);
					run.shown = chosen;
					for (Model& m : candidates) {
						m.runs[script].window = chosen;
						m.runs[script].keysChanged = true;
					}
					break;
				}
				case kKeysShown:
					// The window compares: nothing of the bindings changed.
					break;
				case kKill:
				{
					prefs.SetLockPatience(std::chrono::milliseconds(0));
					std::unique_ptr<FolderLock> killer;
					if (held == nullptr)
						killer = std::make_unique<FolderLock>(fScratch.Path());
					testing::internal::CaptureStderr();
					run.prefs.reset();	// its last save finds the lock taken: nothing of it lands
					testing::internal::GetCapturedStderr();
					killer.reset();
					LeaveTemporary();
					temporaryLeft = true;
					for (Model& m : candidates)
						m.Kill(script);
					saves = false;
					break;
				}
				case kEnd:
					if (!prefs.Close())
						return fail("the last save failed");
					for (Model& m : candidates)
						m.Land(script);
					landed = true;
					saves = false;
					break;
				default:
					break;
			}
			if (saves && held != nullptr && candidates.front().runs[script].waiting) {
				// The saver is at it already: this joins it, as the game's windows ask. (A save
				// made here would wait for its turn behind the saver's tries.)
				prefs.SaveSoon();
			} else if (saves) {
				bool saved = prefs.Save();
				if (saved == (held != nullptr))
					return fail(held != nullptr ? "a save went through a held lock"
						: "a save failed");
				if (saved) {
					for (Model& m : candidates)
						m.Land(script);
					landed = true;
				} else {
					for (Model& m : candidates)
						m.runs[script].waiting = true;
				}
			}
		} else if (step.kind == kHold) {
			held = std::make_unique<FolderLock>(fScratch.Path());
			if (!held->Held())
				return fail("the lock could not be taken");
		} else {
			// A try of the saver's that found the lock taken counts as a save run, and asks for
			// one more: the second wait is for that one, which waits for the lock long enough.
			for (int r = 0; r < runCount; r++) {
				if (runs[r].prefs != nullptr)
					runs[r].prefs->SetLockPatience(std::chrono::seconds(10));
			}
			held.reset();
			for (int r = 0; r < runCount; r++) {
				if (candidates.front().runs[r].waiting) {
					runs[r].prefs->WaitForSaves();
					runs[r].prefs->WaitForSaves();
					released.push_back(r);
				}
			}
			// The saver may have saved twice, the second time after another run's save; one more
			// save of each, in turn, makes every run's table the file's again.
			for (int r : released) {
				runs[r].prefs->SetLockPatience(kPatience);
				if (!runs[r].prefs->Save())
					return fail("a save after the lock was let go failed");
			}
			for (int r = 0; r < runCount; r++) {
				if (runs[r].prefs != nullptr)
					runs[r].prefs->SetLockPatience(kPatience);
			}
			// They landed in an order of their own: every order is a possible model.
			std::vector<Model> orders;
			for (const Model& m : candidates) {
				std::vector<int> landing = released;
				do {
					Model after = m;
					for (int r : landing)
						after.Land(r);
					for (int r : released)
						after.Land(r);
					orders.push_back(after);
				} while (std::next_permutation(landing.begin(), landing.end()));
			}
			candidates = std::move(orders);
			landed = !released.empty();
		}

		Seen seen;
		if (!Look(&seen, &why))
			return fail(why);
		// Properties of their own, whatever the model says.
		std::set<int8> distinct(seen.keys.begin(), seen.keys.end());
		if (distinct.size() != 6)
			return fail("a key on two actions: " + Show(seen));
		std::set<std::string> named;
		for (const Row& row : seen.rows) {
			auto typed = typedFor.find(row.name);
			if (typed == typedFor.end())
				continue;
			if (!named.insert(row.name).second)
				return fail("a name on two entries: " + Show(seen));
			if (typed->second != row.score)
				return fail("the name " + row.name + " on another entry: " + Show(seen));
		}
		int32 lowest = seen.rows.back().score;
		std::multiset<int32> gone;
		for (const Row& row : before.rows)
			gone.insert(row.score);
		for (const Row& row : seen.rows) {
			auto found = gone.find(row.score);
			if (found != gone.end())
				gone.erase(found);
		}
		for (int32 score : gone) {
			if (score > lowest)
				return fail("the score " + std::to_string(score)
					+ " left the table while a lower one is in it: " + Show(seen));
		}
		if (landed && temporaryLeft) {
			if (Temporaries() != 0)
				return fail("what a killed save left is still there");
			temporaryLeft = false;
		}

		// The file and each live run's table must be what one of the models says.
		std::vector<Model> possible = candidates;
		std::erase_if(candidates, [&](const Model& m) {
			if (m.Expected() != seen)
				return true;
			for (int r = 0; r < runCount; r++) {
				if (runs[r].prefs == nullptr)
					continue;
				for (int32 i = 0; i < 10; i++) {
					if (runs[r].prefs->ScoreAt(i) != m.runs[r].table[i].score)
						return true;
				}
			}
			return false;
		});
		if (candidates.empty()) {
			std::string expected;
			for (const Model& m : possible)
				expected += (expected.empty() ? "" : " or ") + Show(m.Expected());
			return fail("the file is " + Show(seen) + ", the model has " + expected);
		}
		before = seen;
	}
	return std::string();
}


// Every order of the scripts' steps, each script's own in its order; a run does not end while
// the lock is held (its last save would fail, as a kill's does).
void
Interleavings(const Scenario& scenario, std::vector<int>* order, std::vector<size_t>* next,
	bool held, std::vector<std::vector<int>>* all)
{
	const int runCount = (int)scenario.runs.size();
	const int scripts = runCount + (scenario.holder ? 1 : 0);
	bool any = false;
	for (int s = 0; s < scripts; s++) {
		size_t length = s < runCount ? scenario.runs[s].size() : 2;
		if ((*next)[s] >= length)
			continue;
		any = true;
		bool ends = s < runCount && scenario.runs[s][(*next)[s]].kind == kEnd;
		if (ends && held)
			continue;
		bool holds = held;
		if (s == runCount)
			holds = (*next)[s] == 0;
		// A hold that comes first comes before anything else.
		if (scenario.holdFirst && (*next)[runCount] == 0 && s != runCount)
			continue;
		order->push_back(s);
		(*next)[s]++;
		Interleavings(scenario, order, next, holds, all);
		(*next)[s]--;
		order->pop_back();
	}
	if (!any)
		all->push_back(*order);
}

std::vector<Scenario>
Scenarios()
{
	return {
		{"two equal scores saved before they are named", Start::kWhole,
			{Script("s50 w n"), Script("s50 w n")}, true, true},
		{"two different scores, one named at once", Start::kWhole,
			{Script("s50 w n"), Script("s60 n")}, true, false},
		{"two key windows changed, one also saved as shown, on a file of a few keys",
			Start::kFewKeys, {Script("k o"), Script("k =")}, true, true},
		{"a key window saved as shown against one changed, then a kill", Start::kWhole,
			{Script("= o k"), Script("k x")}, true, true},
		{"a killed run that saved its entry and named it", Start::kWhole,
			{Script("s50 w n x"), Script("s60 o")}, true, false},
		{"three runs: two equal scores, the third's higher one pushes one out", Start::kWhole,
			{Script("s50 w n"), Script("s50 w n"), Script("s60 n")}, false, false},
		{"three runs: the lock held while two games end, a third's higher score",
			Start::kWhole, {Script("s50 n"), Script("s50 n"), Script("s60")}, true, true, true},
		{"three key windows, with a held lock", Start::kFewKeys,
			{Script("k"), Script("k"), Script("=")}, true, true},
		{"three runs: scores, an option and a kill", Start::kWhole,
			{Script("s5 w n"), Script("s5 n x"), Script("s60 o")}, false, false},
		{"three runs: a score named late, a key window as shown, keys changed", Start::kWhole,
			{Script("s50 w n"), Script("= s50"), Script("k")}, false, false},
	};
}

TEST_F(TwoRunsModelTest, EveryInterleavingEndsAsTheModelSays)
{
	size_t total = 0;
	size_t failed = 0;
	auto start = std::chrono::steady_clock::now();
	for (const Scenario& scenario : Scenarios()) {
		if (kSanitized && !scenario.everyTree)
			continue;
		const char* only = getenv("PELMORA_MODEL_ONLY");
		if (only != nullptr && strstr(scenario.what, only) == nullptr)
			continue;
		SCOPED_TRACE(scenario.what);
		std::vector<std::vector<int>> all;
		std::vector<int> order;
		std::vector<size_t> next(scenario.runs.size() + 1, 0);
		Interleavings(scenario, &order, &next, false, &all);
		auto began = std::chrono::steady_clock::now();
		size_t failedHere = 0;
		for (const std::vector<int>& one : all) {
			std::string why = RunOne(scenario, one);
			if (!why.empty()) {
				if (failedHere < 3)
					ADD_FAILURE() << why;
				failedHere++;
			}
		}
		double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
			.count();
		std::printf("%6zu interleavings, %4zu failed, %6.2f s: %s\n", all.size(), failedHere,
			seconds, scenario.what);
		std::fflush(stdout);
		total += all.size();
		failed += failedHere;
	}
	double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
		.count();
	std::printf("%6zu interleavings, %4zu failed, %6.2f s in all\n", total, failed, seconds);
	RecordProperty("interleavings", (int)total);
	EXPECT_GT(total, 0u);
	EXPECT_EQ(failed, 0u);
}

}	// namespace
