// Names typed in several runs on one file, for entries that were saved before they were named and
// that another run's save then moved or pushed out: each name reaches the entry it was typed for,
// or no entry at all.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int32, std::string>> Table;

// The entry each prompt opened for, by store.
std::map<TPreferences*, uint32> sLastEntry;

// One step of a case: run `run` ranks `score` and saves the entry unnamed, or types `name` for
// its last entry and saves.
struct Step {
	int run;
	int32 score;	// 0: the step types `name`
	const char* name;
};

class TwoRunsNamesTest : public testing::Test {
protected:
	void SetUp() override
	{
		TPreferences::SetNamePrompt([](TPreferences* prefs, TWindow*, int, uint32 entry) {
			sLastEntry[prefs] = entry;
		});
		TPreferences::SetSaveFailedHook(nullptr);
	}
	void TearDown() override
	{
		TPreferences::SetNamePrompt(nullptr);
		sLastEntry.clear();
	}

	// Eight high entries, then two low ones that the runs' scores push out.
	void StartFile()
	{
		unlink(fScratch.File().c_str());
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		for (int32 i = 0; i < 8; i++) {
			prefs.ReplaceInt32(kPrefScore, i, 1000 - 100 * i);
			prefs.ReplaceString(kPrefName, i, ("H" + std::to_string(i)).c_str());
		}
		prefs.ReplaceInt32(kPrefScore, 8, 2);
		prefs.ReplaceString(kPrefName, 8, "LOW");
		prefs.ReplaceInt32(kPrefScore, 9, 1);
		prefs.ReplaceString(kPrefName, 9, "LOWER");
	}

	// The rows under the eight high entries.
	Table Bottom()
	{
		BMessage loaded;
		BFile file(fScratch.File().c_str(), B_READ_ONLY);
		EXPECT_EQ(loaded.Unflatten(&file), B_OK);
		Table table;
		for (int32 i = 8; i < 10; i++) {
			int32 score = 0;
			const char* name = "";
			loaded.FindInt32(kPrefScore, i, &score);
			loaded.FindString(kPrefName, i, &name);
			table.emplace_back(score, name);
		}
		return table;
	}

	ScratchSettings fScratch;
};

TEST_F(TwoRunsNamesTest, ANameReachesItsOwnEntryOrNone)
{
	struct Case {
		const char* what;
		std::vector<Step> steps;
		Table bottom;
	};
	const Case cases[] = {
		{"two unnamed 50s, a 60 pushes the lower out, its run names first",
			{{0, 50, nullptr}, {1, 50, nullptr}, {2, 60, nullptr}, {1, 0, "BOB"}, {0, 0, "ANN"}},
			{{60, ""}, {50, "ANN"}}},
		{"the same, the other order of names",
			{{0, 50, nullptr}, {1, 50, nullptr}, {2, 60, nullptr}, {0, 0, "ANN"}, {1, 0, "BOB"}},
			{{60, ""}, {50, "ANN"}}},
		{"the 60 named too, last",
			{{0, 50, nullptr}, {1, 50, nullptr}, {2, 60, nullptr}, {1, 0, "BOB"}, {0, 0, "ANN"},
				{2, 0, "CAT"}},
			{{60, "CAT"}, {50, "ANN"}}},
		{"a 50 of the same run as the pushed-out one, named after",
			{{0, 50, nullptr}, {1, 50, nullptr}, {2, 60, nullptr}, {1, 0, "BOB"}, {1, 55, nullptr},
				{1, 0, "BEA"}, {0, 0, "ANN"}},
			{{60, ""}, {55, "BEA"}}},
		{"both pushed out: neither name anywhere",
			{{0, 5, nullptr}, {1, 5, nullptr}, {2, 60, nullptr}, {2, 0, "CAT"}, {2, 70, nullptr},
				{1, 0, "BOB"}, {0, 0, "ANN"}},
			{{70, ""}, {60, "CAT"}}},
		{"nothing pushed out: each name on its own 50",
			{{0, 50, nullptr}, {1, 50, nullptr}, {1, 0, "BOB"}, {0, 0, "ANN"}},
			{{50, "ANN"}, {50, "BOB"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		StartFile();
		TPreferences a("Pelmora_data");
		TPreferences b("Pelmora_data");
		TPreferences cat("Pelmora_data");
		TPreferences* runs[] = {&a, &b, &cat};
		for (const Step& step : c.steps) {
			TPreferences* run = runs[step.run];
			if (step.score != 0) {
				ASSERT_TRUE(run->InsertNewScore(nullptr, step.score));
			} else {
				run->SetEntryName(sLastEntry[run], step.name);
			}
			ASSERT_TRUE(run->Save());
		}
		EXPECT_EQ(Bottom(), c.bottom);
		for (TPreferences* run : runs)
			ASSERT_TRUE(run->Close());
		EXPECT_EQ(Bottom(), c.bottom);
	}
}

}	// namespace
