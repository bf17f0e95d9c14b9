// A menu item: a label, a message, an optional shortcut, a mark, an enabled state or a submenu.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Invoker.h>
#include <Rect.h>

#include <string>

class BMenu;

class BMenuItem : public BInvoker {
public:
	// The shortcut is taken with the command key (Ctrl; Alt works too) plus `modifiers`.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);	// the label is the submenu's name
	virtual ~BMenuItem();	// deletes its submenu

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetMarked(bool marked);	// in a radio menu, unmarks the others
	bool IsMarked() const;
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	char Shortcut(uint32* modifiers = nullptr) const;

	BMenu* Submenu() const;
	BMenu* Menu() const;
	BRect Frame() const;

	// Posts the message to the target, or to the menu's window.
	virtual status_t Invoke(BMessage* message = nullptr);

	virtual bool IsSeparator() const;

private:
	friend class BMenu;

	std::string fLabel;
	BMenu* fSubmenu;
	BMenu* fMenu;
	char fShortcut;
	uint32 fModifiers;
	bool fEnabled;
	bool fMarked;
	BRect fFrame;
};

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	virtual ~BSeparatorItem();
	virtual void SetEnabled(bool enabled);
	virtual bool IsSeparator() const;
};

#endif
