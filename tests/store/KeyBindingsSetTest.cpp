// The six key bindings are one set of distinct keys: a save that carries a change of any of them
// writes this run's six whole, over the set another run saved, whatever keys the file or the
// store lacked; a save without such a change leaves the file's set as it is.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<int8> Six;	// left, right, drop, fast, ccw, cw
const char* const kSix[] = {kPrefLeft, kPrefRight, kPrefDrop, kPrefFast, kPrefCcw, kPrefCw};

class KeyBindingsSetTest : public testing::Test {
protected:
	void WriteFile(bool withBindings)
	{
		BMessage file(kPreferencesWhat);
		file.AddInt32(kPrefStartLevel, 3);
		if (withBindings) {
			const Six defaults{'J', 'L', ' ', 'K', 'U', 'O'};
			for (int i = 0; i < 6; i++)
				file.AddInt8(kSix[i], defaults[i]);
		}
		std::vector<char> bytes(file.FlattenedSize());
		file.Flatten(bytes.data(), bytes.size());
		std::ofstream out(fScratch.File(), std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), bytes.size());
	}

	Six Saved()
	{
		TPreferences saved("Pelmora_data");
		Six keys;
		for (const char* key : kSix)
			keys.push_back(saved.GetInt8(key));
		return keys;
	}

	static void Set(TPreferences& prefs, const Six& keys)
	{
		TPreferences::KeyBindings six;
		std::copy(keys.begin(), keys.end(), six);
		prefs.SetKeyBindings(six);
	}

	ScratchSettings fScratch;
};

TEST_F(KeyBindingsSetTest, TheLastSetSavedWinsWhole)
{
	struct Case {
		const char* what;
		bool fileHasBindings;
		// What this run does after the other saved left = A; the other run's save comes first.
		std::function<void(TPreferences&)> change;
		Six expected;
	};
	const Case cases[] = {
		{"this run's set, right on A", true,
			[](TPreferences& p) { Set(p, {'J', 'A', ' ', 'K', 'U', 'O'}); },
			{'J', 'A', ' ', 'K', 'U', 'O'}},
		{"the same, on a file without bindings", false,
			[](TPreferences& p) { Set(p, {'J', 'A', ' ', 'K', 'U', 'O'}); },
			{'J', 'A', ' ', 'K', 'U', 'O'}},
		{"one binding set alone carries the rest of this run's set", true,
			[](TPreferences& p) { p.SetInt8(kPrefCw, 'W'); }, {'J', 'L', ' ', 'K', 'U', 'W'}},
		{"the same, where this store lacks the others", false,
			[](TPreferences& p) { p.SetInt8(kPrefCw, 'W'); }, {'J', 'L', ' ', 'K', 'U', 'W'}},
		{"no binding changed: the other's set stays", true,
			[](TPreferences& p) { p.SetInt32(kPrefStartLevel, 9); },
			{'A', 'L', ' ', 'K', 'U', 'O'}},
		{"no binding changed, on a file without bindings", false,
			[](TPreferences& p) { p.SetInt32(kPrefStartLevel, 9); },
			{'A', 'L', ' ', 'K', 'U', 'O'}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		WriteFile(c.fileHasBindings);
		TPreferences mine("Pelmora_data");
		{
			TPreferences other("Pelmora_data");
			Set(other, {'A', 'L', ' ', 'K', 'U', 'O'});
			ASSERT_TRUE(other.Save());
		}
		c.change(mine);
		ASSERT_TRUE(mine.Save());
		Six saved = Saved();
		EXPECT_EQ(saved, c.expected);
		EXPECT_EQ(std::set<int8>(saved.begin(), saved.end()).size(), 6u);
		// Saved again with nothing new, it leaves the set as it stands.
		{
			TPreferences other("Pelmora_data");
			Set(other, {'Q', 'L', ' ', 'K', 'U', 'O'});
			ASSERT_TRUE(other.Save());
		}
		ASSERT_TRUE(mine.Close());
		EXPECT_EQ(Saved(), (Six{'Q', 'L', ' ', 'K', 'U', 'O'}));
	}
}

}	// namespace
