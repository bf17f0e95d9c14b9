// What the player earns or sets reaches the settings file at once, not only at the end of the
// run: a name stored in the table, an option changed from the menus. A save that fails shows one
// alert for each cause.
#include "AppTestSupport.h"
#include "HighScoreWindow.h"

#include <Alert.h>
#include <DigitalFont.h>
#include <File.h>

#include <filesystem>
#include <future>
#include <thread>

namespace {

class SavingTest : public AppFixture {
protected:
	// The settings file as it is on disk now, once the saves asked for have run.
	BMessage OnDisk()
	{
		Prefs()->WaitForSaves();
		BMessage loaded;
		BFile file(fSettings.File().c_str(), B_READ_ONLY);
		if (file.InitCheck() == B_OK)
			loaded.Unflatten(&file);
		return loaded;
	}

	int32 CountAlerts()
	{
		int32 count = 0;
		for (int32 i = 0; i < be_app->CountWindows(); i++) {
			if (dynamic_cast<BAlert*>(be_app->WindowAt(i)) != nullptr)
				count++;
		}
		return count;
	}
};

TEST_F(SavingTest, AnOptionChangedIsSavedAtOnce)
{
	struct Case {
		const char* what;
		uint32 command;
		const char* field;
		int32 value;
		const char* key;
		int32 expected;	// booleans as 0 and 1
	};
	const Case cases[] = {
		{"start level", MSG_START_LEVEL, "level", 7, kPrefStartLevel, 7},
		{"rows of debris", MSG_DEBRIS, "debris", 4, kPrefRowsOfDebris, 4},
		{"next piece", MSG_SHOW_NEXT, nullptr, 0, kPrefShowNext, 0},
		{"sounds", MSG_SOUNDS, nullptr, 0, kPrefSoundsOn, 0},
	};
	ASSERT_FALSE(std::filesystem::exists(fSettings.File()));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage* message = new BMessage(c.command);
		if (c.field != nullptr)
			message->AddInt32(c.field, c.value);
		Post(Main(), message);
		BMessage file = OnDisk();
		if (c.command == MSG_SHOW_NEXT || c.command == MSG_SOUNDS) {
			bool value = true;
			EXPECT_EQ(file.FindBool(c.key, &value), B_OK);
			EXPECT_EQ(value, c.expected != 0);
		} else {
			int32 value = -1;
			EXPECT_EQ(file.FindInt32(c.key, &value), B_OK);
			EXPECT_EQ(value, c.expected);
		}
	}
}

TEST_F(SavingTest, ANameStoredIsSavedAtOnce)
{
	WithMain([&] { return Prefs()->InsertNewScore(Main(), 1234); });
	BWindow* names = ShownWindow("High Scores...");
	ASSERT_NE(names, nullptr);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(std::filesystem::exists(fSettings.File()));
	Display()->KeyDown(names, "a", 0, 0x3c);
	Display()->KeyUp(names, "a", 0, 0x3c);
	Display()->KeyDown(names, "\n", 0, 0x47);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(names); }));

	BMessage file = OnDisk();
	const char* name = nullptr;
	int32 score = 0;
	EXPECT_EQ(file.FindString(kPrefName, 0, &name), B_OK);
	EXPECT_STREQ(name, "A");
	EXPECT_EQ(file.FindInt32(kPrefScore, 0, &score), B_OK);
	EXPECT_EQ(score, 1234);
}

TEST_F(SavingTest, AFailedSaveShowsOneAlertForEachCause)
{
	testing::internal::CaptureStderr();
	BWindow* alert = FailASave();
	ASSERT_NE(alert, nullptr);
	EXPECT_NE(dynamic_cast<BAlert*>(alert), nullptr);
	{
		BAutolock lock(alert);
		std::string text = static_cast<BAlert*>(alert)->Text();
		EXPECT_NE(text.find(fSettings.File()), std::string::npos) << text;
		EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
	}
	Display()->KeyDown(alert, "\n", 0, 0x47);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(alert); }));

	// The same cause again: stderr and the alert have told it already.
	Post(Main(), MSG_SOUNDS);
	Prefs()->WaitForSaves();
	ASSERT_TRUE(Idle());
	EXPECT_EQ(CountAlerts(), 0);
	std::string told = testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
	std::filesystem::remove(fSettings.Path());
}

TEST_F(SavingTest, ALostDisplaySavesWhileAnotherThreadHoldsTheMainWindow)
{
	Post(Main(), new BMessage(MSG_SOUNDS));
	Prefs()->WaitForSaves();
	std::filesystem::remove(fSettings.File());
	// The main window's thread may be anywhere when the display goes: its lock held meanwhile.
	std::promise<void> locked;
	std::promise<void> release;
	std::thread holder([&] {
		Main()->Lock();
		locked.set_value();
		release.get_future().wait();
		Main()->Unlock();
	});
	locked.get_future().wait();
	App()->DisplayLost();
	bool saved = std::filesystem::exists(fSettings.File());
	release.set_value();
	holder.join();
	EXPECT_TRUE(saved);
	bool sounds = true;
	EXPECT_EQ(OnDisk().FindBool(kPrefSoundsOn, &sounds), B_OK);
	EXPECT_FALSE(sounds);
}

}	// namespace
