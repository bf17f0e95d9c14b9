// The menu bar at the top of a window. It opens its menus above the window's views and tracks
// them with the mouse and the keyboard, and fires the items' shortcuts.
//
// Mouse: a click on a title opens its menu (a second click on it closes it), moving across the
// titles switches menus, hovering an item with a submenu opens the submenu, a click on an item
// chooses it, a click anywhere else closes the menus and goes no further. Pressing on a title,
// dragging to an item and letting go chooses it too.
// Keys while open: Left and Right move between menus (wrapping), Right opens a submenu and Left
// closes it, Up and Down move between the items that can be chosen (wrapping), Enter or space
// chooses, Escape or F10 closes everything.
// With resizeToFit the bar keeps its width and takes the height of its font: ascent plus descent
// (each rounded up) plus 4, so 19 at size 12.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

namespace BPrivate {
class MenuTracker;
}

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	virtual void AttachedToWindow();	// sizes itself to its font when resizeToFit is on
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void WindowActivated(bool active);	// a window that loses the focus closes its menus

	bool IsTracking() const;

	// Called by the window. A key pressed with Ctrl or Alt: true when an enabled item's shortcut
	// fired, and also when the shortcut belongs to a disabled item, which keeps its key and does
	// nothing. Always false while a menu is open. (`character` is the key's byte, already
	// lower-cased for letters; the letter's case does not matter.)
	bool HandleShortcut(uint32 character, uint32 modifiers);
	// F10: open the first menu for keyboard tracking (or close the menus when one is open).
	void StartKeyboardTracking();
	// Closes any open menu.
	void StopTracking();

private:
	friend class BMenu;
	friend class BPrivate::MenuTracker;

	void _MenuChanged(bool structure);
	BPoint _WindowOffset() const;	// where the bar's origin lies in its window

	bool fResizeToFit;
	BPrivate::MenuTracker* fTracker;
};

#endif
