// BMenuBar: its size, menus opened and tracked with the mouse and the keyboard inside the window,
// shortcuts, labels and shortcuts changed at run time, and a modal window that takes the input.
#include <HeadlessDisplay.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each code starts with a lower-case letter, and MenuWindow::MessageReceived relies on that to
// pick out menu commands. A new code must follow suit or it will not be recorded.
enum {
	kNewGame = 'begn',
	kPause = 'paus',
	kAbout = 'abot',
	kHighScores = 'high',
	kConfigure = 'cnfg',
	kShowNext = 'shnx',
	kSounds = 'sond',
	kLevel = 'slvl',
	kDebris = 'debr',
	kQuit = 'quit'
};

// A menu command reduced to what the tests compare; value holds the "level" or "debris" field, and
// hasWhen tells whether the message carried a "when" time.
struct Received {
	uint32 what;
	int32 index;
	int32 value;
	bool hasWhen;
};

// The main window's menus, as the game builds them; it keeps the commands it gets.
class MenuWindow : public BWindow {
public:
	MenuWindow()
		:
		BWindow(BRect(100, 100, 423, 520), "Menus", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fBackground = new BView(Bounds(), "bg", B_FOLLOW_ALL, B_WILL_DRAW);
		fBackground->SetViewColor(216, 216, 216);
		AddChild(fBackground);

		// The height of 16 is only a starting value; the first test expects the bar to resize
		// itself to its font.
		fBar = new BMenuBar(BRect(0, 0, 323, 16), "menubar");
		BMenu* play = new BMenu("Play");
		fNewGame = new BMenuItem("New Game", new BMessage(kNewGame), 'N');
		play->AddItem(fNewGame);
		fPause = new BMenuItem("Pause", new BMessage(kPause), 'P');
		// Separators count as items, so Play holds "New Game" at 0, the disabled "Pause" at 1, a
		// separator at 2, "About" at 3 and "Quit" at 6. The tests address items by these
		// positions.
		fPause->SetEnabled(false);
		play->AddItem(fPause);
		play->AddSeparatorItem();
		play->AddItem(new BMenuItem("About Pelmora...", new BMessage(kAbout)));
		play->AddItem(new BMenuItem("Show High Scores...", new BMessage(kHighScores)));
		play->AddSeparatorItem();
		play->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));

		BMenu* options = new BMenu("Options");
		options->AddItem(new BMenuItem("Configure Keys...", new BMessage(kConfigure), 'C'));
		options->AddSeparatorItem();
		fShowNext = new BMenuItem("Show Next Piece", new BMessage(kShowNext), 'H');
		fShowNext->SetMarked(true);
		options->AddItem(fShowNext);
		options->AddItem(new BMenuItem("Sounds On", new BMessage(kSounds)));
		options->AddSeparatorItem();
		// In Options the two submenus land at positions 5 and 6. Levels begin at 1, so level 7 is
		// item 6, while for debris the value and the position are equal.
		fLevels = NumberMenu("Start at Level", 1, 15, kLevel, "level");
		fDebris = NumberMenu("Rows of Debris", 0, 14, kDebris, "debris");
		options->AddItem(new BMenuItem(fLevels));
		options->AddItem(new BMenuItem(fDebris));
		// Both radio menus start with one marked item, so a test can see the mark move in one and
		// stay put in the other.
		fLevels->ItemAt(0)->SetMarked(true);
		fDebris->ItemAt(0)->SetMarked(true);

		fBar->AddItem(play);
		fBar->AddItem(options);
		fBackground->AddChild(fBar);
	}

	void MessageReceived(BMessage* message) override
	{
		// The first character of a four-letter code is its top byte, so 'begn' yields 'b' and is
		// recorded. Codes starting with anything else go to BWindow, which needs them for its own
		// work.
		if ((message->what >> 24) >= 'a' && (message->what >> 24) <= 'z') {
			Received r{message->what, -1, -1, message->HasInt64("when")};
			message->FindInt32("index", &r.index);
			// A message carries at most one of the two fields, so "debris" is tried only when
			// "level" is absent.
			if (message->FindInt32("level", &r.value) != B_OK)
				message->FindInt32("debris", &r.value);
			std::lock_guard<std::mutex> lock(fLock);
			fReceived.push_back(r);
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::vector<Received> TakeReceived()
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<Received> taken;
		// Swapping with an empty list hands over the commands and clears the record in one step
		// under the lock, so each check sees only what came since the last one.
		taken.swap(fReceived);
		return taken;
	}

	BView* fBackground;
	BMenuBar* fBar;
	BMenuItem* fNewGame;
	BMenuItem* fPause;
	BMenuItem* fShowNext;
	BMenu* fLevels;
	BMenu* fDebris;

private:
	// Builds a radio menu with one item per number from first to last, both included. Each item
	// gets a message of its own, with the number stored under the given field name.
	static BMenu* NumberMenu(const char* name, int first, int last, uint32 what, const char* field)
	{
		BMenu* menu = new BMenu(name);
		menu->SetRadioMode(true);
		for (int n = first; n <= last; n++) {
			BMessage* message = new BMessage(what);
			message->AddInt32(field, n);
			menu->AddItem(new BMenuItem(std::to_string(n).c_str(), message));
		}
		return menu;
	}

	std::mutex fLock;
	std::vector<Received> fReceived;
};

