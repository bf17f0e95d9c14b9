/*
 * Drives the main window with posted messages and typed keys, then checks the menus, the settings,
 * the well view, the key window and the layout. Views and menus are mostly read under the main
 * window's lock, through WithMain or a BAutolock, since a window runs in its own thread. Menu
 * items are looked up by their current label, so a relabelled item is found under its new text and
 * comes back null under the old one. ExpectIdleMenus is the shared check for the state with no
 * game.
 */
#include "AppTestSupport.h"
#include "TConfigureWindow.h"

#include <DigitalFont.h>
#include <NextView.h>
#include <Screen.h>
#include <StatView.h>
#include <TStringView.h>

#include <string>
#include <vector>

namespace {

// The label of every item of a menu, "-" for a separator.
std::vector<std::string>
labels(BMenu* menu)
{
	std::vector<std::string> result;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		result.push_back(item->IsSeparator() ? "-" : item->Label());
	}
	return result;
}

// A null menu and a menu with no mark both give an empty string, so a comparison with an expected
// label fails instead of crashing.
std::string
marked_label(BMenu* menu)
{
	BMenuItem* item = menu != nullptr ? menu->FindMarked() : nullptr;
	return item != nullptr ? item->Label() : "";
}

}	// namespace


class TWindowTest : public AppFixture {
protected:
	// Bottom minus top, as BRect counts height, which is one less than the rows of pixels covered.
	// The layout tests add it to the y values they expect below the bar.
	float MenuHeight()
	{
		return WithMain([this]() {
			BRect bar = Main()->MenuBar()->Bounds();
			return bar.bottom - bar.top;
		});
	}

	// The window coordinates of a view's top left corner.
	BPoint Origin(BView* view)
	{
		// Going through screen coordinates gives the right answer however deeply the view is
		// nested in others.
		return WithMain([&]() {
			return Main()->ConvertFromScreen(view->ConvertToScreen(BPoint(0, 0)));
		});
	}

	// Takes the main window's lock itself. A failed ASSERT leaves only this helper, so the calling
	// test goes on after it.
	void ExpectIdleMenus()
	{
		BAutolock lock(Main());
		BMenuItem* newGame = Item("New Game");
		ASSERT_NE(nullptr, newGame);
		uint32 modifiers = 0;
		EXPECT_EQ('N', newGame->Shortcut(&modifiers));
		EXPECT_TRUE(modifiers & B_COMMAND_KEY);
		// One item serves both actions: finding "Abort Game" here would mean that a game's label
		// was left behind.
		EXPECT_EQ(nullptr, Item("Abort Game"));
		BMenuItem* pause = Item("Pause");
		ASSERT_NE(nullptr, pause);
		EXPECT_FALSE(pause->IsEnabled());
		EXPECT_EQ(nullptr, Item("Resume"));
		EXPECT_TRUE(Item("Quit")->IsEnabled());
	}
};


