// The key configuration window: one row per game action, "Save" and "Cancel". It hides instead of
// closing until the main window tells it to close for good.
#ifndef T_CONFIGURE_WINDOW_H
#define T_CONFIGURE_WINDOW_H

#include <Window.h>

class TLabelTextView;
class TPreferences;
class TWindow;

class TConfigureWindow : public BWindow {
public:
	TConfigureWindow(BRect frame, TWindow* owner, TPreferences* prefs);
	virtual ~TConfigureWindow();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	// True when `c` (a letter in upper case) is the key of none of the six rows.
	bool KeyUniqueQ(char c);

	// For tests: the rows top to bottom (left, right, cw, ccw, fast, drop).
	TLabelTextView* RowAt(int32 index) const;

private:
	// The rows in the order the store keeps the bindings: left, right, drop, fast, ccw, cw.
	void _Keys(int8 keys[6]) const;

	TWindow* owner;
	BView* background;
	TLabelTextView* leftRow;
	TLabelTextView* rightRow;
	TLabelTextView* cwRow;
	TLabelTextView* ccwRow;
	TLabelTextView* fastRow;
	TLabelTextView* dropRow;
	TPreferences* prefs;
	// The keys the fields showed when the window was built or last saved: a save stores the
	// bindings only when the player changed them from these.
	int8 shown[6];
	bool reallyQuit;
};

#endif