// A view that notes the clicks it gets.
class ClickView : public BView {
public:
	explicit ClickView(BRect frame) : BView(frame, "clicks", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(40, 90, 160);
	}

	void MouseDown(BPoint) override { fClicks++; }

	// MouseDown adds to this in the window's thread while the test reads it from another.
	std::atomic<int32> fClicks{0};
};

class MenuBarTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new MenuWindow();
		// The view lies below the menu bar and contains the point (150, 300), which the tests
		// click to see whether a click gets through.
		fClickView = new ClickView(BRect(12, 31, 203, 412));
		fWindow->fBackground->AddChild(fClickView);
		fWindow->Show();
		// The tests read pixels and item frames, so layout and the first drawing have to be
		// finished before they start.
		ASSERT_TRUE(fApp.WaitForIdle());
	}

	BPrivate::HeadlessDisplay* Display() { return fApp.Display(); }

	void Idle() { ASSERT_TRUE(fApp.WaitForIdle()); }

	// Runs the work with the window locked, then unlocks and waits, so any redraw it caused is
	// finished when the caller looks at the frame.
	void Locked(const std::function<void()>& work)
	{
		ASSERT_TRUE(fWindow->Lock());
		work();
		fWindow->Unlock();
		Idle();
	}

	// Open menus are top-level views above "bg", the innermost last.
	int32 OpenMenus()
	{
		int32 count = 0;
		// The background is the one permanent child. One open menu makes two children and thus a
		// count of 1; an open submenu raises it to 2.
		Locked([&] { count = fWindow->CountChildren() - 1; });
		return count;
	}

	BRect MenuFrame(int32 level)
	{
		BRect frame;
		Locked([&] {
			// Child 0 is the background, so menu level 0 is child 1. If that menu is not open, the
			// default rectangle is returned.
			if (BView* view = fWindow->ChildAt(level + 1))
				frame = view->Frame();
		});
		return frame;
	}

	BPoint TitleCentre(int32 index)
	{
		BPoint centre;
		Locked([&] {
			// Item frames are relative to the bar. The bar and the background both sit at the
			// window's origin, so no conversion is needed here.
			BRect frame = fWindow->fBar->ItemAt(index)->Frame();
			centre = BPoint(std::floor((frame.left + frame.right) / 2),
				std::floor((frame.top + frame.bottom) / 2));
		});
		return centre;
	}

	// The centre of an item of an open menu, in window coordinates.
	BPoint ItemCentre(int32 level, BMenuItem* item)
	{
		BPoint centre;
		Locked([&] {
			BView* view = fWindow->ChildAt(level + 1);
			// The assertion leaves only the lambda; a missing menu marks the test as failed and
			// ItemCentre still returns a default point.
			ASSERT_NE(view, nullptr);
			// An item's frame is relative to its menu, so the menu's own position is added to
			// reach window coordinates.
			BRect frame = item->Frame().OffsetByCopy(view->Frame().left, view->Frame().top);
			centre = BPoint(std::floor((frame.left + frame.right) / 2),
				std::floor((frame.top + frame.bottom) / 2));
		});
		return centre;
	}

	BMenuItem* PlayItem(int32 index) { return fWindow->fBar->ItemAt(0)->Submenu()->ItemAt(index); }
	BMenuItem* OptionsItem(int32 index)
	{
		return fWindow->fBar->ItemAt(1)->Submenu()->ItemAt(index);
	}

	void Click(BPoint where)
	{
		// The event is only handed in here; waiting for idle afterwards lets the test look at its
		// effects straight away.
		Display()->Click(fWindow, where);
		Idle();
	}

	void Move(BPoint where)
	{
		Display()->MouseMove(fWindow, where);
		Idle();
	}

	void Key(const char* bytes, uint32 modifiers = 0, int32 key = 0)
	{
		Display()->TypeKey(fWindow, bytes, modifiers, key);
		Idle();
	}

	// Function keys share the byte 0x10, so the key code has to say which one was pressed.
	void F10() { Key("\x10", 0, B_F10_KEY); }

	std::vector<uint32> Frame()
	{
		std::vector<uint32> pixels;
		int32 width = 0;
		int32 height = 0;
		// An assertion that returns early is not possible in a function with a result, so a failed
		// copy is noted and the pixels are returned as they are.
		EXPECT_TRUE(Display()->CopyFrame(fWindow, &pixels, &width, &height));
		return pixels;
	}

	// Saves the window as a picture when PELMORA_SCREENSHOTS names a folder.
	void Shot(const char* name)
	{
		const char* folder = getenv("PELMORA_SCREENSHOTS");
		if (folder != nullptr)
			Display()->SavePNG(fWindow, (std::string(folder) + "/" + name + ".png").c_str());
	}

	// Empties the window's record as it reads, so a second call in a row returns only newer
	// commands.
	std::vector<uint32> Commands()
	{
		std::vector<uint32> codes;
		for (const Received& r : fWindow->TakeReceived())
			codes.push_back(r.what);
		return codes;
	}

	TestApp fApp;
	MenuWindow* fWindow = nullptr;
	ClickView* fClickView = nullptr;
};

