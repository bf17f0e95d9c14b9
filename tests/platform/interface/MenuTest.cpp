// BMenu: the item list, finding items, targets, and the column layout.
#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Both ends are included: 1 to 15 gives 15 items, and `first` above `last` gives an empty menu.
// Every item gets its own message but the same `what`, so a search by command cannot tell them
// apart. The caller owns the menu until it is added to another.
BMenu*
NumberMenu(const char* name, int first, int last, uint32 what)
{
	BMenu* menu = new BMenu(name);
	for (int n = first; n <= last; n++)
		menu->AddItem(new BMenuItem(std::to_string(n).c_str(), new BMessage(what)));
	return menu;
}

}	// namespace


TEST(MenuTest, KeepsItsItemsInOrder)
{
	BMenu menu("Play");
	BMenuItem* newGame = new BMenuItem("New Game", new BMessage('begn'));
	BMenuItem* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED));
	BMenuItem* about = new BMenuItem("About Pelmora...", new BMessage('abot'));
	ASSERT_TRUE(menu.AddItem(newGame));
	ASSERT_TRUE(menu.AddItem(quit));
	ASSERT_TRUE(menu.AddSeparatorItem());
	// Inserting at 1 moves "Quit" from 1 to 2 and the separator from 2 to 3.
	ASSERT_TRUE(menu.AddItem(about, 1));

	ASSERT_EQ(menu.CountItems(), 4);
	EXPECT_EQ(menu.ItemAt(0), newGame);
	EXPECT_EQ(menu.ItemAt(1), about);
	EXPECT_EQ(menu.ItemAt(2), quit);
	EXPECT_TRUE(menu.ItemAt(3)->IsSeparator());
	// An index past the end or below zero gives null, so callers can probe without checking the
	// count first.
	EXPECT_EQ(menu.ItemAt(4), nullptr);
	EXPECT_EQ(menu.ItemAt(-1), nullptr);
	EXPECT_EQ(menu.IndexOf(quit), 2);
	EXPECT_EQ(about->Menu(), &menu);

	// Removing an item hands it back to the caller, who must then delete it, as the end of this
	// test does.
	EXPECT_EQ(menu.RemoveItem(1), about);
	EXPECT_EQ(about->Menu(), nullptr);
	EXPECT_EQ(menu.IndexOf(about), -1);
	EXPECT_EQ(menu.CountItems(), 3);
	delete about;
}


TEST(MenuTest, RefusesItemsThatCannotBeAdded)
{
	BMenu first("First");
	BMenu second("Second");
	BMenuItem* item = new BMenuItem("Once", nullptr);
	ASSERT_TRUE(first.AddItem(item));
	EXPECT_FALSE(second.AddItem(item));	// already in a menu
	// The cast picks the overload for items; a bare nullptr would fit the one for menus equally
	// well.
	EXPECT_FALSE(first.AddItem((BMenuItem*)nullptr));
	BMenuItem* far = new BMenuItem("Far", nullptr);
	// The menu holds one item, so 5 lies beyond the end and the call is refused. A refused item
	// still belongs to the caller.
	EXPECT_FALSE(first.AddItem(far, 5));
	EXPECT_EQ(far->Menu(), nullptr);
	delete far;
	EXPECT_EQ(first.CountItems(), 1);
	EXPECT_EQ(second.CountItems(), 0);
}


TEST(MenuTest, AMenuCannotHangBelowItself)
{
	BMenu* outer = new BMenu("Outer");
	BMenu* inner = new BMenu("Inner");
	// Adding a menu directly makes the item that carries it, so `outer` now owns `inner` through
	// that item.
	ASSERT_TRUE(outer->AddItem(inner));
	// Putting the outer menu into its own submenu would make a loop.
	BMenuItem* loop = new BMenuItem(outer);
	// The check has to look further up than the menu itself: `loop` carries `outer`, which is the
	// parent of `inner` and not `inner` itself.
	EXPECT_FALSE(inner->AddItem(loop));
	EXPECT_EQ(loop->Menu(), nullptr);
	EXPECT_EQ(inner->CountItems(), 0);
	delete loop;	// and with it the outer menu and the inner one
}


