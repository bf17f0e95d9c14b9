// A soak of four runs at once on one settings file, each a process that uses the store as the game
// does: scores ranked into the table, names typed later and not always in the order the scores
// came, options changed, saves asked of the saver and made at once. Runs are killed at random, end
// by themselves now and then, and are started again. After every kill the file is whole; at the
// end every name that was saved is in the table on its own score or was pushed out by scores at
// least as high, no entry carries a name with another entry's score, and a name typed for an entry
// that had left the table is never in it.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int kRuns = 4;
// Kills and ends together, over all four runs; PELMORA_SOAK_RESTARTS makes a longer soak.
int
Restarts()
{
	const char* asked = getenv("PELMORA_SOAK_RESTARTS");
	int restarts = asked != nullptr ? atoi(asked) : 0;
	return restarts > 0 ? restarts : 2000;
}

uint32 sPrompted = 0;

void
Log(int log, const char* kind, int32 score, const std::string& name)
{
	std::string line = std::string(kind) + " " + std::to_string(score) + " " + name + "\n";
	(void)!write(log, line.data(), line.size());
}

// One run: about `actions` steps, each told on `progress`, then the end of the run.
[[noreturn]] void
PlayRun(int run, int generation, int log, int progress, uint32 seed)
{
	std::mt19937 random(seed);
	TPreferences::SetNamePrompt([](TPreferences*, TWindow*, int, uint32 entry) {
		sPrompted = entry;
	});
	{
		TPreferences prefs("Pelmora_data");
		if (prefs.InitCheck() != B_OK)
			prefs.ApplyDefaults();
		std::vector<std::pair<uint32, int32>> waiting;	// entries not named yet
		int entered = 0;
		int actions = std::uniform_int_distribution<int>(5, 40)(random);
		for (int step = 0; step < actions; step++) {
			int what = std::uniform_int_distribution<int>(0, 9)(random);
			if (what < 4) {
				// Scores of a narrow range, so that equal scores meet, rising with the runs started,
				// so that new ones still enter.
				int32 score = 4 * generation + std::uniform_int_distribution<int32>(1, 60)(random);
				sPrompted = 0;
				if (prefs.InsertNewScore(nullptr, score))
					waiting.emplace_back(sPrompted, score);
				if (random() % 2 == 0)
					prefs.SaveSoon();
			} else if (what < 7 && !waiting.empty()) {
				// The name of any waiting entry: the last one's first, at times.
				size_t which = random() % waiting.size();
				auto [entry, score] = waiting[which];
				waiting.erase(waiting.begin() + which);
				std::string name = "R" + std::to_string(run) + "G" + std::to_string(generation)
					+ "E" + std::to_string(entered++);
				Log(log, "T", score, name);
				prefs.SetEntryName(entry, name.c_str());
				prefs.SaveSoon();
				prefs.WaitForSaves();
				// Saved, unless it had left the ten already: then it is never in the table.
				Log(log, prefs.EntryRow(entry) >= 0 ? "S" : "O", score, name);
			} else if (what < 9) {
				switch (random() % 3) {
					case 0:
						prefs.SetInt32(kPrefStartLevel, 1 + random() % 15);
						break;
					case 1:
						prefs.SetBool(kPrefSoundsOn, random() % 2 == 0);
						break;
					default:
						prefs.SetInt8(kPrefLeft, (int8)('A' + random() % 26));
						break;
				}
				prefs.SaveSoon();
			} else {
				prefs.Save();
			}
			char done = 1;
			(void)!write(progress, &done, 1);
		}
	}	// the end of the run: the last save
	_exit(0);
}

// The file as a player's next run would read it, without a store that would save it again.
bool
LoadFile(const std::string& file, BMessage* loaded)
{
	BFile in(file.c_str(), B_READ_ONLY);
	return in.InitCheck() == B_OK && loaded->Unflatten(&in) == B_OK;
}

