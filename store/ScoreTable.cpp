#include "ScoreTable.h"

#include "SettingsKeys.h"

#include <Message.h>

#include <algorithm>
#include <numeric>

namespace {

// Pads one array of the table to ten entries in place; false when it is not ten entries long
// then, as when the field refuses the default's size or holds more (entries past the tenth are
// never shown nor ranked, and are left out when the array is stored anew).
bool
fill_array(BMessage* message, const char* name, type_code type)
{
	int32 count = 0;
	type_code found;
	if (message->GetInfo(name, &found, &count) != B_OK)
		count = 0;
	// Each pass adds one entry or gives up, so the loop ends whatever the field takes.
	for (; count < kScoreTableSize; count++) {
		status_t added = type == B_INT32_TYPE ? message->AddInt32(name, 0)
			: message->AddString(name, kNoScoreName);
		if (added != B_OK)
			return false;
	}
	return message->GetInfo(name, &found, &count) == B_OK && found == type
		&& count == kScoreTableSize;
}

}	// namespace


int32
rank_score(const ScoreRows& rows, int32 score)
{
	int32 at = std::min<int32>((int32)rows.size(), kScoreTableSize);
	while (at > 0 && rows[at - 1].score < score)
		at--;
	return at;
}


int32
score_ordinal(const ScoreRows& rows, int32 row)
{
	int32 ordinal = 0;
	for (int32 i = 0; i < row && i < (int32)rows.size(); i++)
		ordinal += rows[i].score == rows[row].score ? 1 : 0;
	return ordinal;
}


MergedScores
merge_score_tables(const ScoreRows* disk, const ScoreRows& run, const std::vector<RunEntry>& entries)
{
	const ScoreRows& base = disk != nullptr ? *disk : run;
	ScoreRows rows(base.begin(), base.begin() + std::min<size_t>(base.size(), kScoreTableSize));
	rows.resize(kScoreTableSize, ScoreRow{0, kNoScoreName});
	std::vector<int32> owner(kScoreTableSize, -1);	// the entry each row is, or -1

	// In the order the run's table holds them, so that entries of one score keep their order.
	std::vector<int32> order(entries.size());
	std::iota(order.begin(), order.end(), 0);
	std::stable_sort(order.begin(), order.end(), [&](int32 a, int32 b) {
		return entries[a].row < entries[b].row;
	});

	if (disk == nullptr) {
		for (int32 e : order) {
			int32 row = entries[e].row;
			if (row >= 0 && row < kScoreTableSize && owner[row] < 0
				&& rows[row].score == entries[e].score)
				owner[row] = e;
		}
	} else {
		// Entries the file held: the same score under the name written, at the same place among
		// the entries of that score. No save takes an entry from above it (another run's entry
		// of its score ranks below it, and the table loses entries only at its bottom), so an
		// entry of this score and name anywhere else is another's, and the place empty or held
		// by another name means this entry is gone: its name goes on no other.
		for (int32 e : order) {
			const RunEntry& entry = entries[e];
			if (!entry.written)
				continue;
			int32 ordinal = 0;
			for (int32 i = 0; i < kScoreTableSize; i++) {
				if (rows[i].score != entry.score)
					continue;
				if (ordinal++ != entry.writtenOrdinal)
					continue;
				if (owner[i] < 0 && rows[i].name == entry.writtenName)
					owner[i] = e;
				break;
			}
		}
		// New entries rank into the file's table as the ranking puts them.
		for (int32 e : order) {
			const RunEntry& entry = entries[e];
			if (entry.written)
				continue;
			int32 at = rank_score(rows, entry.score);
			if (at >= kScoreTableSize)
				continue;
			rows.insert(rows.begin() + at, ScoreRow{entry.score, std::string()});
			owner.insert(owner.begin() + at, e);
			rows.resize(kScoreTableSize);
			owner.resize(kScoreTableSize);
		}
	}

	MergedScores merged;
	for (int32 i = 0; i < kScoreTableSize; i++) {
		if (owner[i] < 0)
			continue;
		RunEntry entry = entries[owner[i]];
		// An entry waiting for its name goes without one: the name it holds in memory is that of
		// the entry it took the place of.
		rows[i].name = entry.named ? entry.name : std::string();
		entry.row = i;
		merged.entries.push_back(entry);
	}
	merged.rows = std::move(rows);
	return merged;
}


bool
has_score_table(const BMessage& message)
{
	type_code type;
	return message.GetInfo(kPrefScore, &type) == B_OK || message.GetInfo(kPrefName, &type) == B_OK;
}


ScoreRows
read_score_table(const BMessage& message)
{
	ScoreRows rows;
	for (int32 i = 0; i < kScoreTableSize; i++) {
		ScoreRow row{0, kNoScoreName};
		message.FindInt32(kPrefScore, i, &row.score);
		const char* name;
		if (message.FindString(kPrefName, i, &name) == B_OK)
			row.name = name;
		rows.push_back(row);
	}
	return rows;
}


void
repair_score_table(BMessage* message)
{
	type_code type;
	bool fixedSize = false;
	// A score array of another type reads as none.
	if (message->GetInfo(kPrefScore, &type, &fixedSize) == B_OK && type != B_INT32_TYPE)
		message->RemoveName(kPrefScore);
	// Names of another type read as none; fixed-size names (a file written elsewhere) take only
	// names of their one length, so they are kept but stored anew.
	bool rebuildNames = false;
	if (message->GetInfo(kPrefName, &type, &fixedSize) == B_OK) {
		if (type != B_STRING_TYPE)
			message->RemoveName(kPrefName);
		else
			rebuildNames = fixedSize;
	}

	if (!fill_array(message, kPrefScore, B_INT32_TYPE)) {
		std::vector<int32> kept;
		for (int32 i = 0; i < kScoreTableSize; i++) {
			int32 score;
			if (message->FindInt32(kPrefScore, i, &score) != B_OK)
				break;
			kept.push_back(score);
		}
		message->RemoveName(kPrefScore);
		for (int32 i = 0; i < kScoreTableSize; i++)
			message->AddInt32(kPrefScore, i < (int32)kept.size() ? kept[i] : 0);
	}
	if (rebuildNames || !fill_array(message, kPrefName, B_STRING_TYPE)) {
		std::vector<std::string> kept;
		for (int32 i = 0; i < kScoreTableSize; i++) {
			const char* name;
			if (message->FindString(kPrefName, i, &name) != B_OK)
				break;
			kept.push_back(name);
		}
		message->RemoveName(kPrefName);
		for (int32 i = 0; i < kScoreTableSize; i++)
			message->AddString(kPrefName, i < (int32)kept.size() ? kept[i].c_str() : kNoScoreName);
	}
}


void
write_score_table(BMessage* message, const ScoreRows& rows)
{
	repair_score_table(message);
	for (int32 i = 0; i < kScoreTableSize && i < (int32)rows.size(); i++) {
		message->ReplaceInt32(kPrefScore, i, rows[i].score);
		message->ReplaceString(kPrefName, i, rows[i].name.c_str());
	}
}