TEST(MenuTest, FindsItemsInSubmenusByLabelAndCommand)
{
	BMenu options("Options");
	options.AddItem(new BMenuItem("Configure Keys...", new BMessage('cnfg')));
	options.AddItem(NumberMenu("Start at Level", 1, 15, 'slvl'));
	options.AddItem(NumberMenu("Rows of Debris", 0, 14, 'debr'));

	// The item that carries a submenu has the submenu's name as its label, so it can be found like
	// any other.
	BMenuItem* level = options.FindItem("Start at Level");
	ASSERT_NE(level, nullptr);
	ASSERT_NE(level->Submenu(), nullptr);
	EXPECT_EQ(level->Submenu()->CountItems(), 15);

	// Both submenus have a "7". The search takes them in menu order, so the one in "Start at
	// Level" is found.
	BMenuItem* seven = options.FindItem("7");
	ASSERT_NE(seven, nullptr);
	EXPECT_EQ(seven->Menu(), level->Submenu());

	// All 15 items of this submenu share the command, and the first in order, "0", is returned.
	BMenuItem* debris = options.FindItem((uint32)'debr');
	ASSERT_NE(debris, nullptr);
	EXPECT_STREQ(debris->Label(), "0");
	EXPECT_EQ(options.FindItem("Nothing"), nullptr);
	EXPECT_EQ(options.FindItem((uint32)'none'), nullptr);
}


TEST(MenuTest, SetTargetForItemsReachesEveryItem)
{
	// The looper is never started; it serves only as an address to compare the targets with.
	BLooper looper("target");
	BMenu menu("Play");
	for (const char* label : {"New Game", "Pause", "Quit"})
		menu.AddItem(new BMenuItem(label, new BMessage('test')));
	ASSERT_EQ(menu.SetTargetForItems(&looper), B_OK);
	for (int32 i = 0; i < menu.CountItems(); i++)
		EXPECT_EQ(menu.ItemAt(i)->Target(), &looper);
}


TEST(MenuTest, ColumnLayoutStacksItemsAndFitsTheWidestLabel)
{
	BMenu menu("Play");
	menu.AddItem(new BMenuItem("New Game", nullptr, 'N'));
	menu.AddSeparatorItem();
	menu.AddItem(new BMenuItem("Quit", nullptr, 'Q'));
	float width = 0;
	float height = 0;
	menu.GetPreferredSize(&width, &height);

	// Items one below the other, none overlapping, all inside the menu.
	float lastBottom = -1;
	// `lastBottom` starts at -1 so that the first item may begin at row 0. After that each top
	// must lie strictly below the bottom before it.
	for (int32 i = 0; i < menu.CountItems(); i++) {
		BRect frame = menu.ItemAt(i)->Frame();
		EXPECT_GT(frame.top, lastBottom) << i;
		EXPECT_GE(frame.left, 0);
		EXPECT_LE(frame.right, width);
		EXPECT_LE(frame.bottom, height);
		lastBottom = frame.bottom;
	}
	// The separator takes less height than an item with a label.
	EXPECT_LT(menu.ItemAt(1)->Frame().Height(), menu.ItemAt(0)->Frame().Height());

	// A longer label widens the menu by as much as it is longer.
	BFont font;
	menu.GetFont(&font);
	const char* longer = "About Pelmora and all its many friends...";
	menu.AddItem(new BMenuItem(longer, nullptr));
	float widerWidth = 0;
	float tallerHeight = 0;
	menu.GetPreferredSize(&widerWidth, &tallerHeight);
	// "New Game" was the widest label before. What else adds to the width is the same in both
	// measurements and cancels out, leaving the difference of the two labels, with 2 pixels for
	// rounding.
	EXPECT_NEAR(widerWidth - width, font.StringWidth(longer) - font.StringWidth("New Game"), 2);
	EXPECT_GT(tallerHeight, height);
}