using Codes = std::vector<uint32>;

}	// namespace


TEST_F(MenuBarTest, SizesItselfToItsFontAndTakesTheWindowsKeys)
{
	BRect bounds;
	font_height fh;
	Locked([&] {
		bounds = fWindow->fBar->Bounds();
		fWindow->fBar->GetFontHeight(&fh);
		EXPECT_EQ(fWindow->KeyMenuBar(), fWindow->fBar);
	});
	EXPECT_EQ(bounds.Width(), 323);
	// The text height is rounded up in two parts, ascent and descent, with 4 added. The two checks
	// that follow keep the result between 18 and 20 for the font in use.
	EXPECT_EQ(bounds.Height(), std::ceil(fh.ascent) + std::ceil(fh.descent) + 4);
	EXPECT_GE(bounds.Height(), 18);
	EXPECT_LE(bounds.Height(), 20);
	Shot("menubar");
}


TEST_F(MenuBarTest, MouseOpensChoosesAndCloses)
{
	// Kept to show later that closing the menu restores every pixel.
	std::vector<uint32> before = Frame();
	Click(TitleCentre(0));
	ASSERT_EQ(OpenMenus(), 1);
	EXPECT_TRUE(Frame() != before);
	// Below its title, over the views of the window.
	BRect menu = MenuFrame(0);
	EXPECT_LE(menu.left, TitleCentre(0).x);
	EXPECT_GT(menu.top, TitleCentre(0).y);
	Shot("menu-play-open");

	Click(ItemCentre(0, PlayItem(3)));
	std::vector<Received> got = fWindow->TakeReceived();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)kAbout);
	// The index counts the disabled item and the separator above "About", hence 3.
	EXPECT_EQ(got[0].index, 3);
	EXPECT_TRUE(got[0].hasWhen);
	EXPECT_EQ(OpenMenus(), 0);
	// Closing gives the window back its pixels; the click never reached the view below.
	EXPECT_TRUE(Frame() == before);
	EXPECT_EQ(fClickView->fClicks, 0);
}


