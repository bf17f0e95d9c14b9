// A settings file written elsewhere may hold one of our keys under another type. Such a key reads
// as its default, and setting it later works and reaches the file: a rebinding is never lost.
#include <TPreferences.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <TestHelpers.h>

#include <sys/stat.h>
#include <vector>

namespace {

void
WriteSettings(const std::string& file, const BMessage& message)
{
	BFile out(file.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(out.InitCheck(), B_OK);
	ASSERT_EQ(message.Flatten(&out), B_OK);
}

TEST(WrongTypeKeysTest, KeysOfAnotherTypeReadAsDefaultsAndCanBeSetAgain)
{
	ScratchSettings settings;
	mkdir(settings.Path().c_str(), 0700);
	BMessage stored(kPreferencesWhat);
	stored.AddInt32(kPrefLeft, 65);	// an int8 key, stored as int32
	stored.AddBool(kPrefStartLevel, true);	// an int32 key, stored as bool
	stored.AddInt8(kPrefRight, 'M');	// right as it should be
	stored.AddInt32(kPrefVersion, 2);
	WriteSettings(settings.File(), stored);

	{
		TPreferences prefs("Pelmora_data");
		ASSERT_EQ(prefs.InitCheck(), B_OK);
		EXPECT_EQ(prefs.GetInt8(kPrefLeft), 74);
		EXPECT_EQ(prefs.GetInt32(kPrefStartLevel), 1);
		EXPECT_EQ(prefs.GetInt8(kPrefRight), 'M');

		EXPECT_EQ(prefs.SetInt8(kPrefLeft, 'A'), B_OK);
		EXPECT_EQ(prefs.SetInt32(kPrefStartLevel, 7), B_OK);
		EXPECT_EQ(prefs.SetString(kPrefVersion, "2.0"), B_OK);
		prefs.Save();
	}

	BMessage saved;
	BFile in(settings.File().c_str(), B_READ_ONLY);
	ASSERT_EQ(saved.Unflatten(&in), B_OK);
	int8 left = 0;
	int8 right = 0;
	int32 level = 0;
	const char* version = nullptr;
	EXPECT_EQ(saved.FindInt8(kPrefLeft, &left), B_OK);
	EXPECT_EQ(left, 'A');
	EXPECT_EQ(saved.FindInt32(kPrefStartLevel, &level), B_OK);
	EXPECT_EQ(level, 7);
	EXPECT_EQ(saved.FindInt8(kPrefRight, &right), B_OK);
	EXPECT_EQ(right, 'M');
	EXPECT_EQ(saved.FindString(kPrefVersion, &version), B_OK);
}

}	// namespace