// The names the log tells of: typed (with their scores), saved, and typed for an entry that had
// left the table.
struct Names {
	std::map<std::string, int32> typed;
	std::map<std::string, int32> saved;
	std::map<std::string, int32> out;
};

// A run killed in the middle of a line leaves its start (the kill comes between two pages of the
// write), and the next run's line follows on: a line is read from its kind, the last T, S or O in
// it, which names never hold. The line a run is writing has no end yet and is not read.
Names
ReadLog(const std::string& path)
{
	Names names;
	std::ifstream in(path, std::ios::binary);
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
		std::string line = text.substr(start, end - start);
		size_t kindAt = line.find_last_of("TSO");
		if (kindAt == std::string::npos)
			continue;
		std::istringstream fields(line.substr(kindAt));
		std::string kind;
		int32 score;
		std::string name;
		if (fields >> kind >> score >> name)
			(kind == "T" ? names.typed : kind == "S" ? names.saved : names.out)[name] = score;
	}
	return names;
}

// A file read while the runs go on, checked against the log without a race: a name reaches the
// file only after it is logged as typed, so the log read after the file has every name the file
// can hold; a name logged as out of the table before the file was read is out of it for good.
struct Snapshot {
	Names before;	// the log before the file
	bool exists = false;
	bool loaded = false;
	BMessage file;
	Names after;	// the log after the file
};

Snapshot
TakeSnapshot(const std::string& file, const std::string& logPath)
{
	Snapshot snapshot;
	snapshot.before = ReadLog(logPath);
	snapshot.exists = std::filesystem::exists(file);
	if (snapshot.exists)
		snapshot.loaded = LoadFile(file, &snapshot.file);
	snapshot.after = ReadLog(logPath);
	return snapshot;
}

// The file whole: ten and ten, best first, every name one typed for that very score (or none yet,
// or a fresh table's), and no name typed for an entry that had left the table.
bool
IsWhole(const Snapshot& snapshot, std::string* why)
{
	if (!snapshot.loaded) {
		*why = "the file does not load";
		return false;
	}
	const BMessage& loaded = snapshot.file;
	const std::map<std::string, int32>& typed = snapshot.after.typed;
	int32 count = 0;
	type_code type;
	if (loaded.GetInfo(kPrefScore, &type, &count) != B_OK || type != B_INT32_TYPE || count != 10
		|| loaded.GetInfo(kPrefName, &type, &count) != B_OK || type != B_STRING_TYPE
		|| count != 10) {
		*why = "the table is not ten scores and ten names";
		return false;
	}
	const struct {
		const char* key;
		type_code type;
	} keys[] = {{kPrefStartLevel, B_INT32_TYPE}, {kPrefSoundsOn, B_BOOL_TYPE},
		{kPrefLeft, B_INT8_TYPE}};
	for (const auto& key : keys) {
		if (loaded.GetInfo(key.key, &type, &count) != B_OK || type != key.type || count != 1) {
			*why = std::string("the key ") + key.key + " is not one value of its type";
			return false;
		}
	}
	int32 previous = INT32_MAX;
	std::set<std::string> seen;
	for (int32 i = 0; i < 10; i++) {
		int32 score = 0;
		const char* name = "";
		loaded.FindInt32(kPrefScore, i, &score);
		loaded.FindString(kPrefName, i, &name);
		if (score > previous) {
			*why = "score " + std::to_string(i) + " is above the one before it";
			return false;
		}
		previous = score;
		std::string text = name;
		if (text.empty() || text == "--")
			continue;
		auto found = typed.find(text);
		if (found == typed.end()) {
			*why = "the name " + text + " was never typed";
			return false;
		}
		if (found->second != score) {
			*why = text + " has the score " + std::to_string(score) + ", typed for "
				+ std::to_string(found->second);
			return false;
		}
		if (snapshot.before.out.count(text) != 0) {
			*why = text + " is in the table, typed for an entry that had left it";
			return false;
		}
		if (!seen.insert(text).second) {
			*why = text + " is in the table twice";
			return false;
		}
	}
	return true;
}