TEST_F(MenuBarTest, AClickOutsideOrOnTheTitleCloses)
{
	std::vector<uint32> before = Frame();
	Click(TitleCentre(0));
	ASSERT_EQ(OpenMenus(), 1);
	// This point is over the click view, yet the click may only close the menu: the view's count
	// has to stay at 0.
	Click(BPoint(150, 300));
	EXPECT_EQ(OpenMenus(), 0);
	EXPECT_EQ(fClickView->fClicks, 0);
	EXPECT_TRUE(Frame() == before);

	Click(TitleCentre(1));
	ASSERT_EQ(OpenMenus(), 1);
	// A second click on the title of an open menu closes it instead of opening it anew.
	Click(TitleCentre(1));
	EXPECT_EQ(OpenMenus(), 0);
	EXPECT_EQ(Commands(), Codes{});

	// With the menus closed, clicks reach the window's views again.
	Click(BPoint(150, 300));
	EXPECT_EQ(fClickView->fClicks, 1);
}


TEST_F(MenuBarTest, MovingAcrossTitlesSwitchesMenus)
{
	Click(TitleCentre(0));
	BRect play = MenuFrame(0);
	// Click has already released the button, so moving the pointer alone must switch menus while
	// one is open. The count stays at 1 because the first menu closes as the other opens.
	Move(TitleCentre(1));
	ASSERT_EQ(OpenMenus(), 1);
	BRect options = MenuFrame(0);
	EXPECT_GT(options.left, play.left);
	Move(TitleCentre(0));
	EXPECT_TRUE(MenuFrame(0) == play);
	Key("\x1b");
	EXPECT_EQ(OpenMenus(), 0);
}


TEST_F(MenuBarTest, HoveringASubmenuItemOpensItAndARadioChoiceMarksOne)
{
	Click(TitleCentre(1));
	BMenuItem* levelItem = OptionsItem(5);
	ASSERT_EQ(levelItem->Submenu(), fWindow->fLevels);
	Move(ItemCentre(0, levelItem));
	ASSERT_EQ(OpenMenus(), 2);
	BRect options = MenuFrame(0);
	BRect levels = MenuFrame(1);
	// The submenu opens to the right of its parent and may overlap the parent's edge by up to 3
	// pixels.
	EXPECT_GE(levels.left, options.right - 3);
	Shot("menu-submenu");

	// Levels start at 1, so item 6 carries the value 7; the checks below expect both numbers.
	BMenuItem* seven = fWindow->fLevels->ItemAt(6);
	Move(ItemCentre(1, seven));
	Click(ItemCentre(1, seven));
	std::vector<Received> got = fWindow->TakeReceived();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)kLevel);
	EXPECT_EQ(got[0].value, 7);
	EXPECT_EQ(got[0].index, 6);
	EXPECT_EQ(OpenMenus(), 0);

	Locked([&] {
		// The mark must have moved from the first level to the chosen one, leaving exactly one
		// marked item.
		EXPECT_EQ(fWindow->fLevels->FindMarked(), seven);
		int marked = 0;
		for (int32 i = 0; i < fWindow->fLevels->CountItems(); i++)
			marked += fWindow->fLevels->ItemAt(i)->IsMarked() ? 1 : 0;
		EXPECT_EQ(marked, 1);
		// The other submenu keeps its own mark.
		EXPECT_EQ(fWindow->fDebris->FindMarked(), fWindow->fDebris->ItemAt(0));
	});
}


