// A process killed at a random moment while it saves the settings over and over never leaves a
// damaged settings file: after every kill the file loads, and holds one of the states that were saved.
// What the killed saves left beside it is gone after the next save. Also when the kill comes
// right after a name is stored, as the name window stores it: the table in the file is whole. And
// when another run saves all the while, so that the killed run's saves merge its table: the file
// is whole and holds no entry twice.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <dirent.h>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// State n of the store: every field is a function of n, and the sizes vary so that saves of different
// lengths overwrite each other.
void
SetState(TPreferences& prefs, int32 n)
{
	prefs.SetInt32(kPrefStartLevel, n);
	prefs.SetInt32(kPrefRowsOfDebris, n % 15);
	std::string version(1 + n % 97, 'a' + n % 26);
	prefs.SetString(kPrefVersion, version.c_str());
	for (int32 i = 0; i < 10; i++)
		prefs.ReplaceInt32(kPrefScore, i, n * 10 - i);
}

// True when the message holds exactly state n for some n of at least `oldest`.
bool
HoldsASavedState(const BMessage& prefs, int32 oldest, std::string* why)
{
	int32 n = -1;
	prefs.FindInt32(kPrefStartLevel, &n);
	if (n < oldest) {
		*why = "start_level " + std::to_string(n) + " was never saved";
		return false;
	}
	const char* version = nullptr;
	if (prefs.FindString(kPrefVersion, &version) != B_OK
		|| std::string(version) != std::string(1 + n % 97, 'a' + n % 26)) {
		*why = "version does not belong to state " + std::to_string(n);
		return false;
	}
	int32 debris = -1;
	prefs.FindInt32(kPrefRowsOfDebris, &debris);
	if (debris != n % 15) {
		*why = "rows_of_debris does not belong to state " + std::to_string(n);
		return false;
	}
	for (int32 i = 0; i < 10; i++) {
		int32 score = -1;
		prefs.FindInt32(kPrefScore, i, &score);
		if (score != n * 10 - i) {
			*why = "score " + std::to_string(i) + " does not belong to state " + std::to_string(n);
			return false;
		}
	}
	return true;
}

std::string
NameFor(int32 score)
{
	return "N" + std::to_string(score);
}

// True when the table is one the game can have saved: scores falling from the top, each name
// that of its score, or none for an entry saved before its name was stored (never the name of
// another entry). `top` gets the best score.
bool
HoldsAWholeTable(const BMessage& prefs, int32* top, std::string* why)
{
	int32 count = 0;
	type_code type;
	if (prefs.GetInfo(kPrefScore, &type, &count) != B_OK || count != 10
		|| prefs.GetInfo(kPrefName, &type, &count) != B_OK || count != 10) {
		*why = "the table is not ten scores and ten names";
		return false;
	}
	int32 previous = INT32_MAX;
	for (int32 i = 0; i < 10; i++) {
		int32 score = -1;
		const char* name = "";
		prefs.FindInt32(kPrefScore, i, &score);
		prefs.FindString(kPrefName, i, &name);
		if (score > previous) {
			*why = "score " + std::to_string(i) + " is above the one before it";
			return false;
		}
		previous = score;
		if (name != NameFor(score) && name[0] != '\0') {
			*why = "entry " + std::to_string(i) + " has the name " + name + " for "
				+ std::to_string(score);
			return false;
		}
		if (i == 0)
			*top = score;
	}
	return true;
}

class CrashSafeSaveTest : public testing::Test {
protected:
	void SetUp() override { fRoot = fScratch.Path(); }

