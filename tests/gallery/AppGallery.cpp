// Renders the application's windows in their typical states into PNG files under gallery/app/ in
// the working folder, for looking at them and for the README's screenshots.
#include "AboutWindow.h"
#include "AppTestSupport.h"
#include "HighScoreWindow.h"
#include "TConfigureWindow.h"
#include "TLabelTextView.h"
#include "TTextView.h"

#include <Backends.h>
#include <Catalog.h>

#include <Vandrix.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The scripts drive the running game with posted messages, typed keys and clicks, and save a
// picture after each stage worth showing. Both scripts run at scale 1 and again at scale 2 through
// the derived fixture. Save, Tick, Key and the menu helpers wait until the application is idle, so
// each step builds on the finished result of the one before. The stack and the falling piece are
// read under the main window's lock, which is released again before more input is sent.
class AppGallery : public AppFixture {
protected:
	void SetUp() override
	{
		std::filesystem::create_directories("gallery/app");
		// Chosen before the application starts and reset after it has ended, so one scale holds
		// for its whole life and does not carry over to the next test.
		BPrivate::select_display_scale(fScale);
		AppFixture::SetUp();
	}

	void TearDown() override
	{
		AppFixture::TearDown();
		BPrivate::select_display_scale(0);
	}

	void MainWindowGallery();
	void SecondaryWindowsGallery();

	int32 fScale = 1;	// pixels a unit; the pictures of scale N are named "<name>-Nx"

	void Save(BWindow* window, const char* name)
	{
		ASSERT_TRUE(Idle());
		// At scale 2 "main-idle" becomes gallery/app/main-idle-2x.png; at scale 1 it has no
		// suffix.
		std::string path = std::string("gallery/app/") + name
			+ (fScale > 1 ? "-" + std::to_string(fScale) + "x" : std::string()) + ".png";
		EXPECT_TRUE(Display()->SavePNG(window, path.c_str())) << path;
	}

	void Tick()
	{
		BMessage pulse(MSG_TICK);
		Main()->PostMessage(&pulse, Game());
		ASSERT_TRUE(Idle());
	}

	void Key(const char* bytes)
	{
		Display()->TypeKey(Main(), bytes);
		ASSERT_TRUE(Idle());
	}

	// The height of the stack in a column: rows from the floor up to its highest cell.
	int Height(int column)
	{
		BAutolock lock(Main());
		// Row 0 is the top, so the first filled cell is the highest: one in row kRows - 3 gives a
		// height of 3. An empty column gives 0.
		for (int y = 0; y < GameView::kRows; y++) {
			if (Game()->CellAt(column, y) != Game()->EmptyColor())
				return GameView::kRows - y;
		}
		return 0;
	}

	float Column()
	{
		BAutolock lock(Main());
		Vandrix* piece = Game()->CurrentPiece();
		// With no piece the answer is -1, left of every target Play can choose.
		return piece != nullptr ? piece->Position().x : -1;
	}

	// Plays pieces as a careless player would: a turn or two, then over to the lowest part of
	// the stack, then a drop.
	void Play(int pieces)
	{
		for (int i = 0; i < pieces && InGame(); i++) {
			Tick();
			Tick();
			int turns = rand() % 4;
			for (int t = 0; t < turns; t++)
				Key("o");
			int target = 1;
			// The outermost columns are never targets. A lower column always wins, a later one of
			// equal height one time in three: with heights 2, 0, 0, the second column replaces the
			// first, and the third may replace the second.
			for (int x = 1; x < GameView::kColumns - 1; x++) {
				if (Height(x) < Height(target) || (Height(x) == Height(target) && rand() % 3 == 0))
					target = x;
			}
			for (int step = 0; step < 10 && Column() != target; step++) {
				float before = Column();
				Key(Column() > target ? "j" : "l");
				// A piece that did not move is blocked, so further presses are pointless; it drops
				// where it is.
				if (Column() == before)
					break;
			}
			Key(" ");
		}
	}

	void OpenMenu(int index)
	{
		BPoint where;
		{
			BAutolock lock(Main());
			BRect frame = Main()->MenuBar()->ItemAt(index)->Frame();
			where = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		}
		// The menu frame is in units but the click in pixels: a centre of (20, 10) is clicked at
		// (40, 20) on scale 2.
		Display()->Click(Main(), BPoint(where.x * fScale, where.y * fScale));
		ASSERT_TRUE(Idle());
	}

	void CloseMenu()
	{
		const char escape[] = {B_ESCAPE, 0};
		Display()->TypeKey(Main(), escape);
		ASSERT_TRUE(Idle());
	}
};


