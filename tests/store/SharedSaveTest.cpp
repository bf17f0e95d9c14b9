// Saves that share the file with other runs, and saves that fail: two stores on one file stand
// for two runs of the game at once. A save keeps what the other saved since (its high-score
// entries, the options it changed) and never writes an entry twice; a failure is told once for
// each cause.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <fcntl.h>
#include <sys/file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int32, std::string>> Table;

class SharedSaveTest : public testing::Test {
protected:
	void SetUp() override
	{
		sTold.clear();
		TPreferences::SetSaveFailedHook([](const char* path, const char* reason) {
			sTold.emplace_back(path, reason);
		});
		// Start from a file with a table of two entries, as both runs read it.
		unlink(fScratch.File().c_str());
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		prefs.ReplaceInt32(kPrefScore, 0, 900);
		prefs.ReplaceString(kPrefName, 0, "OLD");
		prefs.ReplaceInt32(kPrefScore, 1, 100);
		prefs.ReplaceString(kPrefName, 1, "LOW");
	}

	void TearDown() override { TPreferences::SetSaveFailedHook(nullptr); }

	// The file's entries that are not "--" with 0.
	Table OnDisk()
	{
		BMessage loaded;
		BFile file(fScratch.File().c_str(), B_READ_ONLY);
		EXPECT_EQ(file.InitCheck(), B_OK);
		EXPECT_EQ(loaded.Unflatten(&file), B_OK);
		Table table;
		int32 count = 0;
		type_code type;
		loaded.GetInfo(kPrefScore, &type, &count);
		EXPECT_EQ(count, 10);
		for (int32 i = 0; i < 10; i++) {
			int32 score = 0;
			const char* name = "";
			loaded.FindInt32(kPrefScore, i, &score);
			loaded.FindString(kPrefName, i, &name);
			if (score != 0 || std::string(name) != "--")
				table.emplace_back(score, name);
		}
		return table;
	}

	std::vector<char> Bytes()
	{
		std::ifstream in(fScratch.File(), std::ios::binary);
		return std::vector<char>(std::istreambuf_iterator<char>(in),
			std::istreambuf_iterator<char>());
	}

	BMessage Loaded()
	{
		BMessage loaded;
		BFile file(fScratch.File().c_str(), B_READ_ONLY);
		EXPECT_EQ(loaded.Unflatten(&file), B_OK);
		return loaded;
	}

	void WriteFile(const BMessage& message)
	{
		std::vector<char> bytes(message.FlattenedSize());
		message.Flatten(bytes.data(), bytes.size());
		std::ofstream out(fScratch.File(), std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), bytes.size());
	}

	static void Enter(TPreferences& prefs, int32 score, const char* name)
	{
		ASSERT_TRUE(prefs.InsertNewScore(nullptr, score));
		for (int32 i = 0; i < 10; i++) {
			if (prefs.ScoreAt(i) == score && prefs.NameAt(i) != name) {
				prefs.SetNameAt(i, name);
				return;
			}
		}
	}

	ScratchSettings fScratch;
	static std::vector<std::pair<std::string, std::string>> sTold;
};

std::vector<std::pair<std::string, std::string>> SharedSaveTest::sTold;

