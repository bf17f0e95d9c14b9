// The key window of one run while another run on the same file saves its own keys: the six
// bindings in the file are always one set of distinct keys, the last set saved whole, and a
// window saved as it was shown changes none of them, also when the file lacked them.
#include "AppTestSupport.h"
#include "TConfigureWindow.h"
#include "TLabelTextView.h"
#include "TTextView.h"

#include <File.h>
#include <Message.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kSix[] = {kPrefLeft, kPrefRight, kPrefDrop, kPrefFast, kPrefCcw, kPrefCw};

// The file this run starts from, written before it starts.
enum class StartFile { kNone, kFewKeys };

class KeyWindowTwoRunsTest : public AppFixture, public testing::WithParamInterface<StartFile> {
protected:
	void SetUp() override
	{
		if (GetParam() == StartFile::kFewKeys) {
			// A file of a few keys, as an older or hand-made one: no bindings, no table.
			BMessage few(kPreferencesWhat);
			few.AddInt32(kPrefStartLevel, 3);
			few.AddBool(kPrefSoundsOn, false);
			std::vector<char> bytes(few.FlattenedSize());
			few.Flatten(bytes.data(), bytes.size());
			std::filesystem::create_directories(fSettings.Path());
			std::ofstream out(fSettings.File(), std::ios::binary | std::ios::trunc);
			out.write(bytes.data(), bytes.size());
		}
		AppFixture::SetUp();
		fKeys = Main()->ConfigureWindow();
		Post(Main(), MSG_CONFIGURE);
		ASSERT_TRUE(ShownSoon(fKeys));
	}

	// What the next run reads: the six as the key window would show them.
	static std::vector<int8> SavedKeys()
	{
		TPreferences saved("Pelmora_data");
		std::vector<int8> keys;
		for (const char* key : kSix)
			keys.push_back(saved.GetInt8(key));
		return keys;
	}

	// Another run, started with this one, saves the set `keys` (in the order of kSix).
	static void OtherRunSaves(const std::vector<int8>& keys)
	{
		TPreferences other("Pelmora_data");
		for (int i = 0; i < 6; i++)
			other.SetInt8(kSix[i], keys[i]);
		ASSERT_TRUE(other.Save());
	}

	void TypeIn(int row, const char* bytes)
	{
		{
			BAutolock lock(fKeys);
			fKeys->RowAt(row)->TextView()->MakeFocus(true);
		}
		Display()->TypeKey(fKeys, bytes);
		ASSERT_TRUE(Idle());
	}

	void Save()
	{
		Post(fKeys, MSG_SAVE_KEYS);
		ASSERT_TRUE(HiddenSoon(fKeys));
		Prefs()->WaitForSaves();
	}

	TConfigureWindow* fKeys = nullptr;
};

TEST_P(KeyWindowTwoRunsTest, TheLastSetSavedWinsWholeAndNoKeyIsOnTwoActions)
{
	// The other run's left is A; this window still shows J there, so A is free in it for right.
	OtherRunSaves({'A', 'L', ' ', 'K', 'U', 'O'});
	TypeIn(1, "a");	// the rows top to bottom: left, right, cw, ccw, fast, drop
	Save();
	std::vector<int8> keys = SavedKeys();
	EXPECT_EQ(keys, (std::vector<int8>{'J', 'A', ' ', 'K', 'U', 'O'}));
	EXPECT_EQ(std::set<int8>(keys.begin(), keys.end()).size(), 6u);
}

TEST_P(KeyWindowTwoRunsTest, AWindowSavedAsItWasShownKeepsAnotherRunsSet)
{
	OtherRunSaves({'A', 'L', ' ', 'K', 'U', 'O'});
	Save();
	EXPECT_EQ(SavedKeys(), (std::vector<int8>{'A', 'L', ' ', 'K', 'U', 'O'}));
	// Changed and changed back is no change either.
	Post(Main(), MSG_CONFIGURE);
	ASSERT_TRUE(ShownSoon(fKeys));
	TypeIn(0, "z");
	TypeIn(0, "j");
	OtherRunSaves({'Q', 'L', ' ', 'K', 'U', 'O'});
	Save();
	EXPECT_EQ(SavedKeys(), (std::vector<int8>{'Q', 'L', ' ', 'K', 'U', 'O'}));
}

INSTANTIATE_TEST_SUITE_P(Files, KeyWindowTwoRunsTest,
	testing::Values(StartFile::kNone, StartFile::kFewKeys),
	[](const testing::TestParamInfo<StartFile>& info) {
		return info.param == StartFile::kNone ? std::string("NoFile") : std::string("FewKeys");
	});

}	// namespace