// The same pictures on a desktop of scale 2.
class AppGallery2x : public AppGallery {
protected:
	// The test framework constructs the fixture before it calls SetUp, which reads the scale.
	AppGallery2x() { fScale = 2; }
};


TEST_F(AppGallery, MainWindow)
{
	MainWindowGallery();
}

TEST_F(AppGallery2x, MainWindow)
{
	MainWindowGallery();
}

TEST_F(AppGallery, SecondaryWindows)
{
	SecondaryWindowsGallery();
}

TEST_F(AppGallery2x, SecondaryWindows)
{
	SecondaryWindowsGallery();
}


void
AppGallery::MainWindowGallery()
{
	// A fixed seed makes Play repeat its choices of turns and columns.
	srand(11);
	Save(Main(), "main-idle");

	OpenMenu(0);
	Save(Main(), "menu-play");
	CloseMenu();
	OpenMenu(1);
	Save(Main(), "menu-options");
	CloseMenu();

	// Posted ahead of MSG_NEW_GAME because a looper handles its messages in order.
	BMessage debris(MSG_DEBRIS);
	debris.AddInt32("debris", 4);
	Main()->PostMessage(&debris);
	Post(Main(), MSG_NEW_GAME);
	Play(9);
	Tick();
	Tick();
	Tick();
	Save(Main(), "main-playing");

	Post(Main(), MSG_PAUSE);
	Save(Main(), "main-paused");
	Post(Main(), MSG_PAUSE);

	// Drop pieces straight down until the well fills; the score enters the table.
	for (int i = 0; i < 200 && InGame(); i++) {
		Tick();
		Tick();
		Key(" ");
	}
	// The loop also stops after 200 pieces, so the end of the game has to be checked before
	// waiting for the name entry.
	ASSERT_FALSE(InGame());
	BWindow* entry = nullptr;
	ASSERT_TRUE(wait_until(Display(), [&]() {
		// The title goes through the catalogue because the gallery may run in another language.
		entry = ShownWindow(B_TRANSLATE_CONTEXT("High Scores...", "HighScoreWindow"));
		return entry != nullptr;
	}));
	Save(Main(), "main-game-over");
	for (const char* key : {"a", "d", "a", "m"})
		Display()->TypeKey(entry, key);
	Save(entry, "high-scores-entry");
	Display()->TypeKey(entry, "\n");
	// IsValid looks the pointer up without following it, so it may be asked after the window has
	// deleted itself.
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(entry); }));
}

void
AppGallery::SecondaryWindowsGallery()
{
	const int32 scores[] = {48210, 30115, 22500, 9870, 5005, 1234, 765, 120, 45, 0};
	const char* names[] = {"ADA", "GRACE", "ALAN", "LINUS", "KEN", "DENNIS", "BARBARA",
		"JOHN", "EDSGER", "--"};
	// Places are written by index, so scores and names must already be paired and in falling
	// order.
	for (int i = 0; i < 10; i++) {
		Prefs()->ReplaceInt32(kPrefScore, i, scores[i]);
		Prefs()->SetNameAt(i, names[i]);
	}
	Post(Main(), MSG_HIGH_SCORES);
	BWindow* scoresWindow = ShownWindow(B_TRANSLATE_CONTEXT("High Scores...", "HighScoreWindow"));
	ASSERT_NE(nullptr, scoresWindow);
	Save(scoresWindow, "high-scores");
	Display()->CloseBox(scoresWindow);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(scoresWindow); }));

	TConfigureWindow* keys = Main()->ConfigureWindow();
	Post(Main(), MSG_CONFIGURE);
	{
		// Changing the focus needs the window's lock; the block ends before the key is typed so
		// that the window can handle it.
		BAutolock lock(keys);
		keys->RowAt(0)->TextView()->MakeFocus(true);
	}
	const char left[] = {B_LEFT_ARROW, 0};
	Display()->TypeKey(keys, left);
	Save(keys, "configure-keys");
	Display()->CloseBox(keys);

	Post(Main(), MSG_ABOUT);
	BWindow* about = ShownWindow(B_TRANSLATE_CONTEXT("About Pelmora...", "AboutWindow"));
	ASSERT_NE(nullptr, about);
	Save(about, "about");
	Display()->TypeKey(about, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(about); }));

	// A save that fails.
	testing::internal::CaptureStderr();
	BWindow* alert = FailASave();
	ASSERT_NE(nullptr, alert);
	Save(alert, "save-failed");
	Display()->TypeKey(alert, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(alert); }));
	// Ends the capture and drops the text, keeping the provoked failure out of the test output.
	testing::internal::GetCapturedStderr();
	std::filesystem::remove(fSettings.Path());
}
