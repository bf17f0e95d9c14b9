// BMenuItem and BSeparatorItem: marks, radio menus, shortcuts, enabled state, submenus, Invoke.
#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A running looper that keeps what it receives.
class Inbox : public BLooper {
public:
	Inbox() : BLooper("inbox") {}

	// Runs in the looper's own thread, while the test waits in another, so the list is touched
	// only under fLock. The message is stored as a copy because the looper deletes the original
	// once this method returns.
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// Returns everything received so far, which may be more than `count`. After ten seconds it
	// gives up and returns what there is, so callers must check the size before they index the
	// result.
	std::vector<BMessage> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait_for(lock, std::chrono::seconds(10), [&] { return fMessages.size() >= count; });
		return fMessages;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

struct InboxDeleter {
	void operator()(Inbox* inbox) const
	{
		// Quit() must be called with the looper locked, and it ends the thread and deletes the
		// object. That is why the smart pointer needs this deleter and cannot use plain delete.
		inbox->Lock();
		inbox->Quit();
	}
};

using RunningInbox = std::unique_ptr<Inbox, InboxDeleter>;

RunningInbox
StartInbox()
{
	Inbox* inbox = new Inbox;
	// Run() starts the message thread. From here on the looper may only go away through Quit(),
	// which the returned pointer takes care of.
	inbox->Run();
	return RunningInbox(inbox);
}

}	// namespace


TEST(MenuItemTest, RadioMenuKeepsOneMark)
{
	BMenu menu("Level");
	menu.SetRadioMode(true);
	BMenuItem* items[3];
	for (int i = 0; i < 3; i++) {
		items[i] = new BMenuItem("x", nullptr);
		menu.AddItem(items[i]);
	}
	items[0]->SetMarked(true);
	items[2]->SetMarked(true);
	EXPECT_FALSE(items[0]->IsMarked());
	EXPECT_FALSE(items[1]->IsMarked());
	EXPECT_TRUE(items[2]->IsMarked());
	EXPECT_EQ(menu.FindMarked(), items[2]);

	// Taking the mark off the marked item leaves the menu with none; radio mode does not move the
	// mark to another item.
	items[2]->SetMarked(false);
	EXPECT_EQ(menu.FindMarked(), nullptr);
}


TEST(MenuItemTest, PlainMenuKeepsEveryMark)
{
	BMenu menu("Options");
	BMenuItem* first = new BMenuItem("Show Next Piece", nullptr);
	BMenuItem* second = new BMenuItem("Sounds On", nullptr);
	menu.AddItem(first);
	menu.AddItem(second);
	first->SetMarked(true);
	second->SetMarked(true);
	EXPECT_TRUE(first->IsMarked());
	EXPECT_TRUE(second->IsMarked());
}


TEST(MenuItemTest, ShortcutsAlwaysTakeTheCommandKey)
{
	BMenuItem item("New Game", nullptr, 'N');
	uint32 modifiers = 0;
	// No modifiers were passed with the shortcut, yet the command key is reported.
	EXPECT_EQ(item.Shortcut(&modifiers), 'N');
	EXPECT_EQ(modifiers, (uint32)B_COMMAND_KEY);

	// B_SHIFT_KEY is added to the command key and does not replace it.
	item.SetShortcut('A', B_SHIFT_KEY);
	EXPECT_EQ(item.Shortcut(&modifiers), 'A');
	EXPECT_EQ(modifiers, (uint32)(B_COMMAND_KEY | B_SHIFT_KEY));

	// Without a shortcut character the implied command key goes too: both the key and the
	// modifiers read 0.
	item.SetShortcut(0, 0);
	EXPECT_EQ(item.Shortcut(&modifiers), 0);
	EXPECT_EQ(modifiers, 0u);
}


TEST(MenuItemTest, LabelsChange)
{
	BMenuItem item("New Game", nullptr);
	item.SetLabel("Abort Game");
	EXPECT_STREQ(item.Label(), "Abort Game");
	// A null label is accepted and reads back as an empty string, not as a null pointer.
	item.SetLabel(nullptr);
	EXPECT_STREQ(item.Label(), "");
}


