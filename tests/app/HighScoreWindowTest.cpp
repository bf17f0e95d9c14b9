/*
 * Opens the high score window and checks what it shows, which keys it accepts and what it writes
 * to the preferences store. The first fixture builds the window directly on a store of its own;
 * the second runs the whole application and reaches the window by inserting a score or posting the
 * menu's message. Keys go in through the headless display, so a test waits for idle before it
 * reads a row, and reads it under the window's lock. Closing destroys the window on its own
 * thread, so tests wait until BLooper::IsValid turns false before they look at the names that
 * closing stored.
 */
#include "AppTestSupport.h"
#include "HighScoreWindow.h"

#include <DigitalFont.h>

#include <string>
#include <unistd.h>

// The window on its own, with a store of the test's making.
class HighScoreWindowTest : public testing::Test {
protected:
	// The store is filled with defaults before the application starts, so every window a test
	// opens finds a complete table unless the test changes it.
	void SetUp() override
	{
		fPrefs = std::make_unique<TPreferences>("Pelmora_data");
		fPrefs->ApplyDefaults();
		fApp = std::make_unique<TestApp>();
	}

	// The application goes first, while the store that an entry window points to is still alive.
	void TearDown() override
	{
		fApp.reset();
	}

	// An index of 0 or more opens that row for typing and hands the window the store to write the
	// name to. A negative index opens it for viewing, with a null store, so closing has nowhere to
	// write.
	HighScoreWindow* Open(int entryIndex)
	{
		HighScoreWindow* window = new HighScoreWindow(BRect(344, 218.5, 679, 548.5), nullptr,
			entryIndex, entryIndex >= 0 ? fPrefs.get() : nullptr);
		// The rows are filled before Show, because Show starts the window's own thread and from
		// then on its views need the lock.
		window->SetScores(fPrefs.get());
		window->Show();
		// EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
		// returning a pointer cannot do. The same holds in Close's callers that need a result.
		EXPECT_TRUE(fApp->WaitForIdle());
		return window;
	}

	// Returns a copy, since the view's text may change or go away once the lock is released.
	std::string Name(HighScoreWindow* window, int row)
	{
		BAutolock lock(window);
		return window->NameView(row)->GetText();
	}

	std::string Score(HighScoreWindow* window, int row)
	{
		BAutolock lock(window);
		return window->ScoreView(row)->GetText();
	}

	// Sends a full press and release of one key. The window tells a fresh press from a held key by
	// key code, so tests of held keys pass their own code or send the two halves separately.
	void Type(HighScoreWindow* window, const char* bytes, bool repeat = false, int32 key = 0x30)
	{
		fApp->Display()->KeyDown(window, bytes, 0, key, repeat);
		fApp->Display()->KeyUp(window, bytes, 0, key);
		ASSERT_TRUE(fApp->WaitForIdle());
	}

	// The window deletes itself after the quit message, so the pointer may not be used after this
	// call; IsValid is the one thing still asked of it.
	void Close(HighScoreWindow* window)
	{
		window->PostMessage(B_QUIT_REQUESTED);
		EXPECT_TRUE(wait_until(fApp->Display(), [&]() { return !BLooper::IsValid(window); }));
	}

	// Members are destroyed in reverse order, so the settings folder must be declared first to
	// outlast the store and the application.
	ScratchSettings fSettings;
	std::unique_ptr<TPreferences> fPrefs;
	std::unique_ptr<TestApp> fApp;
};


TEST_F(HighScoreWindowTest, ScoresShowWithTheirLeadingZerosBlanked)
{
	struct Case {
		int32 score;
		const char* text;
	};
	// Scores are right-aligned in six places: 7 gets five blanks, and 0 keeps its last digit. A
	// score of seven digits is wider than the field and is shown whole, not cut.
	const Case cases[] = {{0, "     0"}, {7, "     7"}, {10, "    10"}, {1234, "  1234"},
		{100000, "100000"}, {123456, "123456"}, {1234567, "1234567"}};
	for (const Case& c : cases) {
		char text[32];
		HighScoreWindow::FormatScore(c.score, text, sizeof(text));
		EXPECT_STREQ(c.text, text) << c.score;
	}
}

