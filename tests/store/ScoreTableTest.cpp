// The table's rules on their own: where a score ranks, and what a save makes of the table it finds
// in the file and this run's own entries. Each case is the file's table, the run's table and the
// run's entries, and what the save writes and where the run's entries end up.
#include <ScoreTable.h>
#include <SettingsKeys.h>

#include <Message.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten rows: the ones given, then 0 and "--".
ScoreRows
Ten(ScoreRows rows)
{
	// Only missing rows are filled, so Ten({}) is a table of nothing but 0 and "--". A list longer
	// than the table would lose its last rows.
	rows.resize(kScoreTableSize, ScoreRow{0, kNoScoreName});
	return rows;
}

// An entry that no save has written yet: the written flag is false, so the blank name and ordinal
// after it mean nothing. The row is its place in the run's own table.
RunEntry
Fresh(uint32 id, int32 score, int32 row, const char* typed = nullptr)
{
	// Without a typed name the flag is false and the text is a marker that must not reach a merged
	// table: the rows expected for such entries hold "" instead.
	return RunEntry{id, score, typed != nullptr ? typed : "PLACEHOLDER", typed != nullptr, row,
		false, std::string(), 0};
}

// An entry an earlier save put in the file. It is looked for there by its score, the name it was
// written with and its ordinal, which counts from 0 among the rows of that score. In a file of 5
// "BOB", 5 "" the second row has ordinal 1.
RunEntry
Written(uint32 id, int32 score, int32 row, const char* writtenName, int32 ordinal,
	const char* typed = nullptr)
{
	return RunEntry{id, score, typed != nullptr ? typed : "PLACEHOLDER", typed != nullptr, row,
		true, writtenName, ordinal};
}

// What is compared of an entry after a merge: which one it is and the row it ended on.
struct EntryAt {
	uint32 id;
	int32 row;

	bool operator==(const EntryAt& other) const = default;
};

// GoogleTest finds this by the namespace of its argument, so it stands in the unnamed namespace
// with EntryAt.
void
PrintTo(const EntryAt& entry, std::ostream* out)
{
	*out << "entry " << entry.id << " at " << entry.row;
}

}	// namespace

// Kept outside the unnamed namespace because ScoreRow is not declared in it, and a lookup by the
// argument's type would not find it there.
void
PrintTo(const ScoreRow& row, std::ostream* out)
{
	*out << row.score << " \"" << row.name << "\"";
}

// The rank is the row just under the lowest one whose score is at least as high. In the table out
// of order, 500 passes the rows of 0, stops at 900 in row 1 and gets 2.
TEST(ScoreTable, RankingGoesBelowEveryEntryItDoesNotBeat)
{
	const ScoreRows table = Ten({{500, "A"}, {400, "B"}, {400, "C"}, {300, "D"}});
	// Ranks count from 0, and 10 means the score does not enter. 400 goes under both rows of 400,
	// to 3; 1 beats only the padding and gets 4; 0 ties with the padding and so falls below all
	// ten rows.
	const struct {
		int32 score;
		int32 rank;
	} cases[] = {{600, 0}, {500, 1}, {450, 1}, {400, 3}, {1, 4}, {0, 10}, {-1, 10}};
	for (const auto& c : cases)
		EXPECT_EQ(rank_score(table, c.score), c.rank) << c.score;
	// A table out of order (edited by hand) is scanned from the bottom up all the same.
	EXPECT_EQ(rank_score(Ten({{100, "A"}, {900, "B"}}), 500), 2);
	EXPECT_EQ(rank_score(ScoreRows{}, 5), 0);
}