TEST_F(MenuBarTest, ADisabledItemCannotBeChosen)
{
	Click(TitleCentre(0));
	Click(ItemCentre(0, PlayItem(1)));
	EXPECT_EQ(Commands(), Codes{});
	// A click on an item that cannot be chosen neither sends a command nor closes the menu.
	EXPECT_EQ(OpenMenus(), 1);
	// Nor can a separator.
	Click(ItemCentre(0, PlayItem(2)));
	EXPECT_EQ(Commands(), Codes{});
	EXPECT_EQ(OpenMenus(), 1);
	Key("\x1b");
	EXPECT_EQ(OpenMenus(), 0);
}


TEST_F(MenuBarTest, KeyboardChoosesTheRightItem)
{
	struct Case {
		const char* name;
		std::vector<const char*> keys;
		uint32 what;
		int32 value;
	};
	const char* down = "\x1f";
	const char* up = "\x1e";
	const char* left = "\x1c";
	const char* right = "\x1d";
	// F10 opens Play with its first item selected, and each list continues from there. For the
	// submenu case, right goes to Options, up wraps from item 0 to "Rows of Debris", right enters
	// it at 0, down moves to 1 and Enter sends 1. In the last case, left returns to Options and up
	// reaches "Start at Level", whose first value is 1.
	const Case cases[] = {
		{"first item", {"\n"}, kNewGame, -1},
		// Down skips the disabled "Pause" and the separator.
		{"skips disabled", {down, "\n"}, kAbout, -1},
		{"wraps upwards", {up, "\n"}, kQuit, -1},
		{"next menu", {right, down, "\n"}, kShowNext, -1},
		{"menus wrap", {left, "\n"}, kConfigure, -1},
		{"into a submenu", {right, up, right, down, "\n"}, kDebris, 1},
		{"out of a submenu", {right, up, right, left, up, right, "\n"}, kLevel, 1},
	};
	for (const Case& c : cases) {
		F10();
		// Each case has to begin with just the Play menu open, so the one before it must have
		// closed everything.
		ASSERT_EQ(OpenMenus(), 1) << c.name;
		for (const char* key : c.keys)
			Key(key);
		std::vector<Received> got = fWindow->TakeReceived();
		ASSERT_EQ(got.size(), 1u) << c.name;
		EXPECT_EQ(got[0].what, c.what) << c.name;
		// A value of -1 in the table means that the command carries no number to compare.
		if (c.value >= 0) {
			EXPECT_EQ(got[0].value, c.value) << c.name;
		}
		EXPECT_EQ(OpenMenus(), 0) << c.name;
	}
}


TEST_F(MenuBarTest, EscapeAndF10CloseWithoutChoosing)
{
	std::vector<uint32> before = Frame();
	F10();
	EXPECT_EQ(OpenMenus(), 1);
	Shot("menu-keyboard");
	Key("\x1b");
	EXPECT_EQ(OpenMenus(), 0);
	EXPECT_TRUE(Frame() == before);

	// Right, up and right open the debris submenu. Left then closes only that submenu, while F10
	// closes whatever is still open.
	F10();
	Key("\x1d");
	Key("\x1e");
	Key("\x1d");
	EXPECT_EQ(OpenMenus(), 2);
	Key("\x1c");
	EXPECT_EQ(OpenMenus(), 1);
	F10();
	EXPECT_EQ(OpenMenus(), 0);
	EXPECT_EQ(Commands(), Codes{});
	EXPECT_TRUE(Frame() == before);
}


