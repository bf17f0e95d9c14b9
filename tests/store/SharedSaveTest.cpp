// Saves that share the file with other runs, and saves that fail: two stores on one file stand
// for two runs of the game at once. A save keeps what the other saved since (its high-score
// entries, the options it changed) and never writes an entry twice; a failure is told once for
// each cause.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

}	// namespace