TEST_F(HighScoreWindowTest, ViewingAFreshTableShowsTenEmptyEntries)
{
	HighScoreWindow* window = Open(-1);
	{
		BAutolock lock(window);
		EXPECT_STREQ("High Scores...", window->Title());
		EXPECT_EQ(B_MODAL_APP_WINDOW_FEEL, window->Feel());
		EXPECT_EQ(nullptr, window->CurrentFocus());
		EXPECT_EQ(-1, window->EntryIndex());
		for (int i = 0; i < 10; i++) {
			EXPECT_FALSE(window->NameView(i)->CursorShown()) << i;
			EXPECT_EQ(nullptr, window->NameView(i)->OffscreenBitmap()) << i;
			BRect frame = window->NameView(i)->Frame();
			// Rows are 32 apart and 30 high, so row 3 runs from y 101 to y 131.
			EXPECT_EQ(BRect(5, 5 + 32 * i, 230, 35 + 32 * i), frame) << i;
			EXPECT_EQ(BRect(235, 5 + 32 * i, 325, 35 + 32 * i), window->ScoreView(i)->Frame());
		}
	}
	for (int i = 0; i < 10; i++) {
		EXPECT_EQ("--", Name(window, i)) << i;
		EXPECT_EQ("     0", Score(window, i)) << i;
	}
	// Red names and green scores on black.
	BPrivate::HeadlessDisplay* display = fApp->Display();
	EXPECT_EQ(make_color(0, 0, 0), display->PixelAt(window, 2, 2));
	bool red = false;
	bool green = false;
	// One pixel of the pure colour anywhere in the first row is enough, so the shapes of the
	// glyphs do not matter. The shift of 305 starts the green search at x 309, near the right end
	// of the score column, where a score of 0 has its single digit.
	for (int x = 4; x < 40; x++) {
		for (int y = 5; y < 35; y++) {
			red |= display->PixelAt(window, x, y) == make_color(255, 0, 0);
			green |= display->PixelAt(window, x + 305, y) == make_color(0, 255, 0);
		}
	}
	EXPECT_TRUE(red);
	EXPECT_TRUE(green);

	Close(window);
	// Nothing was stored.
	for (int i = 0; i < 10; i++)
		EXPECT_EQ("--", fPrefs->NameAt(i));
}

TEST_F(HighScoreWindowTest, EntryRowStartsEmptyWithTheFocusAndACursor)
{
	fPrefs->ReplaceInt32(kPrefScore, 3, 400);
	// An old name in the row being entered must not show up as typed text, so the row is given one
	// first.
	fPrefs->SetNameAt(3, "OLD");
	HighScoreWindow* window = Open(3);
	{
		BAutolock lock(window);
		EXPECT_EQ(window->NameView(3), window->CurrentFocus());
		EXPECT_TRUE(window->NameView(3)->CursorShown());
		EXPECT_NE(nullptr, window->NameView(3)->OffscreenBitmap());
		EXPECT_EQ(nullptr, window->NameView(2)->OffscreenBitmap());
		EXPECT_EQ(400000, window->PulseRate());
	}
	EXPECT_EQ("", Name(window, 3));
	EXPECT_EQ("   400", Score(window, 3));
	EXPECT_EQ("--", Name(window, 2));
	EXPECT_EQ("--", Name(window, 4));
	Close(window);
}

TEST_F(HighScoreWindowTest, TypedNameIsStoredInUpperCaseOnEnter)
{
	HighScoreWindow* window = Open(0);
	Type(window, "a");
	Type(window, "b");
	Type(window, "-");
	Type(window, "1");
	EXPECT_EQ("AB-1", Name(window, 0));
	// Typing changes the view alone; the store keeps its default until the window closes.
	EXPECT_EQ("--", fPrefs->NameAt(0));
	Type(window, "\n");
	EXPECT_TRUE(wait_until(fApp->Display(), [&]() { return !BLooper::IsValid(window); }));
	EXPECT_EQ("AB-1", fPrefs->NameAt(0));
}