TEST_F(TWindowTest, FreshMenusShowTheDefaults)
{
	BAutolock lock(Main());
	BMenuBar* bar = Main()->MenuBar();
	ASSERT_EQ(2, bar->CountItems());
	EXPECT_STREQ("Play", bar->ItemAt(0)->Label());
	EXPECT_STREQ("Options", bar->ItemAt(1)->Label());

	EXPECT_EQ((std::vector<std::string>{"New Game", "Pause", "-", "About Pelmora...",
		"Show High Scores...", "-", "Quit"}), labels(bar->ItemAt(0)->Submenu()));
	EXPECT_EQ((std::vector<std::string>{"Configure Keys...", "-", "Show Next Piece", "Sounds On",
		"-", "Start at Level", "Rows of Debris"}), labels(bar->ItemAt(1)->Submenu()));

	EXPECT_EQ("1", marked_label(Submenu("Start at Level")));
	EXPECT_EQ("0", marked_label(Submenu("Rows of Debris")));
	// Both menus have 15 items but count from different numbers: levels run from 1 to 15 and
	// debris from 0 to 14, so index 14 is "15" in one and "14" in the other.
	EXPECT_EQ(15, Submenu("Start at Level")->CountItems());
	EXPECT_STREQ("15", Submenu("Start at Level")->ItemAt(14)->Label());
	EXPECT_EQ(15, Submenu("Rows of Debris")->CountItems());
	EXPECT_STREQ("14", Submenu("Rows of Debris")->ItemAt(14)->Label());
	EXPECT_TRUE(Submenu("Start at Level")->IsRadioMode());
	EXPECT_TRUE(Submenu("Rows of Debris")->IsRadioMode());

	EXPECT_TRUE(Item("Show Next Piece")->IsMarked());
	EXPECT_TRUE(Item("Sounds On")->IsMarked());
	EXPECT_FALSE(Item("Pause")->IsEnabled());

	struct Shortcut {
		const char* label;
		char key;
	};
	// A key of 0 stands for an item without a shortcut.
	const Shortcut shortcuts[] = {{"New Game", 'N'}, {"Pause", 'P'}, {"Quit", 'Q'},
		{"Configure Keys...", 'C'}, {"Show Next Piece", 'H'}, {"About Pelmora...", 0},
		{"Show High Scores...", 0}, {"Sounds On", 0}};
	for (const Shortcut& s : shortcuts)
		EXPECT_EQ(s.key, Item(s.label)->Shortcut()) << s.label;
}

TEST_F(TWindowTest, NewGameTwiceStartsThenAbortsAndGameOverResetsTheMenus)
{
	Post(Main(), MSG_NEW_GAME);
	ASSERT_TRUE(InGame());
	{
		BAutolock lock(Main());
		EXPECT_EQ(nullptr, Item("New Game"));
		BMenuItem* abort = Item("Abort Game");
		ASSERT_NE(nullptr, abort);
		uint32 modifiers = 0;
		EXPECT_EQ('A', abort->Shortcut(&modifiers));
		EXPECT_TRUE(modifiers & B_COMMAND_KEY);
		EXPECT_TRUE(Item("Pause")->IsEnabled());
		EXPECT_FALSE(Item("Quit")->IsEnabled());
	}

	// The well view posts gmvr after the game ends; that is what resets the menus.
	Post(Main(), MSG_NEW_GAME);
	EXPECT_FALSE(InGame());
	ExpectIdleMenus();
}