TEST(MenuItemTest, ADisabledMenuDisablesItsItems)
{
	// Ownership runs down the chain: `top` deletes `carrier`, which deletes `submenu`, which
	// deletes `inner`. Only `top` is on the stack, so nothing is deleted twice.
	BMenu* submenu = new BMenu("Rows of Debris");
	BMenuItem* inner = new BMenuItem("3", nullptr);
	submenu->AddItem(inner);
	BMenu top("Options");
	BMenuItem* carrier = new BMenuItem(submenu);
	top.AddItem(carrier);

	EXPECT_STREQ(carrier->Label(), "Rows of Debris");
	EXPECT_EQ(carrier->Submenu(), submenu);
	EXPECT_EQ(submenu->Superitem(), carrier);
	EXPECT_EQ(submenu->Supermenu(), &top);
	EXPECT_TRUE(inner->IsEnabled());

	// `inner` is two levels below and was never disabled itself, so its state must take in every
	// menu above it.
	top.SetEnabled(false);
	EXPECT_FALSE(carrier->IsEnabled());
	EXPECT_FALSE(inner->IsEnabled());
	// Enabled again, so that the last two checks depend on the submenu alone. A disabled submenu
	// also disables the item that carries it.
	top.SetEnabled(true);
	submenu->SetEnabled(false);
	EXPECT_FALSE(carrier->IsEnabled());
	EXPECT_FALSE(inner->IsEnabled());
}


TEST(MenuItemTest, SeparatorsCannotBeEnabled)
{
	BSeparatorItem separator;
	EXPECT_TRUE(separator.IsSeparator());
	EXPECT_FALSE(separator.IsEnabled());
	separator.SetEnabled(true);
	EXPECT_FALSE(separator.IsEnabled());

	BMenuItem item("Quit", nullptr);
	EXPECT_FALSE(item.IsSeparator());
}


TEST(MenuItemTest, InvokePostsWhenAndIndexToTheTarget)
{
	RunningInbox inbox = StartInbox();
	BMenu menu("Start at Level");
	// Fills place 0, so that the invoked item sits at 1 and its "index" cannot be mistaken for a
	// default of 0.
	menu.AddItem(new BMenuItem("1", new BMessage('slvl')));
	BMessage* message = new BMessage('slvl');
	message->AddInt32("level", 2);
	BMenuItem* item = new BMenuItem("2", message);
	menu.AddItem(item);
	item->SetTarget(inbox.get());

	// Success means only that the message was posted. It is handled in the inbox's thread, hence
	// the wait that follows.
	ASSERT_EQ(item->Invoke(), B_OK);
	std::vector<BMessage> got = inbox->WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)'slvl');
	int32 level = 0;
	// Starts at a value that no item in a menu has, so a field that was not filled in shows up in
	// the check.
	int32 index = -1;
	int64 when = 0;
	EXPECT_EQ(got[0].FindInt32("level", &level), B_OK);
	EXPECT_EQ(level, 2);
	EXPECT_EQ(got[0].FindInt32("index", &index), B_OK);
	EXPECT_EQ(index, 1);
	EXPECT_EQ(got[0].FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	// The item's own message is left as it was.
	EXPECT_FALSE(item->Message()->HasInt32("index"));
}


TEST(MenuItemTest, ADisabledItemSendsNothing)
{
	RunningInbox inbox = StartInbox();
	BMenu menu("Play");
	BMenuItem* pause = new BMenuItem("Pause", new BMessage('paus'));
	BMenuItem* quit = new BMenuItem("Quit", new BMessage('quit'));
	menu.AddItem(pause);
	menu.AddItem(quit);
	menu.SetTargetForItems(inbox.get());
	pause->SetEnabled(false);

	EXPECT_NE(pause->Invoke(), B_OK);
	// A later message arrives alone: the disabled one was never posted.
	ASSERT_EQ(quit->Invoke(), B_OK);
	// A looper handles messages in the order they were posted. Had 'paus' been sent, it would be
	// at got[0] in place of 'quit', however early this wait returns.
	std::vector<BMessage> got = inbox->WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)'quit');
}


TEST(MenuItemTest, AnItemWithoutTargetOrWindowCannotBeInvoked)
{
	BMenu menu("Play");
	BMenuItem* item = new BMenuItem("New Game", new BMessage('begn'));
	menu.AddItem(item);
	// The item has a message and is enabled; the missing target alone makes Invoke fail.
	EXPECT_EQ(item->Invoke(), B_BAD_HANDLER);
}


TEST(MenuItemTest, DeletingAnItemTakesItOutOfItsMenu)
{
	BMenu menu("Play");
	BMenuItem* first = new BMenuItem("New Game", nullptr);
	BMenuItem* second = new BMenuItem("Quit", nullptr);
	menu.AddItem(first);
	menu.AddItem(second);
	// The item takes itself out of the menu as it is destroyed. Otherwise the menu would keep a
	// dangling pointer and delete the item a second time at the end of the test.
	delete first;
	ASSERT_EQ(menu.CountItems(), 1);
	EXPECT_EQ(menu.ItemAt(0), second);
	EXPECT_EQ(second->Menu(), &menu);
}
