// High-score tables that the flattened format allows but that our own writer never produces:
// fixed-size names, scores of another type or item size, arrays of lengths that disagree. The game
// over of each one ends, its name is stored, and the saved file holds ten scores and ten names.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Items of `width` bytes each, back to back without sizes: the format's fixed-size strings.
void
AddFixedNames(BMessage& file, int width, const std::vector<std::string>& names)
{
	for (const std::string& name : names) {
		std::vector<char> item(width, '\0');
		// At most width - 1 bytes are copied into a zeroed item, so each item ends in a NUL
		// however long the name is. With width 4, "ABC" just fits; with width 1 nothing is copied
		// and the name is empty.
		memcpy(item.data(), name.data(), std::min<size_t>(name.size(), width - 1));
		// The last argument marks the item as fixed-size, which sets this field apart from one
		// built with AddString. The twelve-name case calls this function twice with the same
		// width, so that both batches go into one field of 4-byte items.
		file.AddData(kPrefName, B_STRING_TYPE, item.data(), width, true);
	}
}


void
AddScores(BMessage& file, const std::vector<int32>& scores)
{
	for (int32 score : scores)
		file.AddInt32(kPrefScore, score);
}


void
AddNames(BMessage& file, const std::vector<std::string>& names)
{
	for (const std::string& name : names)
		file.AddString(kPrefName, name.c_str());
}


// The index is appended to the prefix as text: "A0" with a count of 10 gives "A00" to "A09", which
// with their NUL fill a 4-byte item exactly.
std::vector<std::string>
Numbered(const char* prefix, int count)
{
	std::vector<std::string> names;
	for (int i = 0; i < count; i++)
		names.push_back(prefix + std::to_string(i));
	return names;
}


// Falls by 100 a row: Hundreds(1200, 12) runs from 1200 down to 100, so eight of its scores stand
// above a 450.
std::vector<int32>
Hundreds(int32 from, int count)
{
	std::vector<int32> scores;
	for (int i = 0; i < count; i++)
		scores.push_back(from - 100 * i);
	return scores;
}


// Turns every int64 field into an int32 one of 8-byte items, which the message cannot build.
void
Int64AsInt32(std::vector<char>& bytes)
{
	// The type codes 'LLNG' and 'LONG' are matched with their bytes reversed, as a little-endian
	// machine stores them. Only the code is overwritten, by one of the same length, so the item
	// sizes and offsets around it still describe 8-byte items. The bound i + 4 keeps the compare
	// inside the buffer.
	for (size_t i = 17; i + 4 <= bytes.size(); i++) {
		if (memcmp(bytes.data() + i, "GNLL", 4) == 0)
			memcpy(bytes.data() + i, "GNOL", 4);
	}
}


// The name prompt takes the place of the high-score window: it notes the row in sPrompted and
// stores a name at once, so both can be checked as soon as InsertNewScore returns. A test has to
// write its file before it constructs the store, which loads it.
class DamagedScoreTableTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFile = fScratch.File();
		// -1 is no row of the table, so a prompt that was not called cannot pass for one at row 0.
		sPrompted = -1;
		// As the high-score window does when the player presses Enter.
		TPreferences::SetNamePrompt([](TPreferences* prefs, TWindow*, int index, uint32) {
			sPrompted = index;
			prefs->SetNameAt(index, "ALICE");
		});
	}

	void TearDown() override
	{
		// The prompt belongs to the class and not to one store, so it would outlive this fixture
		// and answer in later tests of the same process.
		TPreferences::SetNamePrompt(nullptr);
	}

	void WriteFile(const std::vector<char>& bytes)
	{
		// The cases of one test share this path, and the file still holds the save of the case
		// before. Truncating keeps a shorter table from being followed by the old file's last
		// bytes.
		std::ofstream out(fFile, std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), bytes.size());
	}

	ScratchSettings fScratch;
	std::string fFile;
	// Static because the prompt lambda captures nothing and so has no fixture object to write to.
	static int sPrompted;
};

int DamagedScoreTableTest::sPrompted;

}	// namespace

