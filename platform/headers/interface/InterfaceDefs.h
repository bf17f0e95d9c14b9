// Keys, modifiers, view flags, resizing modes and other interface constants.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <GraphicsDefs.h>
#include <OS.h>
#include <SupportDefs.h>

// Bytes that KeyDown receives for the special keys.
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_SUBSTITUTE = 0x1a,

	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,

	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,

	B_FUNCTION_KEY = 0x10
};

// The "key" field of a B_KEY_DOWN for the function keys.
enum {
	B_ESCAPE_KEY = 0x01,
	B_F1_KEY = 0x02,
	B_F2_KEY = 0x03,
	B_F3_KEY = 0x04,
	B_F4_KEY = 0x05,
	B_F5_KEY = 0x06,
	B_F6_KEY = 0x07,
	B_F7_KEY = 0x08,
	B_F8_KEY = 0x09,
	B_F9_KEY = 0x0a,
	B_F10_KEY = 0x0b,
	B_F11_KEY = 0x0c,
	B_F12_KEY = 0x0d,
	B_PRINT_KEY = 0x0e,
	B_SCROLL_KEY = 0x0f,
	B_PAUSE_KEY = 0x10
};

enum {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000
};

enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04
};

// MouseMoved transit codes.
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

enum alignment {
	B_ALIGN_LEFT,
	B_ALIGN_RIGHT,
	B_ALIGN_CENTER
};

enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER
};

enum orientation {
	B_HORIZONTAL,
	B_VERTICAL
};

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000U,
	B_WILL_DRAW = 0x20000000U,
	B_PULSE_NEEDED = 0x10000000U,
	B_NAVIGABLE_JUMP = 0x08000000U,
	B_FRAME_EVENTS = 0x04000000U,
	B_NAVIGABLE = 0x02000000U,
	B_SUBPIXEL_PRECISE = 0x01000000U,
	B_DRAW_ON_CHILDREN = 0x00800000U,
	B_INPUT_METHOD_AWARE = 0x00400000U
};

// Resizing modes: how a view follows its parent's edges.
#define _rule_(r1, r2, r3, r4) (((r1) << 12) | ((r2) << 8) | ((r3) << 4) | (r4))
enum {
	_VIEW_TOP_ = 1,
	_VIEW_LEFT_ = 2,
	_VIEW_BOTTOM_ = 3,
	_VIEW_RIGHT_ = 4,
	_VIEW_CENTER_ = 5
};
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_ALL_SIDES = _rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_),
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
	B_FOLLOW_LEFT = _rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_),
	B_FOLLOW_RIGHT = _rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_),
	B_FOLLOW_LEFT_RIGHT = _rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_),
	B_FOLLOW_H_CENTER = _rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_),
	B_FOLLOW_TOP = _rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0),
	B_FOLLOW_BOTTOM = _rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0),
	B_FOLLOW_TOP_BOTTOM = _rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0),
	B_FOLLOW_V_CENTER = _rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)
};

// The current modifier keys.
uint32 modifiers();

class BMessage;

// Ours: the byte that shortcuts and game keys take for the key `bytes` of a B_KEY_DOWN message:
// the first byte, but on a keyboard layout without Latin letters the first byte of what the same
// key types on the first Latin layout (the message's int32 "latin_char"), or 0 when it types
// nothing there. Without such a message (a KeyDown called directly) it is the first byte.
char latin_key_char(const BMessage* keyDown, const char* bytes);

// Ours: the buttons of B_CONTROLLER_BUTTON_DOWN and _UP, named by their place on the pad. The left
// stick past half its range counts as the d-pad's left or right.
enum controller_button {
	B_CONTROLLER_DPAD_LEFT = 1,
	B_CONTROLLER_DPAD_RIGHT,
	B_CONTROLLER_DPAD_UP,
	B_CONTROLLER_DPAD_DOWN,
	B_CONTROLLER_SOUTH,		// A on most pads
	B_CONTROLLER_EAST,		// B
	B_CONTROLLER_START
};

// The desktop's keyboard repeat: the delay before the first repeat, and repeats a second (ours:
// the unit). 500 ms and 30 a second where the desktop does not tell.
status_t get_key_repeat_delay(bigtime_t* delay);
status_t get_key_repeat_rate(int32* rate);

#endif