TEST_F(HighScoreWindowTest, CloseBoxStoresTheEmptyName)
{
	HighScoreWindow* window = Open(5);
	fApp->Display()->CloseBox(window);
	EXPECT_TRUE(wait_until(fApp->Display(), [&]() { return !BLooper::IsValid(window); }));
	// The empty name replaces the default "--", and the row above shows that no other entry was
	// touched.
	EXPECT_EQ("", fPrefs->NameAt(5));
	EXPECT_EQ("--", fPrefs->NameAt(4));
}

// Opened for viewing, nothing has the focus: Escape and Enter close it as the close box does; a
// repeat (the key held from the menu that opened it), a shortcut and other keys leave it open.
TEST_F(HighScoreWindowTest, ViewingClosesOnEscapeAndEnterOnly)
{
	struct Case {
		const char* bytes;
		uint32 modifiers;
		bool repeat;
		bool closes;
	};
	const Case cases[] = {
		{"\x1b", 0, false, true},
		{"\n", 0, false, true},
		{"\x1b", B_SHIFT_KEY, false, true},
		{"\x1b", 0, true, false},
		{"\n", 0, true, false},
		{"\x1b", B_COMMAND_KEY, false, false},
		{"\n", B_CONTROL_KEY, false, false},
		{"q", 0, false, false},
		{" ", 0, false, false},
		{"\x1b\x1b", 0, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "bytes " << (int)(unsigned char)c.bytes[0]
			<< " modifiers " << c.modifiers << " repeat " << c.repeat);
		HighScoreWindow* window = Open(-1);
		// Only the press is sent, since in the closing cases the window may be gone before a
		// release could reach it.
		fApp->Display()->KeyDown(window, c.bytes, c.modifiers, 0x01, c.repeat);
		if (c.closes) {
			EXPECT_TRUE(wait_until(fApp->Display(), [&]() { return !BLooper::IsValid(window); }));
		} else {
			// Without this wait the window would still be valid simply because the key had not
			// been handled yet.
			ASSERT_TRUE(fApp->WaitForIdle());
			EXPECT_TRUE(BLooper::IsValid(window));
			Close(window);
		}
	}
}

// Typing a name, Escape types nothing and leaves the window open: only Enter stores the name.
TEST_F(HighScoreWindowTest, EntryStaysOpenOnEscape)
{
	HighScoreWindow* window = Open(2);
	Type(window, "a");
	Type(window, "\x1b");
	EXPECT_TRUE(BLooper::IsValid(window));
	EXPECT_EQ("A", Name(window, 2));
	Type(window, "\n");
	EXPECT_TRUE(wait_until(fApp->Display(), [&]() { return !BLooper::IsValid(window); }));
	EXPECT_EQ("A", fPrefs->NameAt(2));
}

TEST_F(HighScoreWindowTest, BackspaceRemovesTheLastCharacter)
{
	HighScoreWindow* window = Open(2);
	Type(window, "x");
	Type(window, "y");
	const char backspace[] = {B_BACKSPACE, 0};
	Type(window, backspace);
	EXPECT_EQ("X", Name(window, 2));
	Type(window, backspace);
	// The third backspace meets an already empty name and must do nothing.
	Type(window, backspace);
	EXPECT_EQ("", Name(window, 2));
	Close(window);
}

TEST_F(HighScoreWindowTest, NameTakesNoMoreThanARowShows)
{
	HighScoreWindow* window = Open(1);
	for (int i = 0; i < 20; i++)
		Type(window, i % 2 ? "b" : "a");
	// Twenty characters are typed and fifteen stay: the last one kept is the "a" of i = 14, and
	// the five after it are dropped.
	EXPECT_EQ("ABABABABABABABA", Name(window, 1));
	// Backspace still works at the limit, and a character fits again after it.
	const char backspace[] = {B_BACKSPACE, 0};
	Type(window, backspace);
	Type(window, "z");
	EXPECT_EQ("ABABABABABABABZ", Name(window, 1));
	Close(window);
	EXPECT_EQ("ABABABABABABABZ", fPrefs->NameAt(1));
}