TEST_F(MenuBarTest, ShortcutsFireEnabledItemsOnly)
{
	struct Case {
		const char* name;
		const char* key;
		uint32 modifiers;
		Codes expected;
	};
	// The shortcut is registered as 'N' but must answer to both "n" and "N", and either the
	// command or the option key will do. An empty list means that nothing may be sent.
	const Case cases[] = {
		{"ctrl", "n", B_COMMAND_KEY, {kNewGame}},
		{"upper case", "N", B_COMMAND_KEY | B_SHIFT_KEY, {kNewGame}},
		{"alt", "q", B_OPTION_KEY, {kQuit}},
		{"disabled item", "p", B_COMMAND_KEY, {}},
		{"no such shortcut", "z", B_COMMAND_KEY, {}},
		{"without the command key", "n", 0, {}},
		{"in a marked item", "h", B_COMMAND_KEY, {kShowNext}},
	};
	for (const Case& c : cases) {
		Key(c.key, c.modifiers);
		// Commands clears the record, so a stray command is reported under the case that caused
		// it.
		EXPECT_EQ(Commands(), c.expected) << c.name;
		EXPECT_EQ(OpenMenus(), 0) << c.name;
	}
}


TEST_F(MenuBarTest, ShortcutsReachSubmenusAndWaitWhileAMenuIsOpen)
{
	// Item 2 is level 3. Its submenu is closed when the key is typed, so the shortcut has to be
	// found by searching nested menus.
	Locked([&] { fWindow->fLevels->ItemAt(2)->SetShortcut('L', 0); });
	Key("l", B_COMMAND_KEY);
	std::vector<Received> got = fWindow->TakeReceived();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)kLevel);
	EXPECT_EQ(got[0].value, 3);
	// Choosing by shortcut moves the radio mark just as a click does.
	Locked([&] { EXPECT_TRUE(fWindow->fLevels->ItemAt(2)->IsMarked()); });

	// While a menu is open the shortcut is swallowed: no command is sent and the menu stays open.
	F10();
	Key("n", B_COMMAND_KEY);
	EXPECT_EQ(Commands(), Codes{});
	EXPECT_EQ(OpenMenus(), 1);
	Key("\x1b");

	// A disabled submenu takes its items' shortcuts with it.
	Locked([&] { fWindow->fLevels->SetEnabled(false); });
	Key("l", B_COMMAND_KEY);
	EXPECT_EQ(Commands(), Codes{});
}


