// What the player earns or sets reaches the settings file at once, not only at the end of the
// run: a name stored in the table, an option changed from the menus. A save that fails shows one
// alert for each cause.
#include "AppTestSupport.h"
#include "HighScoreWindow.h"

#include <Alert.h>
#include <DigitalFont.h>
#include <File.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another process's hold on the settings folder's lock, for the life of the object.
class FolderLock {
public:
	explicit FolderLock(const std::string& folder)
	{
		std::filesystem::create_directories(folder);
		fFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		fHeld = fFd >= 0 && flock(fFd, LOCK_EX | LOCK_NB) == 0;
	}
	~FolderLock()
	{
		if (fFd >= 0)
			close(fFd);
	}
	bool Held() const { return fHeld; }

private:
	int fFd = -1;
	bool fHeld = false;
};

// The settings folder made unusable: a plain file where it should be, or its lock held.
enum class Unsaveable { kBlockedFolder, kHeldLock };

struct UnsaveableCase {
	const char* what;
	Unsaveable how;
	const char* reason;
};

const UnsaveableCase kUnsaveable[] = {
	{"a file where the folder should be", Unsaveable::kBlockedFolder, "Not a directory"},
	{"the folder's lock held", Unsaveable::kHeldLock, "Resource temporarily unavailable"},
};

// A TApplication that says how it answered a request to quit.
class WatchedApp : public TApplication {
public:
	bool QuitRequested() override
	{
		bool quit = TApplication::QuitRequested();
		if (quit)
			agreed = true;
		return quit;
	}
	std::atomic<bool> agreed{false};
};

class SavingTest : public AppFixture {
protected:
	BApplication* MakeApp() override { return new WatchedApp(); }
	WatchedApp* Watched() const { return static_cast<WatchedApp*>(App()); }

	// Makes saves fail as `how` says; the lock, when held, lives in `lock`.
	void MakeUnsaveable(Unsaveable how, std::unique_ptr<FolderLock>* lock)
	{
		if (how == Unsaveable::kBlockedFolder) {
			std::filesystem::remove_all(fSettings.Path());
			std::ofstream blocker(fSettings.Path());
		} else {
			*lock = std::make_unique<FolderLock>(fSettings.Path());
			ASSERT_TRUE((*lock)->Held());
			// Not waited for long: it stays taken.
			Prefs()->SetLockPatience(std::chrono::milliseconds(20));
		}
	}

	// Runs `check` once for each way a save can fail, each in a fresh application whose saves
	// fail that way, and cleans up after it.
	void ForEachUnsaveable(const std::function<void(const UnsaveableCase&)>& check)
	{
		for (const UnsaveableCase& c : kUnsaveable) {
			SCOPED_TRACE(c.what);
			TearDown();
			SetUp();
			std::unique_ptr<FolderLock> lock;
			MakeUnsaveable(c.how, &lock);
			check(c);
			lock.reset();
			std::filesystem::remove_all(fSettings.Path());
		}
	}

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

// The name window names the entry it was opened for, though a save in between (an option changed
// while another run's entries were in the file) moved that entry in the table.
TEST_F(SavingTest, ATypedNameReachesItsEntryWhereverASaveMovedIt)
{
	struct Case {
		const char* what;
		std::vector<int32> earlier;	// this run's entries before, named E0, E1...
		int32 theirs;	// the other run's BOB
		int32 ours;
		std::vector<std::pair<int32, std::string>> expected;
	};
	const Case cases[] = {
		{"equal scores", {}, 5, 5, {{5, "BOB"}, {5, "ANN"}}},
		{"a higher score of theirs", {}, 10, 5, {{10, "BOB"}, {5, "ANN"}}},
		{"an earlier entry of this run above", {7}, 9, 6, {{9, "BOB"}, {7, "E0"}, {6, "ANN"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		TearDown();
		std::filesystem::remove(fSettings.File());
		SetUp();
		auto type = [&](const char* keys) {
			BWindow* names = ShownWindow("High Scores...");
			ASSERT_NE(names, nullptr);
			ASSERT_TRUE(Idle());
			for (const char* key = keys; *key != '\0'; key++) {
				char bytes[2] = {*key, '\0'};
				Display()->TypeKey(names, bytes);
			}
			Display()->KeyDown(names, "\n", 0, 0x47);
			ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(names); }));
		};
		for (size_t i = 0; i < c.earlier.size(); i++) {
			WithMain([&] { return Prefs()->InsertNewScore(Main(), c.earlier[i]); });
			type(("e" + std::to_string(i)).c_str());
			Prefs()->WaitForSaves();
		}
		{
			TPreferences other("Pelmora_data");
			ASSERT_TRUE(other.InsertNewScore(nullptr, c.theirs));
			// The new entry is the lowest of its score.
			int32 row = 9;
			while (row > 0 && other.ScoreAt(row) != c.theirs)
				row--;
			other.SetNameAt(row, "BOB");
		}
		WithMain([&] { return Prefs()->InsertNewScore(Main(), c.ours); });
		ASSERT_NE(ShownWindow("High Scores..."), nullptr);
		// A save while the name window is open, as an option changed just before game over.
		ASSERT_TRUE(Prefs()->Save());
		type("ann");
		BMessage file = OnDisk();
		std::vector<std::pair<int32, std::string>> table;
		for (int32 i = 0; i < 10; i++) {
			int32 score = 0;
			const char* name = "";
			file.FindInt32(kPrefScore, i, &score);
			file.FindString(kPrefName, i, &name);
			if (score != 0)
				table.emplace_back(score, name);
		}
		EXPECT_EQ(table, c.expected);
	}
}

// An alert would take the keys from the game: it waits for the pause, or for the game's end.
TEST_F(SavingTest, AFailedSaveDuringPlayIsShownOnceTheGameStops)
{
	struct Case {
		const char* what;
		uint32 stop;
	};
	const Case cases[] = {{"paused", MSG_PAUSE}, {"over", MSG_NEW_GAME}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		TearDown();
		SetUp();
		Post(Main(), MSG_NEW_GAME);
		ASSERT_TRUE(InGame());
		std::filesystem::remove_all(fSettings.Path());
		{
			std::ofstream blocker(fSettings.Path());
		}
		testing::internal::CaptureStderr();
		Post(Main(), MSG_SOUNDS);
		Prefs()->WaitForSaves();
		ASSERT_TRUE(Idle());
		std::string told = testing::internal::GetCapturedStderr();
		EXPECT_NE(told.find("could not save the settings"), std::string::npos) << told;
		EXPECT_EQ(CountAlerts(), 0);
		EXPECT_TRUE(InGame());
		EXPECT_FALSE(WithMain([&] { return Game()->PausedQ(); }));

		Post(Main(), c.stop);
		BWindow* alert = ShownWindow("Pelmora");
		ASSERT_NE(alert, nullptr);
		EXPECT_EQ(CountAlerts(), 1);
		Display()->KeyDown(alert, "\n", 0, 0x47);
		ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(alert); }));
		std::filesystem::remove(fSettings.Path());
	}
}