TEST_F(HighScoreWindowTest, KeyHeldFromTheGameDoesNotType)
{
	HighScoreWindow* window = Open(0);
	// The player was holding a key when the game ended: only its repeats arrive, no release.
	fApp->Display()->KeyDown(window, "k", 0, 0x2a, true);
	fApp->Display()->KeyDown(window, "k", 0, 0x2a, true);
	ASSERT_TRUE(fApp->WaitForIdle());
	EXPECT_EQ("", Name(window, 0));
	// A press made here counts, and so do its own repeats.
	Type(window, "m", false, 0x40);
	Type(window, "m", true, 0x40);
	EXPECT_EQ("MM", Name(window, 0));
	// The stale key still types nothing while it is held.
	fApp->Display()->KeyDown(window, "k", 0, 0x2a, true);
	ASSERT_TRUE(fApp->WaitForIdle());
	EXPECT_EQ("MM", Name(window, 0));
	// Once released it is no longer held: the next press types, even should the backend still
	// take it for a repeat (its release reached another window, or another program).
	fApp->Display()->KeyUp(window, "k", 0, 0x2a);
	fApp->Display()->KeyDown(window, "k", 0, 0x2a, true);
	fApp->Display()->KeyUp(window, "k", 0, 0x2a);
	ASSERT_TRUE(fApp->WaitForIdle());
	EXPECT_EQ("MMK", Name(window, 0));
	Close(window);
}

TEST_F(HighScoreWindowTest, ShortcutsTypeNothing)
{
	HighScoreWindow* window = Open(0);
	const uint32 modifiers[] = {B_COMMAND_KEY, B_CONTROL_KEY, B_OPTION_KEY};
	for (uint32 modifier : modifiers) {
		fApp->Display()->KeyDown(window, "a", modifier, 0x3c);
		fApp->Display()->KeyDown(window, "a", modifier, 0x3c, true);
		ASSERT_TRUE(fApp->WaitForIdle());
	}
	EXPECT_EQ("", Name(window, 0));
	// A held shortcut's repeats do not count as a press made here.
	fApp->Display()->KeyDown(window, "a", 0, 0x3c, true);
	ASSERT_TRUE(fApp->WaitForIdle());
	EXPECT_EQ("", Name(window, 0));
	// Shift is no shortcut.
	fApp->Display()->KeyDown(window, "B", B_SHIFT_KEY, 0x50);
	ASSERT_TRUE(fApp->WaitForIdle());
	EXPECT_EQ("B", Name(window, 0));
	Close(window);
}

TEST_F(HighScoreWindowTest, LongStoredNamesAreCutToTheRowBuffer)
{
	std::string longName(300, 'W');
	fPrefs->SetNameAt(0, longName.c_str());
	HighScoreWindow* window = Open(-1);
	// 63 characters and the terminator fill a buffer of 64 bytes.
	EXPECT_EQ(std::string(63, 'W'), Name(window, 0));
	Close(window);
}

TEST_F(HighScoreWindowTest, MissingEntriesShowTheDefaults)
{
	// A store whose file had one entry.
	fPrefs.reset();
	unlink(fSettings.File().c_str());
	// ApplyDefaults is not called on this store, so it holds one score and one name, and rows 1 to
	// 9 have nothing to read.
	fPrefs = std::make_unique<TPreferences>("Pelmora_data");
	fPrefs->AddInt32(kPrefScore, 900);
	fPrefs->AddString(kPrefName, "ANN");
	HighScoreWindow* window = Open(-1);
	EXPECT_EQ("ANN", Name(window, 0));
	EXPECT_EQ("   900", Score(window, 0));
	for (int i = 1; i < 10; i++) {
		EXPECT_EQ("--", Name(window, i)) << i;
		EXPECT_EQ("     0", Score(window, i)) << i;
	}
	Close(window);
}


// Ranking through the application: a score that enters the table opens the entry window.
class HighScoreEntryTest : public AppFixture {
protected:
	// `scores` must point to ten values, highest first. Each row gets its own name, so a test can
	// see which entries moved down.
	void SetTable(const int32* scores)
	{
		const char* names[] = {"AL", "BO", "CY", "DI", "ED", "FAY", "GUS", "HAL", "IVY", "JO"};
		for (int i = 0; i < 10; i++) {
			Prefs()->ReplaceInt32(kPrefScore, i, scores[i]);
			Prefs()->SetNameAt(i, names[i]);
		}
	}

