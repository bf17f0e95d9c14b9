// The high-score table's rules: ten entries, best first; where a new score ranks; how a table of
// another shape is brought to ten and ten; and how a save brings together the table it finds in
// the file with this run's own entries, which are known by what they are, not by where they stood.
#ifndef SCORE_TABLE_H
#define SCORE_TABLE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class BMessage;

const int32 kScoreTableSize = 10;
// The name of an entry nobody has made.
inline constexpr const char* kNoScoreName = "--";

struct ScoreRow {
	int32 score;
	std::string name;

	bool operator==(const ScoreRow& other) const = default;
};
typedef std::vector<ScoreRow> ScoreRows;

// An entry this run ranked into the table, followed until it leaves the ten.
struct RunEntry {
	uint32 id;	// never 0
	int32 score;
	// The player's name once named; until then the name of the entry it took the place of, which
	// the table in memory shows and the file never gets.
	std::string name;
	bool named;
	int32 row;	// where it stands in this run's table
	// Once a file has held it: as the ordinal-th entry of its score (0 the first), under this name.
	bool written;
	std::string writtenName;
	int32 writtenOrdinal;
};

struct MergedScores {
	ScoreRows rows;	// ten, as the file gets them: an entry of this run not yet named has no name
	std::vector<RunEntry> entries;	// this run's entries still in the ten, at their new rows
};

// Where a score ranks: below every entry it does not beat, found from the bottom up; 10 when it
// does not enter.
int32 rank_score(const ScoreRows& rows, int32 score);

// Entries above `row` with the same score as it.
int32 score_ordinal(const ScoreRows& rows, int32 row);

// The table a save writes. With a table from the file (`disk`), that table is taken as it stands,
// hand edits included: entries this run wrote before are found again (and take the name typed
// since), new ones rank into it, and one that is no longer there (pushed out by another run,
// removed by hand) stays out. Without one (no file, or this run set its table whole), the run's
// own table is written. Either way the result has ten entries.
MergedScores merge_score_tables(const ScoreRows* disk, const ScoreRows& run,
	const std::vector<RunEntry>& entries);

// Whether the message holds either array of the table.
bool has_score_table(const BMessage& message);
// The first ten entries; a missing or mistyped value reads as 0 or "--".
ScoreRows read_score_table(const BMessage& message);
// Brings both arrays to exactly ten entries of their own type that can be replaced in place with
// a value of any length: padded where they can be, otherwise stored anew at the end.
void repair_score_table(BMessage* message);
// Repairs the table, then sets its ten entries.
void write_score_table(BMessage* message, const ScoreRows& rows);

#endif