TEST_F(MenuBarTest, LabelsAndShortcutsChangedAtRunTimeShowAndWork)
{
	// Finds the leftmost and rightmost dark columns of an item's row. It scans 11 pixel lines
	// around the centre, skips the menu's outer columns so the border does not count, and takes a
	// pixel as ink when its three colours add up to less than 200. Without any ink the results
	// stay at INT32_MAX and -1.
	auto labelInk = [&](BMenuItem* item, int32* inkLeft, int32* inkRight) {
		BPoint centre = ItemCentre(0, item);
		BRect menu = MenuFrame(0);
		*inkLeft = INT32_MAX;
		*inkRight = -1;
		for (int32 x = (int32)menu.left + 1; x < (int32)menu.right; x++) {
			for (int32 dy = -5; dy <= 5; dy++) {
				rgb_color c = Display()->PixelAt(fWindow, x, (int32)centre.y + dy);
				if (c.red + c.green + c.blue < 200) {
					*inkLeft = std::min(*inkLeft, x);
					*inkRight = std::max(*inkRight, x);
				}
			}
		}
	};
	// Collects the same 11 lines across the full width of the menu, column by column, so two rows
	// can be compared pixel for pixel.
	auto rowPixels = [&](BMenuItem* item) {
		BPoint centre = ItemCentre(0, item);
		BRect menu = MenuFrame(0);
		std::vector<rgb_color> row;
		for (int32 x = (int32)menu.left; x <= (int32)menu.right; x++) {
			for (int32 dy = -5; dy <= 5; dy++)
				row.push_back(Display()->PixelAt(fWindow, x, (int32)centre.y + dy));
		}
		return row;
	};

	Click(TitleCentre(0));
	std::vector<rgb_color> newGameRow = rowPixels(PlayItem(0));
	int32 left;
	int32 newGameRight;
	labelInk(PlayItem(0), &left, &newGameRight);
	// The menu is closed before the changes, so the new label and shortcut are seen when it opens
	// again.
	Key("\x1b");

	Locked([&] {
		fWindow->fNewGame->SetLabel("Abort Game");
		fWindow->fNewGame->SetShortcut('A', 0);
		fWindow->fPause->SetEnabled(true);
	});
	Click(TitleCentre(0));
	Shot("menu-changed");
	std::vector<rgb_color> abortRow = rowPixels(PlayItem(0));
	EXPECT_TRUE(abortRow != newGameRow);

	// The shortcut column is right-aligned, so the row's ink ends where it did; the text that
	// ends there is as wide as "Ctrl+A" where it was as wide as "Ctrl+N".
	int32 abortRight;
	labelInk(PlayItem(0), &left, &abortRight);
	// Two pixels of play allow for the different shapes of the last letters, "N" and "A".
	EXPECT_NEAR(abortRight, newGameRight, 2);
	float ctrlA = 0;
	float ctrlN = 0;
	Locked([&] {
		ctrlA = fWindow->fBar->StringWidth("Ctrl+A");
		ctrlN = fWindow->fBar->StringWidth("Ctrl+N");
	});
	// Unequal widths give the alignment check its meaning: texts of the same width would end at
	// the same place even if aligned on the left.
	EXPECT_NE(ctrlA, ctrlN);
	Key("\x1b");

	// The replaced shortcut must no longer work, while the new one sends the item's unchanged
	// message.
	Key("n", B_COMMAND_KEY);
	EXPECT_EQ(Commands(), Codes{});
	Key("a", B_COMMAND_KEY);
	Key("p", B_COMMAND_KEY);
	// The outer parentheses keep the macro from splitting the braced list at its comma.
	EXPECT_EQ(Commands(), (Codes{kNewGame, kPause}));
}


TEST_F(MenuBarTest, ALabelChangedWhileOpenIsRedrawn)
{
	Click(TitleCentre(0));
	std::vector<uint32> open = Frame();
	Locked([&] { fWindow->fNewGame->SetLabel("Abort Game"); });
	EXPECT_TRUE(Frame() != open);
	Locked([&] { fWindow->fNewGame->SetLabel("New Game"); });
	// Restoring the label has to restore the exact picture, so a redraw may leave no trace of the
	// longer text.
	EXPECT_TRUE(Frame() == open);
	Key("\x1b");
}


TEST_F(MenuBarTest, AModalWindowBlocksTheShortcuts)
{
	BWindow* modal = new BWindow(BRect(200, 200, 399, 299), "Modal", B_MODAL_WINDOW,
		B_NOT_RESIZABLE);
	modal->Show();
	Idle();
	// The key is sent to the main window itself, so it is the modal window's presence that has to
	// stop both the shortcut and F10.
	Key("n", B_COMMAND_KEY);
	F10();
	EXPECT_EQ(Commands(), Codes{});
	EXPECT_EQ(OpenMenus(), 0);

	// Quit needs the lock and deletes the window. Once it is gone, the same key must work again.
	modal->Lock();
	modal->Quit();
	Idle();
	Key("n", B_COMMAND_KEY);
	EXPECT_EQ(Commands(), Codes{kNewGame});
}


TEST_F(MenuBarTest, AWindowClosedWithAMenuOpenCleansUp)
{
	Click(TitleCentre(1));
	// Item 6 holds the debris submenu, so the window is closed with two menu levels open.
	Move(ItemCentre(0, OptionsItem(6)));
	ASSERT_EQ(OpenMenus(), 2);
	// Under the address sanitizer: nothing is freed twice or left behind.
	ASSERT_TRUE(fWindow->Lock());
	// Locked is not used here, because it would unlock the window after Quit had deleted it.
	fWindow->Quit();
	fWindow = nullptr;
	Idle();
	EXPECT_TRUE(Display()->Windows().empty());
}