	// A table of ten named entries, scores 10 down to 1.
	void SaveFullTable()
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		for (int32 i = 0; i < 10; i++) {
			prefs.ReplaceInt32(kPrefScore, i, 10 - i);
			prefs.ReplaceString(kPrefName, i, NameFor(10 - i).c_str());
		}
	}

	// Reads `count` notices of the child's on `fd`, then kills the child and waits for it.
	static void KillAfterNotices(pid_t child, int fd, int count)
	{
		char notice;
		for (int n = 0; n < count; n++)
			ASSERT_EQ(read(fd, &notice, 1), 1);
		::kill(child, SIGKILL);
		close(fd);
		int childStatus;
		ASSERT_EQ(waitpid(child, &childStatus, 0), child);
	}

	// The file as the game reads it, without a store that would save it again.
	status_t LoadSaved(BMessage* loaded) const
	{
		BFile file((fRoot + "/Pelmora_data").c_str(), B_READ_ONLY);
		return file.InitCheck() == B_OK ? loaded->Unflatten(&file) : file.InitCheck();
	}

	ScratchSettings fScratch;
	std::string fRoot;
};

TEST_F(CrashSafeSaveTest, AThousandKillsDuringSavesLeaveNoDamagedFile)
{
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		SetState(prefs, 0);
	}	// saved: state 0

	std::mt19937 random(20261222);
	std::uniform_int_distribution<int> delay(0, 3000);
	int32 newest = 0;
	int damaged = 0;
	for (int kill = 0; kill < 1000; kill++) {
		int pipeFds[2];
		ASSERT_EQ(pipe(pipeFds), 0);
		int32 first = newest + 1;
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(pipeFds[0]);
			TPreferences prefs("Pelmora_data");
			char ready = 1;
			(void)!write(pipeFds[1], &ready, 1);
			for (int32 n = first;; n++) {
				SetState(prefs, n);
				prefs.Save();
			}
		}
		close(pipeFds[1]);
		char ready;
		ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
		close(pipeFds[0]);
		// The moment of the kill is what this test is about, so it waits a random while on purpose.
		std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
		::kill(child, SIGKILL);
		int childStatus;
		ASSERT_EQ(waitpid(child, &childStatus, 0), child);

		BMessage loaded;
		status_t status = LoadSaved(&loaded);
		std::string why;
		if (status != B_OK || !HoldsASavedState(loaded, newest, &why)) {
			damaged++;
			ADD_FAILURE() << "after kill " << kill << ": "
				<< (status != B_OK ? std::string("the file does not load") : why);
			if (damaged > 5)
				break;
		}
		loaded.FindInt32(kPrefStartLevel, &newest);
	}
	EXPECT_EQ(damaged, 0);

	{
		TPreferences prefs("Pelmora_data");
		ASSERT_EQ(prefs.InitCheck(), B_OK);
		SetState(prefs, newest + 1);
		prefs.Save();
	}
	std::vector<std::string> left;
	DIR* dir = opendir(fRoot.c_str());
	ASSERT_NE(dir, nullptr);
	while (struct dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			left.push_back(name);
	}
	closedir(dir);
	EXPECT_EQ(left, std::vector<std::string>{"Pelmora_data"});
}

TEST_F(CrashSafeSaveTest, AThousandKillsRightAfterANameIsStoredLeaveAWholeTable)
{
	SaveFullTable();

	std::mt19937 random(20261226);
	std::uniform_int_distribution<int> names(1, 3);
	int32 top = 10;
	int damaged = 0;
	for (int kill = 0; kill < 1000; kill++) {
		int pipeFds[2];
		ASSERT_EQ(pipe(pipeFds), 0);
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(pipeFds[0]);
			TPreferences prefs("Pelmora_data");
			// As the game does: the score is ranked, the name stored, the save asked for. The
			// first name is told only once saved, so every kill finds a newer best score.
			const int32 first = prefs.ScoreAt(0) + 1;
			for (int32 score = first;; score++) {
				prefs.InsertNewScore(nullptr, score);
				prefs.SetNameAt(0, NameFor(score).c_str());
				prefs.SaveSoon();
				if (score == first)
					prefs.WaitForSaves();
				char stored = 1;
				(void)!write(pipeFds[1], &stored, 1);
			}
		}
		close(pipeFds[1]);
		ASSERT_NO_FATAL_FAILURE(KillAfterNotices(child, pipeFds[0], names(random)));

		BMessage loaded;
		status_t status = LoadSaved(&loaded);
		std::string why;
		int32 newTop = -1;
		if (status != B_OK || !HoldsAWholeTable(loaded, &newTop, &why) || newTop <= top) {
			damaged++;
			ADD_FAILURE() << "after kill " << kill << ": "
				<< (status != B_OK ? std::string("the file does not load")
					: why.empty() ? "the best score " + std::to_string(newTop) + " is not newer" : why);
			if (damaged > 5)
				break;
		}
		top = std::max(top, newTop);
	}
	EXPECT_EQ(damaged, 0);
}

