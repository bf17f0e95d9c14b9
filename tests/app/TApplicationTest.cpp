/*
 * Runs the application in the AppFixture and checks how it starts and ends: its main window, the
 * settings with no file, with a file that lacks keys and with values outside the menus' ranges,
 * and the file left when the run ends. Fixtures that need a settings file write it before
 * AppFixture::SetUp, because the application reads it as it starts. Window state is read under the
 * main window's lock.
 */
#include "AppTestSupport.h"
#include "Version.h"

#include <filesystem>

TEST(TApplicationFrameTest, CentredFramesOnTheScreen)
{
	TestApp app;
	// Each side is half of what the 1024 by 768 screen leaves, counted by BRect's width and
	// height: (1023 - 323) / 2 = 350 and (767 - 420) / 2 = 173.5.
	EXPECT_EQ(BRect(350, 173.5, 673, 593.5), TApplication::CenteredFrame(323, 420));
	EXPECT_EQ(BRect(312, 251.5, 711, 515.5), TApplication::CenteredFrame(399, 264));
	EXPECT_EQ(BRect(344, 218.5, 679, 548.5), TApplication::CenteredFrame(335, 330));
}

class TApplicationTest : public AppFixture {
};

TEST_F(TApplicationTest, StartsWithTheMainWindowAsItsOnlyWindow)
{
	EXPECT_STREQ(PELMORA_SIGNATURE, App()->Signature());
	EXPECT_STREQ("application/x-vnd.Vorlund-Pelmora", App()->Signature());
	std::vector<BWindow*> shown = Display()->Windows();
	ASSERT_EQ(1u, shown.size());
	EXPECT_EQ(Main(), shown[0]);
	BAutolock lock(Main());
	EXPECT_STREQ("Pelmora v2.0", Main()->Title());
	EXPECT_EQ(B_TITLED_WINDOW, Main()->Type());
}

TEST_F(TApplicationTest, NoSettingsFileGivesTheDefaults)
{
	EXPECT_EQ(1, Prefs()->GetInt32(kPrefStartLevel));
	EXPECT_EQ('J', Prefs()->GetInt8(kPrefLeft));
	int32 count = 0;
	type_code type = 0;
	// GetInfo gives the number of values stored under one name, so this asks for ten score
	// entries.
	ASSERT_EQ(B_OK, Prefs()->Snapshot().GetInfo(kPrefScore, &type, &count));
	EXPECT_EQ(10, count);
	const char* version = nullptr;
	ASSERT_EQ(B_OK, Prefs()->FindString(kPrefVersion, &version));
	EXPECT_STREQ(PELMORA_VERSION, version);
}

TEST_F(TApplicationTest, EndingTheRunWritesTheSettingsFile)
{
	EXPECT_FALSE(std::filesystem::exists(fSettings.File()));
	BMessage level(MSG_START_LEVEL);
	level.AddInt32("level", 9);
	Main()->PostMessage(&level);
	// The level has to be handled before the application goes away, or the saved file could miss
	// it.
	ASSERT_TRUE(Idle());
	// Main() and Prefs() belong to the run that ends here, so the rest reads only the file.
	fApp.reset();
	ASSERT_TRUE(std::filesystem::exists(fSettings.File()));

	TPreferences saved("Pelmora_data");
	ASSERT_EQ(B_OK, saved.InitCheck());
	EXPECT_EQ(9, saved.GetInt32(kPrefStartLevel));
}

// A settings file that lacks some keys: the menus take the defaults for those.
class PartialSettingsTest : public AppFixture {
protected:
	void SetUp() override
	{
		{
			// The inner block destroys this object before the application starts and loads the
			// same file.
			TPreferences partial("Pelmora_data");
			partial.SetBool(kPrefSoundsOn, false);
			partial.SetInt8(kPrefLeft, 'A');
		}
		AppFixture::SetUp();
	}
};

TEST_F(PartialSettingsTest, MissingKeysTakeTheirDefaults)
{
	ASSERT_EQ(B_OK, Prefs()->InitCheck());
	BAutolock lock(Main());
	BMenuItem* level = Submenu("Start at Level")->FindMarked();
	ASSERT_NE(nullptr, level);
	EXPECT_STREQ("1", level->Label());
	BMenuItem* debris = Submenu("Rows of Debris")->FindMarked();
	ASSERT_NE(nullptr, debris);
	EXPECT_STREQ("0", debris->Label());
	EXPECT_TRUE(Item("Show Next Piece")->IsMarked());
	EXPECT_FALSE(Item("Sounds On")->IsMarked());
	// The loaded file keeps exactly its keys.
	EXPECT_FALSE(Prefs()->HasInt32(kPrefStartLevel));
}

// A settings file with values out of the menus' ranges leaves the submenus unmarked.
class OddSettingsTest : public AppFixture {
protected:
	void SetUp() override
	{
		{
			TPreferences odd("Pelmora_data");
			// Defaults come first so that every other key is ordinary; the two calls below then
			// replace 1 with 40, above the top level of 15, and 0 with -3.
			odd.ApplyDefaults();
			odd.SetInt32(kPrefStartLevel, 40);
			odd.SetInt32(kPrefRowsOfDebris, -3);
		}
		AppFixture::SetUp();
	}
};

TEST_F(OddSettingsTest, OutOfRangeValuesMarkNoItem)
{
	BAutolock lock(Main());
	EXPECT_EQ(nullptr, Submenu("Start at Level")->FindMarked());
	EXPECT_EQ(nullptr, Submenu("Rows of Debris")->FindMarked());
}
