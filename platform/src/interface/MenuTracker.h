// Open menus: the tracker that follows the mouse and the keys while a menu bar's menu is open, and
// the views that show the open menus above the window's own views.
#ifndef _MENU_TRACKER_H
#define _MENU_TRACKER_H

#include <Font.h>
#include <Rect.h>
#include <View.h>

#include <string>
#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;

namespace BPrivate {

class MenuPopupView;

// Sizes of menu parts, from the menu's font.
struct MenuMetrics {
	explicit MenuMetrics(const BFont& font);

	float ascent;
	float descent;
	float itemHeight;		// a column item
	float separatorHeight;
	float barHeight;		// the whole bar, in pixels
};

// Column menus: the frame and bevel around the items, and the room inside an item.
inline constexpr float kMenuBorder = 3;			// from the menu's edge to its items
inline constexpr float kMenuLabelLeft = 18;		// from the item's left to its label (the mark before it)
inline constexpr float kMenuRightMargin = 10;
inline constexpr float kMenuShortcutGap = 24;	// at least between a label and its shortcut
inline constexpr float kMenuArrowWidth = 16;	// the room of a submenu's arrow
inline constexpr float kMenuMinimumWidth = 60;
// Bar titles.
inline constexpr float kBarFirstTitle = 2;
inline constexpr float kBarTitlePadding = 8;

// The text that shows an item's shortcut, "Ctrl+N"; empty without one.
std::string shortcut_label(char shortcut, uint32 modifiers);

// Draws the items of a column menu whose items were laid out with BMenu's _LayoutItems.
void draw_menu_column(BView* view, BMenu* menu, int32 selected);

class MenuTracker {
public:
	explicit MenuTracker(BMenuBar* bar);
	~MenuTracker();

	bool IsOpen() const { return fTitle >= 0; }
	int32 OpenTitle() const { return fTitle; }
	int32 SelectedItem(int32 level) const;
	int32 LevelOf(const MenuPopupView* view) const;

	// Input the bar receives, with positions in window coordinates.
	void MouseDown(BPoint where);
	void MouseUp(BPoint where);
	void MouseMoved(BPoint where);
	void KeyDown(const char* bytes, int32 numBytes, int32 key);
	void StartKeyboard();
	void Close();

	// Items changed: `structure` when items came or went, which closes the menus.
	void MenuChanged(bool structure);
	// A popup view is being deleted by someone else (its window going away).
	void PopupGone(MenuPopupView* view);

private:
	struct Level {
		BMenu* menu;
		MenuPopupView* view;
		int32 selected;
	};

	BWindow* _Window() const;
	BPoint _BarOrigin() const;
	BRect _TitleFrame(int32 index) const;	// window coordinates
	int32 _TitleAt(BPoint where) const;
	int32 _LevelAt(BPoint where, int32* item) const;
	bool _IsSelectable(BMenuItem* item) const;
	bool _OpensSubmenu(BMenuItem* item) const;
	int32 _Step(BMenu* menu, int32 from, int32 direction) const;

	void _Grab(bool grab);
	void _OpenTitle(int32 index, bool selectFirst);
	void _OpenSubmenu(int32 level, bool selectFirst);
	void _CloseFrom(int32 level);
	void _Select(int32 level, int32 index);
	void _Choose(BMenuItem* item);
	void _Hover(BPoint where);
	void _Bury();


	BMenuBar* fBar;
	int32 fTitle;
	std::vector<Level> fLevels;
	// Closed popups, out of the window but not yet deleted: the window may be walking a copy of
	// its view list (while it tears down, say) when a menu closes.
	std::vector<MenuPopupView*> fClosed;
	bool fPressOpened;	// the button that opened the menu is still down
	bool fDragged;		// and has since been over an item
	bool fButtonDown;
};

// An open column menu, a top-level view of the window while it shows.
class MenuPopupView : public BView {
public:
	MenuPopupView(MenuTracker* tracker, BMenu* menu, BRect frame);
	virtual ~MenuPopupView();

	virtual void Draw(BRect updateRect);

	BMenu* Menu() const { return fMenu; }
	void ForgetTracker() { fTracker = nullptr; }

private:
	MenuTracker* fTracker;
	BMenu* fMenu;
};

}	// namespace BPrivate

#endif