TEST(ScoreTable, MergeCases)
{
	struct Case {
		const char* what;
		// Kept apart from the rows, since no file and a file with an empty table are different
		// input.
		bool withDisk;
		ScoreRows disk;
		// The base of the result when there is no file. With a file its rows are not carried over,
		// only the entries are: 300 "OLD" is gone in the case edited by hand.
		ScoreRows run;
		std::vector<RunEntry> entries;
		ScoreRows written;	// the first rows of the ten; the rest 0 and "--"
		// The entries still followed after the save, in order, each with its new row. One that is
		// missing here was dropped, and a name typed for it later has no row to go to.
		std::vector<EntryAt> kept;
	};
	// In the case of EVE, entry 1 was written as 700 "" with ordinal 0. The file now has that row
	// at 1, under 800, so "ANN" goes there and not to the run's old row 0. In the last case 4
	// ranks under "H" at row 8, "I" moves to row 9, and "J" falls out.
	const Case cases[] = {
		{"no file: the run's table, an entry not yet named without a name", false, {},
			Ten({{500, "PLACEHOLDER"}, {100, "LOW"}}), {Fresh(1, 500, 0)},
			{{500, ""}, {100, "LOW"}}, {{1, 0}}},
		{"no file: an entry whose row the run has since set to another score is not kept", false,
			{}, Ten({{400, "SET"}, {100, "LOW"}}), {Fresh(1, 500, 0, "ANN")},
			{{400, "SET"}, {100, "LOW"}}, {}},
		{"no file: of two entries on one row the first keeps it", false, {},
			Ten({{500, "PLACEHOLDER"}}), {Fresh(1, 500, 0, "ANN"), Fresh(2, 500, 0, "BOB")},
			{{500, "ANN"}}, {{1, 0}}},
		{"no file: entries outside the ten are not kept", false, {}, Ten({{500, "A"}}),
			{Fresh(1, 500, -1, "ANN"), Fresh(2, 0, 10, "BOB")}, {{500, "A"}}, {}},
		{"a new entry ranks into the file's table", true,
			Ten({{900, "OLD"}, {100, "LOW"}}), Ten({{500, "PLACEHOLDER"}}), {Fresh(1, 500, 0, "ANN")},
			{{900, "OLD"}, {500, "ANN"}, {100, "LOW"}}, {{1, 1}}},
		{"equal scores: the new entry goes below the other run's", true,
			Ten({{5, "BOB"}}), Ten({{5, "PLACEHOLDER"}}), {Fresh(1, 5, 0)},
			{{5, "BOB"}, {5, ""}}, {{1, 1}}},
		{"a name typed after the other run saved reaches the entry where it went", true,
			Ten({{5, "BOB"}, {5, ""}}), Ten({{5, "BOB"}, {5, ""}}),
			{Written(1, 5, 1, "", 1, "ANN")},
			{{5, "BOB"}, {5, "ANN"}}, {{1, 1}}},
		{"the name of an entry that moved down does not stay on the entry now there", true,
			Ten({{9, "BOB"}, {7, "ANN"}, {6, ""}}), Ten({{9, "BOB"}, {7, "ANN"}, {6, "PLACEHOLDER"}}),
			{Written(1, 7, 1, "ANN", 0, "ANN"), Written(2, 6, 2, "", 0, "CAT")},
			{{9, "BOB"}, {7, "ANN"}, {6, "CAT"}}, {{1, 1}, {2, 2}}},
		{"an entry pushed out by the other run stays out, its name with it", true,
			Ten({{19, "P9"}, {18, "P8"}, {17, "P7"}, {16, "P6"}, {15, "P5"}, {14, "P4"}, {13, "P3"},
				{12, "P2"}, {11, "P1"}, {10, "P0"}}),
			Ten({{5, ""}}), {Written(1, 5, 0, "", 0, "ANN")},
			{{19, "P9"}, {18, "P8"}, {17, "P7"}, {16, "P6"}, {15, "P5"}, {14, "P4"}, {13, "P3"},
				{12, "P2"}, {11, "P1"}, {10, "P0"}}, {}},
		{"a new entry the other run's entries outrank does not enter", true,
			Ten({{19, "P9"}, {18, "P8"}, {17, "P7"}, {16, "P6"}, {15, "P5"}, {14, "P4"}, {13, "P3"},
				{12, "P2"}, {11, "P1"}, {10, "P0"}}),
			Ten({{5, "PLACEHOLDER"}}), {Fresh(1, 5, 0, "ANN")},
			{{19, "P9"}, {18, "P8"}, {17, "P7"}, {16, "P6"}, {15, "P5"}, {14, "P4"}, {13, "P3"},
				{12, "P2"}, {11, "P1"}, {10, "P0"}}, {}},
		{"two names typed in the wrong order: the lower entry's first", true,
			Ten({{700, ""}, {300, ""}}), Ten({{700, "PLACEHOLDER"}, {300, "PLACEHOLDER"}}),
			{Written(1, 700, 0, "", 0), Written(2, 300, 1, "", 0, "BOB")},
			{{700, ""}, {300, "BOB"}}, {{1, 0}, {2, 1}}},
		{"two names typed in the wrong order: then the higher one's", true,
			Ten({{800, "EVE"}, {700, ""}, {300, "BOB"}}),
			Ten({{700, "PLACEHOLDER"}, {300, "BOB"}}),
			{Written(1, 700, 0, "", 0, "ANN"), Written(2, 300, 1, "BOB", 0, "BOB")},
			{{800, "EVE"}, {700, "ANN"}, {300, "BOB"}}, {{1, 1}, {2, 2}}},
		{"two unnamed entries of one score are told apart by their place among that score", true,
			Ten({{5, ""}, {5, ""}}), Ten({{5, "PLACEHOLDER"}, {5, "PLACEHOLDER"}}),
			{Written(1, 5, 0, "", 0), Written(2, 5, 1, "", 1, "SECOND")},
			{{5, ""}, {5, "SECOND"}}, {{1, 0}, {2, 1}}},
		{"both runs enter the same score under the same name: both stay, once each", true,
			Ten({{500, "ANN"}}), Ten({{500, "ANN"}}), {Fresh(1, 500, 0, "ANN")},
			{{500, "ANN"}, {500, "ANN"}}, {{1, 1}}},
		{"both runs' same entries saved again: none twice", true,
			Ten({{500, "ANN"}, {500, "ANN"}}), Ten({{500, "ANN"}, {500, "ANN"}}),
			{Written(1, 500, 1, "ANN", 1, "ANN")},
			{{500, "ANN"}, {500, "ANN"}}, {{1, 1}}},
		{"a table edited by hand is kept as edited, out of order too", true,
			Ten({{100, "MINE"}, {900, "HAND"}, {50, "LOW"}}), Ten({{300, "OLD"}}),
			{Fresh(1, 60, 1, "ANN")},
			{{100, "MINE"}, {900, "HAND"}, {60, "ANN"}, {50, "LOW"}}, {{1, 2}}},
		{"an entry renamed by hand is not brought back under its old name", true,
			Ten({{500, "ANNA"}}), Ten({{500, "ANN"}}), {Written(1, 500, 0, "ANN", 0, "ANN")},
			{{500, "ANNA"}}, {}},
		{"a file with fewer than ten entries is padded", true,
			ScoreRows{{900, "OLD"}, {800, "OLD2"}}, Ten({}), {Fresh(1, 850, 0, "ANN")},
			{{900, "OLD"}, {850, "ANN"}, {800, "OLD2"}}, {{1, 1}}},
		{"a file with more than ten entries: the first ten count", true,
			ScoreRows{{11, "A"}, {10, "B"}, {9, "C"}, {8, "D"}, {7, "E"}, {6, "F"}, {5, "G"},
				{4, "H"}, {3, "I"}, {2, "J"}, {1, "K"}},
			Ten({}), {Fresh(1, 4, 0, "ANN")},
			{{11, "A"}, {10, "B"}, {9, "C"}, {8, "D"}, {7, "E"}, {6, "F"}, {5, "G"}, {4, "H"},
				{4, "ANN"}, {3, "I"}}, {{1, 8}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// A null table stands for no file.
		MergedScores merged = merge_score_tables(c.withDisk ? &c.disk : nullptr, c.run, c.entries);
		EXPECT_EQ(merged.rows, Ten(c.written));
		std::vector<EntryAt> kept;
		for (const RunEntry& entry : merged.entries)
			kept.push_back(EntryAt{entry.id, entry.row});
		EXPECT_EQ(kept, c.kept);
	}
}

// Scores and names are two lists in the message and can differ in length. Each is padded or cut on
// its own, so a score without a name is kept, and so is a name without a score.
TEST(ScoreTable, ATableOfAnotherShapeIsBroughtToTenAndTen)
{
	struct Case {
		const char* what;
		std::vector<int32> scores;
		std::vector<const char*> names;
	};
	const Case cases[] = {
		{"none", {}, {}},
		{"three and seven", {3, 2, 1}, {"A", "B", "C", "D", "E", "F", "G"}},
		{"twelve and three", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {"A", "B", "C"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage message('pref');
		for (int32 score : c.scores)
			message.AddInt32(kPrefScore, score);
		for (const char* name : c.names)
			message.AddString(kPrefName, name);
		// False is expected only where neither list has a value.
		EXPECT_EQ(has_score_table(message), !c.scores.empty() || !c.names.empty());
		repair_score_table(&message);
		int32 count = 0;
		type_code type;
		// Asserted, as a count means nothing if the field is not there.
		ASSERT_EQ(message.GetInfo(kPrefScore, &type, &count), B_OK);
		EXPECT_EQ(count, 10);
		ASSERT_EQ(message.GetInfo(kPrefName, &type, &count), B_OK);
		EXPECT_EQ(count, 10);
		ScoreRows rows = read_score_table(message);
		for (int32 i = 0; i < 10; i++) {
			// With three scores and seven names, row 3 reads 0 and "D", and row 7 reads 0 and
			// "--". Of twelve scores, the last two, 2 and 1, are cut.
			EXPECT_EQ(rows[i].score, i < (int32)c.scores.size() ? c.scores[i] : 0);
			EXPECT_EQ(rows[i].name, i < (int32)c.names.size() ? c.names[i] : kNoScoreName);
		}
		// Any name fits in place afterwards.
		write_score_table(&message, Ten({{7, "A NAME LONGER THAN THE OLD ONE"}}));
		// The other nine rows must read 0 and "--" again, so a write replaces the whole table and
		// not just the rows that hold a score.
		EXPECT_EQ(read_score_table(message), Ten({{7, "A NAME LONGER THAN THE OLD ONE"}}));
	}
}