class FourRunsSoakTest : public testing::Test {
protected:
	ScratchSettings fScratch;
};

TEST_F(FourRunsSoakTest, NamesStayOnTheirScoresAndTheFileStaysWhole)
{
	const std::string file = fScratch.File();
	const std::string logPath = fScratch.Root() + "/names.log";
	int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
	ASSERT_GE(log, 0);

	struct Slot {
		pid_t pid = -1;
		int progress = -1;
		int generation = 0;
	};
	Slot slots[kRuns];
	std::mt19937 random(20261228);
	auto start = [&](int run) {
		int fds[2];
		ASSERT_EQ(pipe(fds), 0);
		uint32 seed = random();
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(fds[0]);
			PlayRun(run, slots[run].generation, log, fds[1], seed);
		}
		close(fds[1]);
		slots[run].pid = child;
		slots[run].progress = fds[0];
		slots[run].generation++;
	};
	auto stop = [&](int run, bool kill) {
		if (kill)
			::kill(slots[run].pid, SIGKILL);
		int status;
		ASSERT_EQ(waitpid(slots[run].pid, &status, 0), slots[run].pid);
		if (!kill) {
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		}
		close(slots[run].progress);
	};
	for (int run = 0; run < kRuns; run++)
		start(run);

	const int restarts = Restarts();
	int kills = 0;
	int ends = 0;
	for (int restart = 0; restart < restarts; restart++) {
		int run = random() % kRuns;
		// A few steps of that run, then the kill; a run that ends first ends as the game does.
		int steps = 1 + random() % 15;
		bool ended = false;
		for (int n = 0; n < steps && !ended; n++) {
			char done;
			ended = read(slots[run].progress, &done, 1) != 1;
		}
		stop(run, !ended);
		kills += ended ? 0 : 1;
		ends += ended ? 1 : 0;
		// Three runs go on meanwhile.
		Snapshot snapshot = TakeSnapshot(file, logPath);
		std::string why;
		if (snapshot.exists) {
			ASSERT_TRUE(IsWhole(snapshot, &why)) << "after restart " << restart << ": " << why;
		}
		start(run);
	}
	for (int run = 0; run < kRuns; run++)
		stop(run, true);
	close(log);

	Snapshot snapshot = TakeSnapshot(file, logPath);
	std::string why;
	ASSERT_TRUE(IsWhole(snapshot, &why)) << why;
	const Names& names = snapshot.after;
	TPreferences final("Pelmora_data");
	int32 lowest = final.ScoreAt(9);
	std::set<std::string> inTable;
	for (int32 i = 0; i < 10; i++)
		inTable.insert(final.NameAt(i));
	int kept = 0;
	for (const auto& [name, score] : names.saved) {
		if (inTable.count(name) != 0) {
			kept++;
			continue;
		}
		// Gone only under ten scores at least as high.
		EXPECT_GE(lowest, score) << name << " (" << score << ") is missing";
	}
	// An entry leaves the table only under ten scores at least as high, and for good.
	for (const auto& [name, score] : names.out) {
		EXPECT_EQ(inTable.count(name), 0u) << name << " is in the table, typed for an entry that had left it";
		EXPECT_GE(lowest, score) << name << " (" << score << ") left the table above its lowest score";
	}
	// The soak did what it is for.
	EXPECT_GT(names.saved.size(), (size_t)restarts / 4);
	EXPECT_GT(names.out.size(), 0u);
	EXPECT_GT(kept, 0);
	EXPECT_GT(kills, restarts / 4);
	RecordProperty("names_saved", (int)names.saved.size());
	RecordProperty("names_out", (int)names.out.size());
	RecordProperty("kills", kills);
	RecordProperty("ends", ends);
}

}	// namespace