TEST_F(SharedSaveTest, BothRunsEntriesAreKeptWhicheverSavesLast)
{
	struct Case {
		const char* what;
		bool firstSavesLast;
		int32 firstScore;
		int32 secondScore;
		Table expected;
	};
	const Case cases[] = {
		{"the second saves last", false, 500, 300,
			{{900, "OLD"}, {500, "ANN"}, {300, "BOB"}, {100, "LOW"}}},
		{"the first saves last", true, 500, 300,
			{{900, "OLD"}, {500, "ANN"}, {300, "BOB"}, {100, "LOW"}}},
		// Equal scores: the one saved later goes below, as the ranking puts a new one.
		{"equal scores", false, 400, 400,
			{{900, "OLD"}, {400, "ANN"}, {400, "BOB"}, {100, "LOW"}}},
		{"equal scores, the first last", true, 400, 400,
			{{900, "OLD"}, {400, "BOB"}, {400, "ANN"}, {100, "LOW"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		SetUp();
		TPreferences first("Pelmora_data");
		TPreferences second("Pelmora_data");
		Enter(first, c.firstScore, "ANN");
		Enter(second, c.secondScore, "BOB");
		if (c.firstSavesLast) {
			ASSERT_TRUE(second.Save());
			ASSERT_TRUE(first.Save());
		} else {
			ASSERT_TRUE(first.Save());
			ASSERT_TRUE(second.Save());
		}
		EXPECT_EQ(OnDisk(), c.expected);
		// Saving again, in either order, writes no entry twice.
		ASSERT_TRUE(first.Save());
		ASSERT_TRUE(second.Save());
		ASSERT_TRUE(first.Save());
		EXPECT_EQ(OnDisk(), c.expected);
		// Each run's table now shows the other's entry too.
		EXPECT_EQ(first.NameAt(2), c.expected[2].second);
		EXPECT_EQ(second.NameAt(1), c.expected[1].second);
	}
}

TEST_F(SharedSaveTest, ANameStoredAfterTheEntryWasSavedRenamesIt)
{
	TPreferences first("Pelmora_data");
	TPreferences second("Pelmora_data");
	ASSERT_TRUE(first.InsertNewScore(nullptr, 500));
	ASSERT_TRUE(first.Save());	// the entry without a name, not with the one it took over
	EXPECT_EQ(OnDisk(), (Table{{900, "OLD"}, {500, ""}, {100, "LOW"}}));
	Enter(second, 300, "BOB");
	ASSERT_TRUE(second.Save());
	first.SetNameAt(1, "ANN");
	ASSERT_TRUE(first.Save());
	EXPECT_EQ(OnDisk(), (Table{{900, "OLD"}, {500, "ANN"}, {300, "BOB"}, {100, "LOW"}}));
}

TEST_F(SharedSaveTest, AnEntryTheOtherRunPushedOutStaysOut)
{
	TPreferences first("Pelmora_data");
	TPreferences second("Pelmora_data");
	Enter(first, 150, "ANN");
	ASSERT_TRUE(first.Save());
	for (int32 i = 0; i < 10; i++)
		Enter(second, 1000 + i, ("P" + std::to_string(i)).c_str());
	ASSERT_TRUE(second.Save());
	ASSERT_TRUE(first.Save());
	Table table = OnDisk();
	ASSERT_EQ(table.size(), 10u);
	EXPECT_EQ(table.front(), (std::pair<int32, std::string>{1009, "P9"}));
	EXPECT_EQ(table.back(), (std::pair<int32, std::string>{1000, "P0"}));
}

TEST_F(SharedSaveTest, OptionsTakeTheLastChange)
{
	TPreferences first("Pelmora_data");
	TPreferences second("Pelmora_data");
	first.SetInt32(kPrefStartLevel, 5);
	ASSERT_TRUE(first.Save());
	second.SetBool(kPrefSoundsOn, false);
	ASSERT_TRUE(second.Save());	// keeps the first's level: it never changed it
	{
		TPreferences loaded("Pelmora_data");
		EXPECT_EQ(loaded.GetInt32(kPrefStartLevel), 5);
		EXPECT_FALSE(loaded.GetBool(kPrefSoundsOn));
	}
	second.SetInt32(kPrefStartLevel, 7);
	ASSERT_TRUE(second.Save());
	ASSERT_TRUE(first.Save());	// its level was saved before the second's change
	{
		TPreferences loaded("Pelmora_data");
		EXPECT_EQ(loaded.GetInt32(kPrefStartLevel), 7);
		EXPECT_FALSE(loaded.GetBool(kPrefSoundsOn));
	}
	first.SetInt32(kPrefStartLevel, 3);
	ASSERT_TRUE(first.Save());
	ASSERT_TRUE(second.Save());
	TPreferences loaded("Pelmora_data");
	EXPECT_EQ(loaded.GetInt32(kPrefStartLevel), 3);
	EXPECT_FALSE(loaded.GetBool(kPrefSoundsOn));
}

TEST_F(SharedSaveTest, AFailureIsToldOncePerCause)
{
	TPreferences prefs("Pelmora_data");
	ASSERT_EQ(prefs.InitCheck(), B_OK);

	// A folder where the file should be: the new file cannot take its place.
	std::filesystem::remove(fScratch.File());
	std::filesystem::create_directory(fScratch.File());
	testing::internal::CaptureStderr();
	bool firstSave = prefs.Save();
	bool secondSave = prefs.Save();

	// The folder replaced by a file: another cause.
	std::filesystem::remove_all(fScratch.Path());
	{
		std::ofstream blocker(fScratch.Path());
	}
	bool thirdSave = prefs.Save();
	bool fourthSave = prefs.Save();
	std::string stderrText = testing::internal::GetCapturedStderr();

	EXPECT_FALSE(firstSave);
	EXPECT_FALSE(secondSave);
	EXPECT_FALSE(thirdSave);
	EXPECT_FALSE(fourthSave);
	ASSERT_EQ(sTold.size(), 2u);
	EXPECT_EQ(sTold[0].first, fScratch.File());
	EXPECT_EQ(sTold[0].second, "Is a directory");
	EXPECT_EQ(sTold[1].second, "Not a directory");
	EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 2) << stderrText;
	EXPECT_NE(stderrText.find(fScratch.File() + ": Is a directory"), std::string::npos)
		<< stderrText;

	std::filesystem::remove(fScratch.Path());
	EXPECT_TRUE(prefs.Save());
	EXPECT_EQ(sTold.size(), 2u);
}

TEST_F(SharedSaveTest, SavesAskedOfTheSaverReachTheFile)
{
	TPreferences prefs("Pelmora_data");
	for (int32 level = 2; level <= 9; level++) {
		prefs.SetInt32(kPrefStartLevel, level);
		prefs.SaveSoon();
	}
	prefs.WaitForSaves();
	TPreferences loaded("Pelmora_data");
	EXPECT_EQ(loaded.GetInt32(kPrefStartLevel), 9);
}

TEST_F(SharedSaveTest, AValueSetAgainLeavesAnotherRunsChange)
{
	TPreferences first("Pelmora_data");
	TPreferences second("Pelmora_data");
	// The other run binds left to A; this one saves its six keys as they stand, as the key window
	// does, and its options as they are.
	second.SetInt8(kPrefLeft, 'A');
	second.SetInt32(kPrefStartLevel, 6);
	ASSERT_TRUE(second.Save());
	const char* keys[] = {kPrefLeft, kPrefRight, kPrefDrop, kPrefFast, kPrefCcw, kPrefCw};
	for (const char* key : keys)
		first.SetInt8(key, first.GetInt8(key));
	first.SetInt32(kPrefStartLevel, first.GetInt32(kPrefStartLevel));
	std::vector<char> before = Bytes();
	ASSERT_TRUE(first.Save());
	EXPECT_EQ(Bytes(), before);	// nothing changed
	TPreferences loaded("Pelmora_data");
	EXPECT_EQ(loaded.GetInt8(kPrefLeft), 'A');
	EXPECT_EQ(loaded.GetInt32(kPrefStartLevel), 6);
}

TEST_F(SharedSaveTest, AFileKeepsExactlyItsKeysUnlessAChangeNeedsOne)
{
	struct Case {
		const char* what;
		std::function<void(TPreferences&)> change;
		std::vector<std::string> keys;	// the file's, in its order
	};
	const Case cases[] = {
		{"nothing", [](TPreferences&) {}, {"start_level", "sounds_on"}},
		{"an option it holds", [](TPreferences& p) { p.SetInt32(kPrefStartLevel, 5); },
			{"start_level", "sounds_on"}},
		{"an option it lacks", [](TPreferences& p) { p.SetBool(kPrefShowNext, false); },
			{"start_level", "sounds_on", "show_next"}},
		{"a binding set to its default", [](TPreferences& p) { p.SetInt8(kPrefLeft, 'J'); },
			{"start_level", "sounds_on", "left"}},
		{"a score that does not enter", [](TPreferences& p) { p.InsertNewScore(nullptr, 0); },
			{"start_level", "sounds_on"}},
		{"a score that enters", [](TPreferences& p) { p.InsertNewScore(nullptr, 40); },
			{"start_level", "sounds_on", "score", "name"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		{
			BMessage file(kPreferencesWhat);
			file.AddInt32(kPrefStartLevel, 3);
			file.AddBool(kPrefSoundsOn, false);
			WriteFile(file);
		}
		std::vector<char> before = Bytes();
		{
			TPreferences prefs("Pelmora_data");
			ASSERT_EQ(prefs.InitCheck(), B_OK);
			c.change(prefs);
			ASSERT_TRUE(prefs.Save());
		}
		BMessage loaded = Loaded();
		std::vector<std::string> keys;
		char* name = nullptr;
		type_code type;
		int32 count = 0;
		for (int32 i = 0; loaded.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
			keys.push_back(name);
			if (keys.back() == "score" || keys.back() == "name") {
				EXPECT_EQ(count, 10) << name;
			}
		}
		EXPECT_EQ(keys, c.keys);
		int32 level = 0;
		if (c.keys.size() == 2 && loaded.FindInt32(kPrefStartLevel, &level) == B_OK && level == 3) {
			EXPECT_EQ(Bytes(), before);
		}
	}
}

TEST_F(SharedSaveTest, ANameReachesItsEntryWhereverTheOtherRunsEntriesMovedIt)
{
	// The other run's BOB is saved while this run's entry waits for its name: the save between
	// moves it below BOB, and the name typed afterwards still reaches it.
	struct Case {
		const char* what;
		int32 theirs;
		int32 ours;
		Table expected;
	};
	const Case cases[] = {
		{"equal scores", 5, 5, {{900, "OLD"}, {100, "LOW"}, {5, "BOB"}, {5, "ANN"}}},
		{"a higher score of theirs", 50, 5, {{900, "OLD"}, {100, "LOW"}, {50, "BOB"}, {5, "ANN"}}},
		{"a higher score of ours", 5, 50, {{900, "OLD"}, {100, "LOW"}, {50, "ANN"}, {5, "BOB"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		SetUp();
		uint32 entry = 0;
		TPreferences::SetNamePrompt(nullptr);
		TPreferences first("Pelmora_data");
		{
			TPreferences second("Pelmora_data");
			Enter(second, c.theirs, "BOB");
		}
		ASSERT_TRUE(first.InsertNewScore(nullptr, c.ours));
		for (int32 i = 0; i < 10 && entry == 0; i++)
			entry = first.EntryAt(i);
		ASSERT_NE(entry, 0u);
		ASSERT_TRUE(first.Save());
		first.SetEntryName(entry, "ANN");
		ASSERT_TRUE(first.Save());
		EXPECT_EQ(OnDisk(), c.expected);
	}
}

TEST_F(SharedSaveTest, ANameTypedForAnEntryPushedOutGoesOnNoOtherEntry)
{
	TPreferences first("Pelmora_data");
	ASSERT_TRUE(first.InsertNewScore(nullptr, 150));
	uint32 entry = first.EntryAt(1);
	ASSERT_NE(entry, 0u);
	ASSERT_TRUE(first.Save());
	{
		TPreferences second("Pelmora_data");
		for (int32 i = 0; i < 10; i++)
			Enter(second, 1000 + i, ("P" + std::to_string(i)).c_str());
	}
	ASSERT_TRUE(first.Save());
	EXPECT_EQ(first.EntryRow(entry), -1);
	first.SetEntryName(entry, "ANN");
	ASSERT_TRUE(first.Save());
	Table table = OnDisk();
	ASSERT_EQ(table.size(), 10u);
	for (const auto& [score, name] : table) {
		EXPECT_NE(name, "ANN");
		EXPECT_EQ(name, "P" + std::to_string(score - 1000));
	}
}

// Another holder of the settings folder's lock: a run stopped in the middle of its save.
class FolderHolder {
public:
	explicit FolderHolder(const std::string& folder)
		:
		fFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
	{
		EXPECT_GE(fFd, 0);
		EXPECT_EQ(flock(fFd, LOCK_EX), 0);
	}
	~FolderHolder() { Release(); }
	void Release()
	{
		if (fFd >= 0)
			close(fFd);
		fFd = -1;
	}

private:
	int fFd;
};

TEST_F(SharedSaveTest, ALockHeldPastThePatienceIsWaitedForAgainThenToldAtTheEnd)
{
	std::vector<char> before = Bytes();
	{
		TPreferences prefs("Pelmora_data");
		prefs.SetLockPatience(std::chrono::milliseconds(50));
		FolderHolder holder(fScratch.Path());
		prefs.SetInt32(kPrefStartLevel, 8);
		EXPECT_FALSE(prefs.Save());	// not yet: the saver tries again
		EXPECT_TRUE(sTold.empty());
		EXPECT_EQ(Bytes(), before);
		// Once the holder lets go, the saver's next try saves.
		holder.Release();
		prefs.WaitForSaves();
		EXPECT_EQ(TPreferences("Pelmora_data").GetInt32(kPrefStartLevel), 8);
		EXPECT_TRUE(sTold.empty());
	}
	before = Bytes();
	testing::internal::CaptureStderr();
	bool closed = true;
	{
		TPreferences prefs("Pelmora_data");
		prefs.SetLockPatience(std::chrono::milliseconds(50));
		FolderHolder holder(fScratch.Path());
		prefs.SetInt32(kPrefStartLevel, 9);
		prefs.SaveSoon();
		// The end of the run does not wait for ever: its save fails and says so.
		closed = prefs.Close();
	}
	std::string told = testing::internal::GetCapturedStderr();
	EXPECT_FALSE(closed);
	EXPECT_EQ(Bytes(), before);
	ASSERT_EQ(sTold.size(), 1u);
	EXPECT_EQ(sTold[0].first, fScratch.File());
	EXPECT_EQ(sTold[0].second, "Resource temporarily unavailable");
	EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
	EXPECT_NE(told.find("could not save the settings to " + fScratch.File()), std::string::npos)
		<< told;
}

}	// namespace