	// Returns whether the score entered the table. The entry window appears a little later, so
	// callers wait for it.
	bool Insert(long score)
	{
		BAutolock lock(Main());
		return Prefs()->InsertNewScore(Main(), score);
	}

	// Gives nullptr while no such window is shown, which lets it serve as a wait condition.
	HighScoreWindow* ScoresWindow()
	{
		return dynamic_cast<HighScoreWindow*>(find_shown_window(Display(), "High Scores..."));
	}
};

TEST_F(HighScoreEntryTest, ScoreBelowEqualScoresTakesTheNextPlace)
{
	// The new 400 goes below both equal scores, to index 3. CY stays at 2, and DI with 300 moves
	// from 3 to 4.
	const int32 table[] = {500, 400, 400, 300, 0, 0, 0, 0, 0, 0};
	SetTable(table);
	ASSERT_TRUE(Insert(400));
	ASSERT_TRUE(wait_until(Display(), [this]() { return ScoresWindow() != nullptr; }));
	HighScoreWindow* window = ScoresWindow();
	{
		BAutolock lock(window);
		EXPECT_EQ(3, window->EntryIndex());
		EXPECT_STREQ("", window->NameView(3)->GetText());
		EXPECT_STREQ("   400", window->ScoreView(3)->GetText());
		EXPECT_STREQ("CY", window->NameView(2)->GetText());
		EXPECT_STREQ("DI", window->NameView(4)->GetText());
		EXPECT_STREQ("   300", window->ScoreView(4)->GetText());
	}
	EXPECT_EQ(BRect(344, 218.5, 679, 548.5), WithMain([&]() {
		BAutolock lock(window);
		return window->Frame();
	}));

	Display()->TypeKey(window, "z");
	Display()->TypeKey(window, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(window); }));
	EXPECT_EQ("Z", Prefs()->NameAt(3));
	EXPECT_EQ("DI", Prefs()->NameAt(4));
	EXPECT_EQ(400, Prefs()->ScoreAt(3));
	EXPECT_EQ(300, Prefs()->ScoreAt(4));
}

TEST_F(HighScoreEntryTest, ScoreEqualToTheLastEntryDoesNotEnter)
{
	// A new score must beat the last entry, and 50 does not beat 50.
	const int32 table[] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
	SetTable(table);
	EXPECT_FALSE(Insert(50));
	ASSERT_TRUE(Idle());
	EXPECT_EQ(nullptr, ScoresWindow());
	EXPECT_EQ(50, Prefs()->ScoreAt(9));
	EXPECT_EQ("JO", Prefs()->NameAt(9));
}

TEST_F(HighScoreEntryTest, WhileTheEntryWindowIsOpenTheMainWindowTakesNoCommand)
{
	const int32 table[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	SetTable(table);
	ASSERT_TRUE(Insert(10));
	ASSERT_TRUE(wait_until(Display(), [this]() { return ScoresWindow() != nullptr; }));
	HighScoreWindow* window = ScoresWindow();
	// The entry window is modal for the application, so a shortcut sent straight to the main
	// window must not start a game.
	Display()->KeyDown(Main(), "n", B_COMMAND_KEY);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(InGame());
	Display()->CloseBox(window);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(window); }));
	EXPECT_EQ("", Prefs()->NameAt(0));
}

TEST_F(HighScoreEntryTest, ShowHighScoresOpensAViewingWindow)
{
	const int32 table[] = {1234, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	SetTable(table);
	Post(Main(), MSG_HIGH_SCORES);
	ASSERT_TRUE(wait_until(Display(), [this]() { return ScoresWindow() != nullptr; }));
	HighScoreWindow* window = ScoresWindow();
	{
		BAutolock lock(window);
		EXPECT_EQ(-1, window->EntryIndex());
		EXPECT_STREQ("AL", window->NameView(0)->GetText());
		EXPECT_STREQ("  1234", window->ScoreView(0)->GetText());
		EXPECT_EQ(nullptr, window->CurrentFocus());
	}
	// In a viewing window a letter has no row to go to, and closing must leave the stored name as
	// it was.
	Display()->TypeKey(window, "q");
	Display()->CloseBox(window);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(window); }));
	EXPECT_EQ("AL", Prefs()->NameAt(0));
}