// A game that ends into the table opens the name window: the held alert waits until the name is
// typed, or it would take the letters and the Return meant for the name.
TEST_F(SavingTest, AFailedSaveDuringPlayWaitsForTheNameOfTheGamesScore)
{
	Post(Main(), MSG_NEW_GAME);
	ASSERT_TRUE(InGame());
	for (int i = 0; i < 2; i++) {
		BMessage pulse(MSG_TICK);
		Main()->PostMessage(&pulse, Game());
		ASSERT_TRUE(Idle());
	}
	WithMain([&] {
		Game()->ActionDown(GameView::kActionDrop);
		Game()->ActionUp(GameView::kActionDrop);
	});
	ASSERT_TRUE(Idle());
	ASSERT_GT(WithMain([&] { return Game()->Score(); }), 0);

	std::filesystem::remove_all(fSettings.Path());
	{
		std::ofstream blocker(fSettings.Path());
	}
	testing::internal::CaptureStderr();
	Post(Main(), MSG_SOUNDS);
	Prefs()->WaitForSaves();
	ASSERT_TRUE(Idle());
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(CountAlerts(), 0);

	// The game ends into the table.
	Post(Main(), MSG_NEW_GAME);
	BWindow* names = ShownWindow("High Scores...");
	ASSERT_NE(names, nullptr);
	ASSERT_TRUE(Idle());
	EXPECT_EQ(CountAlerts(), 0);
	for (const char* key : {"a", "n", "n"})
		Display()->TypeKey(names, key);
	ASSERT_TRUE(Idle());
	EXPECT_EQ(CountAlerts(), 0);
	Display()->KeyDown(names, "\n", 0, 0x47);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(names); }));
	EXPECT_EQ(Prefs()->NameAt(0), "ANN");

	BWindow* alert = ShownWindow("Pelmora");
	ASSERT_NE(alert, nullptr);
	EXPECT_EQ(CountAlerts(), 1);
	Display()->KeyDown(alert, "\n", 0, 0x47);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(alert); }));
	std::filesystem::remove(fSettings.Path());
}

// The display gone, a failed last save is told on stderr alone: its alert would post to the
// application, and showing it would need the display that is gone.
TEST_F(SavingTest, ALostDisplayTellsAFailedSaveWithoutTheDisplay)
{
	ForEachUnsaveable([&](const UnsaveableCase& c) {
		testing::internal::CaptureStderr();
		App()->DisplayLost();
		std::string told = testing::internal::GetCapturedStderr();
		EXPECT_NE(told.find(std::string("could not save the settings to ") + fSettings.File()
			+ ": " + c.reason), std::string::npos) << told;
		// Whatever the hook would have posted has been handled by now.
		Post(App(), new BMessage(B_PULSE));
		ASSERT_TRUE(Idle());
		EXPECT_EQ(CountAlerts(), 0);
	});
}

// The end of the run with a last save that fails: the line on stderr, the alert while the
// display is there, and the run ends once it is dismissed, its status saying it failed.
TEST_F(SavingTest, AFailedLastSaveShowsItsAlertAndEndsTheRunOnceDismissed)
{
	ForEachUnsaveable([&](const UnsaveableCase& c) {
		testing::internal::CaptureStderr();
		App()->PostMessage(B_QUIT_REQUESTED);
		BWindow* alert = ShownWindow("Pelmora");
		std::string told = testing::internal::GetCapturedStderr();
		ASSERT_NE(alert, nullptr);
		EXPECT_NE(told.find(c.reason), std::string::npos) << told;
		{
			BAutolock locked(alert);
			std::string text = static_cast<BAlert*>(alert)->Text();
			EXPECT_NE(text.find(c.reason), std::string::npos) << text;
		}
		ASSERT_TRUE(Idle());
		EXPECT_FALSE(Watched()->agreed);
		Display()->KeyDown(alert, "\n", 0, 0x47);
		ASSERT_TRUE(wait_until(Display(), [&]() { return Watched()->agreed.load(); }));
		EXPECT_FALSE(App()->CloseSettings());
	});
}

}	// namespace