// Every entry in the table once: each score is entered by one run only, once.
bool
HoldsNoEntryTwice(const BMessage& prefs, std::string* why)
{
	std::vector<int32> scores;
	for (int32 i = 0; i < 10; i++) {
		int32 score = 0;
		prefs.FindInt32(kPrefScore, i, &score);
		if (std::find(scores.begin(), scores.end(), score) != scores.end()) {
			*why = "the score " + std::to_string(score) + " is in the table twice";
			return false;
		}
		scores.push_back(score);
	}
	return true;
}

uint32 sPrompted = 0;

// A run as the game makes one: each score ranked, its name stored on its entry, the save asked
// for. Each score is the next one of its parity above the best the run's table holds, so that the
// two runs never enter one score. Tells `told` of each name stored, the first once it is saved;
// without `told`, enters a score once the last is saved, a moment later. Never returns.
[[noreturn]] void
EnterScores(int32 parity, int told)
{
	TPreferences::SetNamePrompt([](TPreferences*, TWindow*, int, uint32 entry) {
		sPrompted = entry;
	});
	TPreferences prefs("Pelmora_data");
	for (bool first = true;; first = false) {
		int32 score = prefs.ScoreAt(0) + 1;
		score += (score % 2 == parity) ? 0 : 1;
		sPrompted = 0;
		if (prefs.InsertNewScore(nullptr, score))
			prefs.SetEntryName(sPrompted, NameFor(score).c_str());
		prefs.SaveSoon();
		if (told < 0) {
			// As a player would, not a save on the heels of the last.
			prefs.WaitForSaves();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			continue;
		}
		if (first)
			prefs.WaitForSaves();
		char stored = 1;
		(void)!write(told, &stored, 1);
	}
}

TEST_F(CrashSafeSaveTest, AThousandKillsDuringMergesWithAnotherRunLeaveAWholeTable)
{
	SaveFullTable();
	// The other run, all the while: even scores.
	pid_t other = fork();
	ASSERT_GE(other, 0);
	if (other == 0)
		EnterScores(0, -1);

	std::mt19937 random(20261227);
	std::uniform_int_distribution<int> names(1, 4);
	int damaged = 0;
	int bothRuns = 0;	// files that held entries of both runs
	for (int kill = 0; kill < 1000; kill++) {
		int pipeFds[2];
		ASSERT_EQ(pipe(pipeFds), 0);
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(pipeFds[0]);
			EnterScores(1, pipeFds[1]);
		}
		close(pipeFds[1]);
		ASSERT_NO_FATAL_FAILURE(KillAfterNotices(child, pipeFds[0], names(random)));

		BMessage loaded;
		status_t status = LoadSaved(&loaded);
		std::string why;
		int32 top = 0;
		if (status != B_OK || !HoldsAWholeTable(loaded, &top, &why)
			|| !HoldsNoEntryTwice(loaded, &why)) {
			damaged++;
			ADD_FAILURE() << "after kill " << kill << ": "
				<< (status != B_OK ? std::string("the file does not load") : why);
			if (damaged > 5)
				break;
		}
		bool odd = false;
		bool even = false;
		for (int32 i = 0; i < 10; i++) {
			int32 score = 0;
			loaded.FindInt32(kPrefScore, i, &score);
			odd = odd || (score > 10 && score % 2 == 1);
			even = even || (score > 10 && score % 2 == 0);
		}
		bothRuns += odd && even ? 1 : 0;
	}
	::kill(other, SIGKILL);
	int otherStatus;
	ASSERT_EQ(waitpid(other, &otherStatus, 0), other);
	EXPECT_EQ(damaged, 0);
	// The saves merged: many files held entries of both runs.
	EXPECT_GT(bothRuns, 100);
}

}	// namespace
