// A menu: items in a column (or a row, for the bar), tracked inside its window.
#ifndef _MENU_H
#define _MENU_H

#include <View.h>

#include <string>
#include <vector>

class BMenuItem;
class BMenuBar;

namespace BPrivate {
class MenuTracker;
class MenuPopupView;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

class BMenu : public BView {
public:
	explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();	// deletes its items

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void GetPreferredSize(float* width, float* height);

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenu* submenu);
	bool AddSeparatorItem();
	bool RemoveItem(BMenuItem* item);
	BMenuItem* RemoveItem(int32 index);

	BMenuItem* ItemAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	BMenuItem* FindItem(const char* label) const;	// searches submenus too
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindMarked() const;

	virtual status_t SetTargetForItems(BHandler* target);
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const;

	BMenu* Supermenu() const;
	BMenuItem* Superitem() const;
	menu_layout Layout() const;

protected:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class BPrivate::MenuTracker;
	friend class BPrivate::MenuPopupView;

	// For the bar, which is a view of its own frame.
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout);

	// Lays the items out in the menu's font, setting their frames, and gives the size the menu
	// needs as ResizeTo takes it. A column lays out from (0, 0); a row fills `width`.
	void _LayoutItems(float* width, float* height);
	// Something the items show changed (`structure`: items came or went); redraws what shows them.
	void _ItemsChanged(bool structure);
	// The outermost menu this one hangs from (the bar, for a menu in use).
	BMenu* _Root();

	menu_layout fLayout;
	std::vector<BMenuItem*> fItems;
	BMenuItem* fSuperitem;
	BMenu* fSupermenu;
	bool fRadioMode;
	bool fEnabled;
};

#endif
