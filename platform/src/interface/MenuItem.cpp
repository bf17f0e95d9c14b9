// BMenuItem and BSeparatorItem: what a menu holds.
#include <MenuItem.h>

#include <Menu.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

// The command key is added to any shortcut, and modifiers without a shortcut are stored as 0.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, nullptr, nullptr),
	fLabel(label != nullptr ? label : ""),
	fSubmenu(nullptr),
	fMenu(nullptr),
	fShortcut(shortcut),
	fModifiers(shortcut != 0 ? (modifiers | B_COMMAND_KEY) : 0),
	fEnabled(true),
	fMarked(false)
{
}


// The item takes ownership of the submenu and deletes it in its destructor. The label is copied
// from the submenu's name once and does not follow it later.
BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BInvoker(message, nullptr, nullptr),
	fLabel(submenu != nullptr && submenu->Name() != nullptr ? submenu->Name() : ""),
	fSubmenu(submenu),
	fMenu(nullptr),
	fShortcut(0),
	fModifiers(0),
	fEnabled(true),
	fMarked(false)
{
	if (fSubmenu != nullptr) {
		fSubmenu->fSuperitem = this;
		// The submenu gets a supermenu only when AddItem puts this item into a menu.
		fSubmenu->fSupermenu = nullptr;
	}
}


BMenuItem::~BMenuItem()
{
	// An item still in a menu leaves it first, so the menu keeps no dangling pointer.
	if (fMenu != nullptr)
		fMenu->RemoveItem(this);
	if (fSubmenu != nullptr) {
		// The back links are cleared before the delete, so ~BMenu does not reach into this dying
		// item or the menu it has left.
		fSubmenu->fSuperitem = nullptr;
		fSubmenu->fSupermenu = nullptr;
		delete fSubmenu;
	}
}


void
BMenuItem::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = text;
	if (fMenu != nullptr)
		fMenu->_ItemsChanged(false);
}


const char*
BMenuItem::Label() const
{
	return fLabel.c_str();
}


void
BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fMenu != nullptr)
		fMenu->_ItemsChanged(false);
}


bool
BMenuItem::IsEnabled() const
{
	if (!fEnabled)
		return false;
	// The item can be disabled by its own flag, by its submenu, or by any menu above it.
	if (fSubmenu != nullptr && !fSubmenu->IsEnabled())
		return false;
	return fMenu == nullptr || fMenu->IsEnabled();
}


void
BMenuItem::SetMarked(bool marked)
{
	if (marked && fMenu != nullptr && fMenu->IsRadioMode()) {
		// Sibling flags are cleared directly and not through SetMarked, so the whole switch sends
		// one notice.
		for (BMenuItem* item : fMenu->fItems) {
			if (item != this && item->fMarked)
				item->fMarked = false;
		}
	}
	bool changed = marked != fMarked;
	fMarked = marked;
	// In radio mode a notice goes out even if this mark did not change, because a sibling's may
	// have been cleared above.
	if (fMenu != nullptr && (changed || fMenu->IsRadioMode()))
		fMenu->_ItemsChanged(false);
}


bool
BMenuItem::IsMarked() const
{
	return fMarked;
}


void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	// Normalised as in the constructor, so passing the original arguments again compares equal and
	// causes no redraw.
	uint32 newModifiers = shortcut != 0 ? (modifiers | B_COMMAND_KEY) : 0;
	if (shortcut == fShortcut && newModifiers == fModifiers)
		return;
	fShortcut = shortcut;
	fModifiers = newModifiers;
	if (fMenu != nullptr)
		fMenu->_ItemsChanged(false);
}


char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}


BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}


BMenu*
BMenuItem::Menu() const
{
	return fMenu;
}


BRect
BMenuItem::Frame() const
{
	// Holds the result of the menu's last layout, so it can lag behind label or item changes until
	// the next one.
	return fFrame;
}


status_t
BMenuItem::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	if (!IsEnabled())
		return B_NOT_ALLOWED;

	// Works on a copy so the item's own message stays as set. The old fields are removed first
	// because adding to an existing name would append a second value.
	BMessage copy(*message);
	copy.RemoveName("when");
	copy.RemoveName("index");
	copy.AddInt64("when", system_time());
	// The position within the direct menu, or -1 for an item in no menu.
	copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);

	if (Target() != nullptr)
		return BInvoker::Invoke(&copy);

	// Without a target of its own the item speaks to the window its menu tree lives in.
	BWindow* window = fMenu != nullptr ? fMenu->_Root()->Window() : nullptr;
	if (window == nullptr)
		return B_BAD_HANDLER;
	// Goes into the window's queue with the window itself as handler, so it is handled later and
	// not inside this call.
	return window->PostMessage(&copy, window);
}


bool
BMenuItem::IsSeparator() const
{
	return false;
}


// #pragma mark - BSeparatorItem


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", nullptr)
{
	// The base version is named because this class's SetEnabled does nothing, and an unqualified
	// call would leave the separator enabled.
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem()
{
}


void
BSeparatorItem::SetEnabled(bool)
{
	// A separator can never be chosen.
}


bool
BSeparatorItem::IsSeparator() const
{
	// Layout, label search and shortcut search use this to skip the item or give it the separator
	// height.
	return true;
}
