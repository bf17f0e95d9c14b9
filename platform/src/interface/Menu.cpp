// BMenu: an ordered list of items, laid out in a column (or a row, for the bar).
#include <Menu.h>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>

#include "ControlColors.h"
#include "MenuTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BPrivate;

BMenu::BMenu(const char* name, menu_layout layout)
	:
	BMenu(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, layout)
{
}


BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout)
	:
	BView(frame, name, resizingMode, flags),
	fLayout(layout),
	fSuperitem(nullptr),
	fSupermenu(nullptr),
	fRadioMode(false),
	fEnabled(true)
{
	SetViewColor(kPanelColor);
	SetLowColor(kPanelColor);
}


BMenu::~BMenu()
{
	// An open menu tree must let go of this menu first.
	if (fSupermenu != nullptr)
		fSupermenu->_ItemsChanged(true);
	// The list is emptied and each fMenu cleared before the delete. Otherwise ~BMenuItem would
	// call RemoveItem on this menu and change the list while it is being walked.
	std::vector<BMenuItem*> items;
	items.swap(fItems);
	for (BMenuItem* item : items) {
		item->fMenu = nullptr;
		if (item->fSubmenu != nullptr)
			item->fSubmenu->fSupermenu = nullptr;
		// An item owns its submenu, so this also deletes the whole tree below it.
		delete item;
	}
	// Makes the item above forget this menu, so that it does not delete it a second time. When
	// that item is itself being destroyed it has already cleared fSuperitem, and this is skipped.
	if (fSuperitem != nullptr && fSuperitem->fSubmenu == this)
		fSuperitem->fSubmenu = nullptr;
}


void
BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
}


void
BMenu::Draw(BRect)
{
	// A menu placed in a view tree of its own shows its items as an open menu would.
	if (fLayout == B_ITEMS_IN_ROW)
		return;
	float width;
	float height;
	// Item frames are recomputed on each draw, so changes to labels or the font since the last one
	// are picked up before the column is painted.
	_LayoutItems(&width, &height);
	draw_menu_column(this, this, -1);
}


void
BMenu::GetPreferredSize(float* width, float* height)
{
	float w;
	float h;
	_LayoutItems(&w, &h);
	if (width != nullptr)
		*width = w;
	if (height != nullptr)
		*height = h;
}


bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, (int32)fItems.size());
}


bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item belongs to one menu at a time and must be removed from its old one first. An index
	// equal to the count appends. On false the caller still owns the item.
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > (int32)fItems.size())
		return false;
	// A menu may not hang below itself.
	if (item->fSubmenu != nullptr) {
		// Walks from this menu up to the root looking for the new submenu. A cycle would make
		// _Root and IsEnabled run without end.
		for (BMenu* menu = this; menu != nullptr; menu = menu->fSupermenu) {
			if (menu == item->fSubmenu)
				return false;
		}
	}
	fItems.insert(fItems.begin() + index, item);
	item->fMenu = this;
	if (item->fSubmenu != nullptr)
		item->fSubmenu->fSupermenu = this;
	// Marking it again clears the mark on its siblings, so in radio mode the newest marked item
	// wins.
	if (item->fMarked && fRadioMode)
		item->SetMarked(true);
	_ItemsChanged(true);
	return true;
}


bool
BMenu::AddItem(BMenu* submenu)
{
	// A submenu that already has a superitem is owned by that item, and wrapping it again would
	// give it two owners.
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (!AddItem(item)) {
		// The item gives the submenu back rather than deleting it.
		item->fSubmenu = nullptr;
		// Both links are cut before the delete, because ~BMenuItem deletes whatever fSubmenu still
		// points at. The caller keeps the submenu on failure.
		submenu->fSuperitem = nullptr;
		delete item;
		return false;
	}
	return true;
}


bool
BMenu::AddSeparatorItem()
{
	BMenuItem* item = new BSeparatorItem();
	if (!AddItem(item)) {
		delete item;
		return false;
	}
	return true;
}


bool
BMenu::RemoveItem(BMenuItem* item)
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return false;
	// Sent before the erase, while the item and its submenu are still linked into the tree. The
	// item is not deleted; it passes to the caller.
	_ItemsChanged(true);
	fItems.erase(found);
	item->fMenu = nullptr;
	if (item->fSubmenu != nullptr)
		item->fSubmenu->fSupermenu = nullptr;
	return true;
}


BMenuItem*
BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != nullptr)
		RemoveItem(item);
	return item;
}


BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= (int32)fItems.size())
		return nullptr;
	return fItems[(size_t)index];
}


int32
BMenu::CountItems() const
{
	return (int32)fItems.size();
}


int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return -1;
	return (int32)(found - fItems.begin());
}


// Searches depth first and tests an item before its own submenu, so a submenu's title is found
// ahead of an entry inside it with the same label.
BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (!item->IsSeparator() && strcmp(item->Label(), label) == 0)
			return item;
		if (item->fSubmenu != nullptr) {
			if (BMenuItem* found = item->fSubmenu->FindItem(label))
				return found;
		}
	}
	return nullptr;
}


BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		// An item without a message cannot match, but its submenu is still searched.
		if (item->Message() != nullptr && item->Message()->what == command)
			return item;
		if (item->fSubmenu != nullptr) {
			if (BMenuItem* found = item->fSubmenu->FindItem(command))
				return found;
		}
	}
	return nullptr;
}


BMenuItem*
BMenu::FindMarked() const
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return nullptr;
}


status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	// A failure does not stop the loop: the remaining items still get the target, and the last
	// error is returned. Items inside submenus are not touched.
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		if (status != B_OK)
			result = status;
	}
	return result;
}


void
BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	_ItemsChanged(false);
	if (fSupermenu != nullptr)
		fSupermenu->_ItemsChanged(false);
}


bool
BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	// A disabled menu anywhere above disables everything below it, without changing the flags
	// stored there.
	return fSupermenu == nullptr || fSupermenu->IsEnabled();
}


void
BMenu::SetRadioMode(bool on)
{
	// Existing marks stay as they are; siblings are cleared only when an item is next marked, or
	// added already marked.
	fRadioMode = on;
}


bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}


BMenu*
BMenu::Supermenu() const
{
	return fSupermenu;
}


BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}


menu_layout
BMenu::Layout() const
{
	return fLayout;
}


// Writes each item's fFrame in this menu's coordinates and reports the size in the form ResizeTo
// takes, one less than the pixel count. Either pointer may be null when only the frames are
// wanted.
void
BMenu::_LayoutItems(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	MenuMetrics metrics(font);

	if (fLayout == B_ITEMS_IN_ROW) {
		// Titles side by side across the bar.
		float right = Bounds().Width();
		// With a barHeight of 20, barBottom is 19 and the titles span y 1 to 18, which leaves rows
		// 0 and 19 for the bar's edge lines.
		float barBottom = metrics.barHeight - 1;
		float x = kBarFirstTitle;
		for (BMenuItem* item : fItems) {
			float w = std::ceil(font.StringWidth(item->Label())) + 2 * kBarTitlePadding;
			item->fFrame = BRect(x, 1, x + w - 1, barBottom - 1);
			x += w;
		}
		// At least the present width, or more if the titles and a closing gap need it.
		if (width != nullptr)
			*width = std::max(right, x + kBarFirstTitle - 1);
		if (height != nullptr)
			*height = barBottom;
		return;
	}

	// A column: the widest label, shortcut and arrow decide the width.
	float labelWidth = 0;
	float shortcutWidth = 0;
	bool hasSubmenu = false;
	for (BMenuItem* item : fItems) {
		if (item->IsSeparator())
			continue;
		labelWidth = std::max(labelWidth, std::ceil(font.StringWidth(item->Label())));
		uint32 modifiers;
		char shortcut = item->Shortcut(&modifiers);
		std::string text = shortcut_label(shortcut, modifiers);
		if (!text.empty())
			shortcutWidth = std::max(shortcutWidth, std::ceil(font.StringWidth(text.c_str())));
		if (item->fSubmenu != nullptr)
			hasSubmenu = true;
	}
	// The shortcut and arrow columns are added below only if some item uses them.
	float w = kMenuBorder + kMenuLabelLeft + labelWidth + kMenuRightMargin + kMenuBorder;
	if (shortcutWidth > 0)
		w += kMenuShortcutGap + shortcutWidth;
	if (hasSubmenu)
		w += kMenuArrowWidth;
	w = std::max(w, kMenuMinimumWidth);

	float y = kMenuBorder;
	for (BMenuItem* item : fItems) {
		float h = item->IsSeparator() ? metrics.separatorHeight : metrics.itemHeight;
		// Rectangle edges are inclusive, hence the minus one: an item 18 high at y 2 covers 2 to
		// 19, and the next starts at 20.
		item->fFrame = BRect(kMenuBorder - 1, y, w - kMenuBorder, y + h - 1);
		y += h;
	}
	if (width != nullptr)
		*width = w - 1;
	if (height != nullptr)
		*height = y + kMenuBorder - 1;
}


// Pass true when items join or leave or a menu goes away, false when only a label, mark, shortcut
// or enabled state changes. The call climbs to the root because the tracker belongs to the bar
// there; without a bar, this menu just redraws if it is in a window.
void
BMenu::_ItemsChanged(bool structure)
{
	BMenu* root = _Root();
	if (BMenuBar* bar = dynamic_cast<BMenuBar*>(root))
		bar->_MenuChanged(structure);
	else if (Window() != nullptr)
		Invalidate();
}


BMenu*
BMenu::_Root()
{
	BMenu* menu = this;
	while (menu->fSupermenu != nullptr)
		menu = menu->fSupermenu;
	return menu;
}