TEST_F(DamagedScoreTableTest, GameOverEndsStoresTheNameAndSavesTenAndTen)
{
	const std::vector<std::string> kDashes(10, "--");
	// The expected rows are those after the insert: both lists are brought to ten, then 450 goes
	// in and the last row falls out. For twelve scores and three names, 1200 to 500 fill rows 0 to
	// 7, 450 takes row 8 and 400 row 9; the names are A, B, C, five times "--", ALICE, "--".
	struct Case {
		const char* what;
		std::function<void(BMessage&)> table;
		// Edits the flattened bytes, for a table that cannot be made through the message's own
		// calls; nullptr leaves them as they are.
		std::function<void(std::vector<char>&)> patch;
		bool loads;
		// Row of the 450, counted from 0. It goes below higher scores only: under 500 and above
		// 400 it is 1.
		int position;
		std::vector<int32> scores;
		// Names survive even when the scores beside them are unusable: with 2-byte scores all ten
		// read as 0, yet X, Y and Z stay and move to rows 1 to 3 under ALICE.
		std::vector<std::string> names;
	} cases[] = {
		{"three fixed-size names of 4 bytes",
			[](BMessage& f) { AddScores(f, {500, 400, 300}); AddFixedNames(f, 4, {"ABC", "DEF", "GHI"}); },
			nullptr, true, 1, {500, 450, 400, 300, 0, 0, 0, 0, 0, 0},
			{"ABC", "ALICE", "DEF", "GHI", "--", "--", "--", "--", "--", "--"}},
		{"three fixed-size names of 1 byte",
			[](BMessage& f) { AddScores(f, {500, 400, 300}); AddFixedNames(f, 1, {"", "", ""}); },
			nullptr, true, 1, {500, 450, 400, 300, 0, 0, 0, 0, 0, 0},
			{"", "ALICE", "", "", "--", "--", "--", "--", "--", "--"}},
		{"three fixed-size names of 3 bytes, the default's size",
			[](BMessage& f) { AddScores(f, {500, 400, 300}); AddFixedNames(f, 3, {"AB", "CD", "EF"}); },
			nullptr, true, 1, {500, 450, 400, 300, 0, 0, 0, 0, 0, 0},
			{"AB", "ALICE", "CD", "EF", "--", "--", "--", "--", "--", "--"}},
		{"ten fixed-size names of 16 bytes",
			[](BMessage& f) { AddScores(f, Hundreds(1000, 10)); AddFixedNames(f, 16, Numbered("N", 10)); },
			nullptr, true, 6, {1000, 900, 800, 700, 600, 500, 450, 400, 300, 200},
			{"N0", "N1", "N2", "N3", "N4", "N5", "ALICE", "N6", "N7", "N8"}},
		{"twelve fixed-size names and twelve scores",
			[](BMessage& f) { AddScores(f, Hundreds(1200, 12)); AddFixedNames(f, 4, Numbered("A0", 10)); AddFixedNames(f, 4, {"A10", "A11"}); },
			nullptr, true, 8, {1200, 1100, 1000, 900, 800, 700, 600, 500, 450, 400},
			{"A00", "A01", "A02", "A03", "A04", "A05", "A06", "A07", "ALICE", "A08"}},
		{"scores of 8-byte items",
			[](BMessage& f) { f.AddInt64(kPrefScore, 500); f.AddInt64(kPrefScore, 400); AddNames(f, {"X", "Y"}); },
			Int64AsInt32, false, 0, {450, 0, 0, 0, 0, 0, 0, 0, 0, 0},
			{"ALICE", "--", "--", "--", "--", "--", "--", "--", "--", "--"}},
		{"scores of 2-byte items",
			[](BMessage& f) { f.AddInt16(kPrefScore, 5); f.AddInt16(kPrefScore, 4); AddNames(f, {"X", "Y", "Z"}); },
			nullptr, true, 0, {450, 0, 0, 0, 0, 0, 0, 0, 0, 0},
			{"ALICE", "X", "Y", "Z", "--", "--", "--", "--", "--", "--"}},
		{"three scores, seven names",
			[](BMessage& f) { AddScores(f, {500, 400, 300}); AddNames(f, Numbered("V", 7)); },
			nullptr, true, 1, {500, 450, 400, 300, 0, 0, 0, 0, 0, 0},
			{"V0", "ALICE", "V1", "V2", "V3", "V4", "V5", "V6", "--", "--"}},
		{"twelve scores, three names",
			[](BMessage& f) { AddScores(f, Hundreds(1200, 12)); AddNames(f, {"A", "B", "C"}); },
			nullptr, true, 8, {1200, 1100, 1000, 900, 800, 700, 600, 500, 450, 400},
			{"A", "B", "C", "--", "--", "--", "--", "--", "ALICE", "--"}},
		{"ten scores, no names",
			[](BMessage& f) { AddScores(f, {300, 200, 100, 0, 0, 0, 0, 0, 0, 0}); },
			nullptr, true, 0, {450, 300, 200, 100, 0, 0, 0, 0, 0, 0},
			{"ALICE", "--", "--", "--", "--", "--", "--", "--", "--", "--"}},
		{"no scores, ten fixed-size names",
			[](BMessage& f) { AddFixedNames(f, 4, std::vector<std::string>(10, "NNN")); },
			nullptr, true, 0, {450, 0, 0, 0, 0, 0, 0, 0, 0, 0},
			{"ALICE", "NNN", "NNN", "NNN", "NNN", "NNN", "NNN", "NNN", "NNN", "NNN"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage file(kPreferencesWhat);
		file.AddInt32(kPrefStartLevel, 7);
		c.table(file);
		std::vector<char> bytes(file.FlattenedSize());
		ASSERT_EQ(file.Flatten(bytes.data(), bytes.size()), B_OK);
		if (c.patch)
			c.patch(bytes);
		WriteFile(bytes);

		// SetUp runs once for the whole loop, so without this reset a case whose prompt stays
		// silent would be judged by the row of the case before.
		sPrompted = -1;
		{
			// Nothing here asks for a save: the end of the block destroys the store, which writes
			// the file. The block has to close before the file is read back below.
			TPreferences prefs("Pelmora_data");
			EXPECT_EQ(prefs.InitCheck() == B_OK, c.loads);
			// A file that does not load leaves the store to be filled with defaults, so the insert
			// below starts from an empty table.
			if (prefs.InitCheck() != B_OK)
				prefs.ApplyDefaults();
			EXPECT_TRUE(prefs.InsertNewScore(nullptr, 450));
			EXPECT_EQ(sPrompted, c.position);
		}	// saved

		BMessage saved;
		BFile in(fFile.c_str(), B_READ_ONLY);
		ASSERT_EQ(saved.Unflatten(&in), B_OK);
		type_code type;
		int32 count = 0;
		ASSERT_EQ(saved.GetInfo(kPrefScore, &type, &count), B_OK);
		// The count alone would not do: the file may have come in with 2-byte scores, and the
		// saved field has to be of the 4-byte type.
		EXPECT_EQ(type, B_INT32_TYPE);
		EXPECT_EQ(count, 10);
		ASSERT_EQ(saved.GetInfo(kPrefName, &type, &count), B_OK);
		EXPECT_EQ(type, B_STRING_TYPE);
		EXPECT_EQ(count, 10);
		std::vector<int32> scores;
		std::vector<std::string> names;
		for (int32 i = 0; i < 10; i++) {
			// The starting values -1 and "?" occur in no expected list, so an item that cannot be
			// read shows up as a mismatch.
			int32 score = -1;
			saved.FindInt32(kPrefScore, i, &score);
			scores.push_back(score);
			const char* name = "?";
			saved.FindString(kPrefName, i, &name);
			names.push_back(name);
		}
		EXPECT_EQ(scores, c.scores);
		EXPECT_EQ(names, c.names);
		// The rest of the file is kept where it loaded.
		int32 level = 0;
		saved.FindInt32(kPrefStartLevel, &level);
		// 7 was put in the file above; 1 is the default, expected where the file was refused and
		// ApplyDefaults filled the store.
		EXPECT_EQ(level, c.loads ? 7 : 1);
	}
}

TEST_F(DamagedScoreTableTest, FixedSizeNamesTakeANewNameOfAnyLength)
{
	BMessage file(kPreferencesWhat);
	AddScores(file, Hundreds(1000, 10));
	AddFixedNames(file, 4, Numbered("N0", 10));
	std::vector<char> bytes(file.FlattenedSize());
	file.Flatten(bytes.data(), bytes.size());
	WriteFile(bytes);

	TPreferences::SetNamePrompt(nullptr);
	TPreferences prefs("Pelmora_data");
	ASSERT_EQ(prefs.InitCheck(), B_OK);
	// The first four names need 1 to 4 bytes with their NUL and fit the 4-byte items; the last
	// needs 23, so it can be stored only if the field stops being fixed-size.
	const char* const kNames[] = {"", "A", "AB", "ABC", "A NAME OF MANY LETTERS"};
	for (int32 i = 0; i < 5; i++) {
		prefs.SetNameAt(i, kNames[i]);
		EXPECT_EQ(prefs.NameAt(i), kNames[i]);
	}
	// The rows that were not renamed must come through the change of the field unharmed: row 5
	// keeps "N05", and the last score is still 1000 - 9 * 100 = 100.
	EXPECT_EQ(prefs.NameAt(5), "N05");
	EXPECT_EQ(prefs.ScoreAt(9), 100);
}