TEST_F(TWindowTest, ShortcutsOfANonLatinLayoutAreTheFirstLatinLayoutsKeys)
{
	// Ctrl with the N key on Russian starts a game, with the A key aborts it.
	Display()->TypeLayoutKey(Main(), "\xd1\x82", 'n', B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	ASSERT_TRUE(Idle());
	ASSERT_TRUE(InGame());
	// The bytes are the Cyrillic letter that the A key types; the shortcut is matched by the Latin
	// 'a' passed beside them.
	Display()->TypeLayoutKey(Main(), "\xd1\x84", 'a', B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(InGame());
	// A key with no Latin character is no shortcut.
	Display()->TypeLayoutKey(Main(), "\xc3\xa9", 0, B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(InGame());
	ExpectIdleMenus();
}

TEST_F(TWindowTest, GameOverNoticeAloneResetsTheMenus)
{
	Post(Main(), MSG_NEW_GAME);
	Post(Main(), MSG_PAUSE);
	Post(Main(), MSG_GAME_OVER);
	ExpectIdleMenus();
	// The notice reset the menus but did not end the well view's game, which is still paused. It
	// has to be ended here, because the main window refuses to quit while a game is open.
	EndGame();
}

TEST_F(TWindowTest, PauseAndResumeLabelNameTheNextAction)
{
	Post(Main(), MSG_NEW_GAME);
	Post(Main(), MSG_PAUSE);
	WithMain([this]() {
		EXPECT_TRUE(Game()->PausedQ());
		EXPECT_NE(nullptr, Item("Resume"));
		EXPECT_EQ(nullptr, Item("Pause"));
		// WithMain hands back what the lambda returns; this 0 only gives it a value and is not
		// used.
		return 0;
	});
	Post(Main(), MSG_PAUSE);
	WithMain([this]() {
		EXPECT_FALSE(Game()->PausedQ());
		EXPECT_NE(nullptr, Item("Pause"));
		EXPECT_EQ(nullptr, Item("Resume"));
		return 0;
	});

	// Aborting while paused: the pause item reads "Pause" again and is disabled.
	Post(Main(), MSG_PAUSE);
	// During a game, paused or not, MSG_NEW_GAME aborts it; it does not start another.
	Post(Main(), MSG_NEW_GAME);
	EXPECT_FALSE(InGame());
	ExpectIdleMenus();
}

TEST_F(TWindowTest, PauseWithoutAGameChangesNothing)
{
	Post(Main(), MSG_PAUSE);
	ExpectIdleMenus();
	EXPECT_FALSE(InGame());
}

TEST_F(TWindowTest, QuitIsRefusedWhileAGameRunsOrIsPaused)
{
	// Fetched before the quit requests, to show that a refused quit leaves the key window running
	// as well.
	TConfigureWindow* keys = Main()->ConfigureWindow();
	Post(Main(), MSG_NEW_GAME);
	Post(Main(), B_QUIT_REQUESTED);
	ASSERT_TRUE(BLooper::IsValid(Main()));
	EXPECT_TRUE(ShownSoon(Main()));
	EXPECT_TRUE(InGame());
	EXPECT_TRUE(BLooper::IsValid(keys));

	Post(Main(), MSG_PAUSE);
	Post(Main(), B_QUIT_REQUESTED);
	ASSERT_TRUE(BLooper::IsValid(Main()));
	EXPECT_TRUE(InGame());
	EXPECT_TRUE(WithMain([this]() { return Game()->PausedQ(); }));
	EXPECT_TRUE(BLooper::IsValid(keys));
}

TEST_F(TWindowTest, QuitWithoutAGameClosesTheKeyWindowAndEndsTheRun)
{
	TWindow* main = Main();
	TConfigureWindow* keys = main->ConfigureWindow();
	Post(main, MSG_CONFIGURE);
	ASSERT_TRUE(ShownSoon(keys));

	main->PostMessage(B_QUIT_REQUESTED);
	// After the quit both pointers may refer to deleted windows, so the wait only hands them to
	// BLooper::IsValid and does not read through them.
	EXPECT_TRUE(wait_until(nullptr, [&]() {
		return !BLooper::IsValid(main) && !BLooper::IsValid(keys);
	}));
}

TEST_F(TWindowTest, QuitClosesTheKeyWindowAlsoWhenItIsHidden)
{
	TWindow* main = Main();
	TConfigureWindow* keys = main->ConfigureWindow();
	ASSERT_TRUE(BLooper::IsValid(keys));
	// Hidden is not closed: the window's looper is already running, so quitting has to end it too
	// or it would outlive the main window.
	EXPECT_TRUE(HiddenSoon(keys));

	main->PostMessage(B_QUIT_REQUESTED);
	EXPECT_TRUE(wait_until(nullptr, [&]() {
		return !BLooper::IsValid(main) && !BLooper::IsValid(keys);
	}));
}

TEST_F(TWindowTest, StartLevelDuringAGameReachesOnlyTheStore)
{
	Post(Main(), MSG_NEW_GAME);
	ASSERT_EQ(1, Game()->Level());

	BMessage* message = new BMessage(MSG_START_LEVEL);
	message->AddInt32("level", 7);
	Post(Main(), message);

	// The new level is in the settings and marked in the menu at once, while the running game
	// keeps the level 1 it began with.
	EXPECT_EQ(7, Prefs()->GetInt32(kPrefStartLevel));
	WithMain([this]() {
		EXPECT_EQ("7", marked_label(Submenu("Start at Level")));
		EXPECT_EQ(1, Game()->Level());
		EXPECT_EQ(1, Game()->StartLevel());
		EXPECT_TRUE(Game()->GameInProgress());
		return 0;
	});

	// The first message aborts the running game and the second starts a new one, which picks up
	// level 7 from the settings.
	Post(Main(), MSG_NEW_GAME);
	Post(Main(), MSG_NEW_GAME);
	EXPECT_EQ(7, Game()->Level());
	EXPECT_EQ(7, WithMain([this]() { return Game()->StartLevel(); }));
}

TEST_F(TWindowTest, RowsOfDebrisGoToTheStoreAndTheNextGame)
{
	BMessage* message = new BMessage(MSG_DEBRIS);
	message->AddInt32("debris", 4);
	Post(Main(), message);
	EXPECT_EQ(4, Prefs()->GetInt32(kPrefRowsOfDebris));
	WithMain([this]() {
		EXPECT_EQ("4", marked_label(Submenu("Rows of Debris")));
		EXPECT_EQ("1", marked_label(Submenu("Start at Level")));
		return 0;
	});
	Post(Main(), MSG_NEW_GAME);
	EXPECT_EQ(4, WithMain([this]() { return Game()->RowsOfDebris(); }));
}

TEST_F(TWindowTest, ShowNextPieceSwitchesThePreviewAndTheSetting)
{
	NextView* preview = dynamic_cast<NextView*>(Main()->FindView("nextview"));
	ASSERT_NE(nullptr, preview);
	// The preview starts switched on, so the first message below must turn it off and the second
	// on again, with mark, view and setting agreeing each time.
	EXPECT_TRUE(WithMain([&]() { return preview->DrawNextQ(); }));

	Post(Main(), MSG_SHOW_NEXT);
	WithMain([&]() {
		EXPECT_FALSE(Item("Show Next Piece")->IsMarked());
		EXPECT_FALSE(preview->DrawNextQ());
		return 0;
	});
	EXPECT_FALSE(Prefs()->GetBool(kPrefShowNext));

	Post(Main(), MSG_SHOW_NEXT);
	EXPECT_TRUE(WithMain([&]() { return preview->DrawNextQ(); }));
	EXPECT_TRUE(Prefs()->GetBool(kPrefShowNext));
}

TEST_F(TWindowTest, SoundsOnTwiceLeavesTheSettingAndTheWellViewInStep)
{
	Post(Main(), MSG_SOUNDS);
	EXPECT_FALSE(Prefs()->GetBool(kPrefSoundsOn));
	WithMain([this]() {
		EXPECT_FALSE(Item("Sounds On")->IsMarked());
		// The menu mark, the setting and the well view each hold this state, so all three are
		// compared after each switch.
		EXPECT_FALSE(Game()->SoundsOnQ());
		return 0;
	});
	Post(Main(), MSG_SOUNDS);
	EXPECT_TRUE(Prefs()->GetBool(kPrefSoundsOn));
	WithMain([this]() {
		EXPECT_TRUE(Item("Sounds On")->IsMarked());
		EXPECT_TRUE(Game()->SoundsOnQ());
		return 0;
	});
}

TEST_F(TWindowTest, UnknownMessagesAreDropped)
{
	Post(Main(), 'zzzz');
	ExpectIdleMenus();
	EXPECT_TRUE(BLooper::IsValid(Main()));
}

TEST_F(TWindowTest, WindowIsSizedToItsMenuBarWithTheWellBelowIt)
{
	float m = MenuHeight();
	BRect bounds = WithMain([this]() { return Main()->Bounds(); });
	EXPECT_EQ(323, bounds.Width());
	// The layout's height of 420 allows 16 for the menu bar; the window grows by whatever the bar
	// needs beyond that. A bar of 20 would give 424.
	EXPECT_EQ(420 + m - 16, bounds.Height());

	EXPECT_EQ(BPoint(13, m + 13), Origin(Game()));
	EXPECT_EQ(189, Game()->Bounds().Width());
	EXPECT_EQ(379, Game()->Bounds().Height());

	struct Expected {
		const char* name;
		BRect frame;
	};
	const Expected views[] = {
		{"score", BRect(216, m + 117, 311, m + 147)},
		{"lines", BRect(216, m + 150, 311, m + 190)},
		{"level", BRect(216, m + 190, 311, m + 230)},
		{"stats", BRect(216, m + 270, 311, m + 392)},
	};
	// The origin comes from the screen conversion and the size from the view's own bounds;
	// together they make a frame in window coordinates that can be compared with the table.
	for (const Expected& e : views) {
		BView* view = Main()->FindView(e.name);
		ASSERT_NE(nullptr, view) << e.name;
		BPoint origin = Origin(view);
		BRect bounds = view->Bounds();
		EXPECT_EQ(e.frame, BRect(origin.x, origin.y, origin.x + bounds.Width(),
			origin.y + bounds.Height())) << e.name;
	}
	EXPECT_NE(nullptr, dynamic_cast<DigitalFont*>(Main()->FindView("score")));
	EXPECT_NE(nullptr, dynamic_cast<TStringView*>(Main()->FindView("lines")));
	EXPECT_NE(nullptr, dynamic_cast<StatView*>(Main()->FindView("stats")));

	BView* preview = Main()->FindView("nextview");
	ASSERT_NE(nullptr, preview);
	EXPECT_EQ(BPoint(217, m + 13), Origin(preview));
	EXPECT_EQ(93, preview->Bounds().Width());

	// Typed keys go to the focused view, so the well view must have the focus from the start for
	// the game to be playable.
	EXPECT_EQ(Game(), WithMain([this]() { return Main()->CurrentFocus(); }));
}

TEST_F(TWindowTest, WindowIsCentredOnTheScreen)
{
	// The window is centred for a height of 420, so its top stays at 173.5 and only the bottom
	// moves by d. With a bar of 20, d is 4 and the bottom is 597.5.
	float d = MenuHeight() - 16;
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	ASSERT_EQ(BRect(0, 0, 1023, 767), screen);
	EXPECT_EQ(BRect(350, 173.5, 673, 593.5 + d), WithMain([this]() { return Main()->Frame(); }));
}

TEST_F(TWindowTest, ConfigureKeysShowsTheKeyWindowAndKeepsItWhereItIs)
{
	TConfigureWindow* keys = Main()->ConfigureWindow();
	EXPECT_TRUE(HiddenSoon(keys));
	Post(Main(), MSG_CONFIGURE);
	EXPECT_TRUE(ShownSoon(keys));
	BRect frame = WithMain([&]() {
		BAutolock lock(keys);
		return keys->Frame();
	});
	// The key window is 190 by 290, so it is centred at (1023 - 190) / 2 = 416.5 and (767 - 290) /
	// 2 = 238.5.
	EXPECT_EQ(BRect(416.5, 238.5, 606.5, 528.5), frame);

	// Already shown: brought forward, not moved.
	{
		BAutolock lock(keys);
		keys->MoveTo(20, 30);
	}
	Post(Main(), MSG_CONFIGURE);
	EXPECT_TRUE(ShownSoon(keys));
	BAutolock lock(keys);
	EXPECT_EQ(BPoint(20, 30), keys->Frame().LeftTop());
}

TEST_F(TWindowTest, ShowWindowCentresAWindowThatIsWhollyOffScreen)
{
	TConfigureWindow* keys = Main()->ConfigureWindow();
	{
		BAutolock lock(keys);
		keys->MoveTo(3000, 3000);
	}
	Post(Main(), MSG_CONFIGURE);
	EXPECT_TRUE(ShownSoon(keys));
	BAutolock lock(keys);
	EXPECT_EQ(BPoint(416.5, 238.5), keys->Frame().LeftTop());

	// Partly on screen: left where it is.
	keys->Hide();
	// At this place the window covers x from -100 to 90 and y from 700 to 990, so a corner of it
	// still lies on the screen.
	keys->MoveTo(-100, 700);
	// The BAutolock above would hold the window until the test ends, so the lock is given up by
	// hand while the main window shows it. It is taken again afterwards for reading the frame and
	// to balance the BAutolock's own release.
	keys->Unlock();
	Post(Main(), MSG_CONFIGURE);
	keys->Lock();
	EXPECT_EQ(BPoint(-100, 700), keys->Frame().LeftTop());
}
