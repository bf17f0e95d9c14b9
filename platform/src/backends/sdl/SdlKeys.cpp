/*
 * Turns SDL key symbols, scancodes, modifier masks and mouse buttons into the Be values that a
 * RawEvent carries, using constant tables and functions that keep no state between calls. The main
 * path is translate_sdl_key, which tries function keys, then keys with a fixed byte, then the
 * keypad, and last ordinary characters, taken from the keyboard layouts when given and otherwise
 * from SDL's symbol. Each step depends on the earlier ones having claimed their keys. The
 * character steps share encode_utf8 for the text bytes and us_character as the positional fallback
 * for shortcuts.
 */
#include "SdlKeys.h"

#include <algorithm>
#include <cstring>

namespace BPrivate {

namespace {

// Pairs a physical position with its Be code. Codes in the table start at 0x01, which leaves 0
// free for be_key_code to mean that a scancode has no entry.
struct KeyCodeEntry {
	SDL_Scancode scancode;
	int32 key;
};

// The Be keyboard, row by row: what the "key" field reports for each physical key.
constexpr KeyCodeEntry kKeyCodes[] = {
	{SDL_SCANCODE_ESCAPE, 0x01},
	{SDL_SCANCODE_F1, 0x02}, {SDL_SCANCODE_F2, 0x03}, {SDL_SCANCODE_F3, 0x04},
	{SDL_SCANCODE_F4, 0x05}, {SDL_SCANCODE_F5, 0x06}, {SDL_SCANCODE_F6, 0x07},
	{SDL_SCANCODE_F7, 0x08}, {SDL_SCANCODE_F8, 0x09}, {SDL_SCANCODE_F9, 0x0a},
	{SDL_SCANCODE_F10, 0x0b}, {SDL_SCANCODE_F11, 0x0c}, {SDL_SCANCODE_F12, 0x0d},
	{SDL_SCANCODE_PRINTSCREEN, 0x0e}, {SDL_SCANCODE_SCROLLLOCK, 0x0f},
	{SDL_SCANCODE_PAUSE, 0x10},

	{SDL_SCANCODE_GRAVE, 0x11},
	{SDL_SCANCODE_1, 0x12}, {SDL_SCANCODE_2, 0x13}, {SDL_SCANCODE_3, 0x14},
	{SDL_SCANCODE_4, 0x15}, {SDL_SCANCODE_5, 0x16}, {SDL_SCANCODE_6, 0x17},
	{SDL_SCANCODE_7, 0x18}, {SDL_SCANCODE_8, 0x19}, {SDL_SCANCODE_9, 0x1a},
	{SDL_SCANCODE_0, 0x1b}, {SDL_SCANCODE_MINUS, 0x1c}, {SDL_SCANCODE_EQUALS, 0x1d},
	{SDL_SCANCODE_BACKSPACE, 0x1e}, {SDL_SCANCODE_INSERT, 0x1f}, {SDL_SCANCODE_HOME, 0x20},
	{SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x22},
	{SDL_SCANCODE_KP_DIVIDE, 0x23}, {SDL_SCANCODE_KP_MULTIPLY, 0x24},
	{SDL_SCANCODE_KP_MINUS, 0x25},

	{SDL_SCANCODE_TAB, 0x26},
	{SDL_SCANCODE_Q, 0x27}, {SDL_SCANCODE_W, 0x28}, {SDL_SCANCODE_E, 0x29},
	{SDL_SCANCODE_R, 0x2a}, {SDL_SCANCODE_T, 0x2b}, {SDL_SCANCODE_Y, 0x2c},
	{SDL_SCANCODE_U, 0x2d}, {SDL_SCANCODE_I, 0x2e}, {SDL_SCANCODE_O, 0x2f},
	{SDL_SCANCODE_P, 0x30}, {SDL_SCANCODE_LEFTBRACKET, 0x31},
	{SDL_SCANCODE_RIGHTBRACKET, 0x32}, {SDL_SCANCODE_BACKSLASH, 0x33},
	{SDL_SCANCODE_DELETE, 0x34}, {SDL_SCANCODE_END, 0x35}, {SDL_SCANCODE_PAGEDOWN, 0x36},
	{SDL_SCANCODE_KP_7, 0x37}, {SDL_SCANCODE_KP_8, 0x38}, {SDL_SCANCODE_KP_9, 0x39},
	{SDL_SCANCODE_KP_PLUS, 0x3a},

	{SDL_SCANCODE_CAPSLOCK, 0x3b},
	{SDL_SCANCODE_A, 0x3c}, {SDL_SCANCODE_S, 0x3d}, {SDL_SCANCODE_D, 0x3e},
	{SDL_SCANCODE_F, 0x3f}, {SDL_SCANCODE_G, 0x40}, {SDL_SCANCODE_H, 0x41},
	{SDL_SCANCODE_J, 0x42}, {SDL_SCANCODE_K, 0x43}, {SDL_SCANCODE_L, 0x44},
	{SDL_SCANCODE_SEMICOLON, 0x45}, {SDL_SCANCODE_APOSTROPHE, 0x46},
	{SDL_SCANCODE_RETURN, 0x47},
	{SDL_SCANCODE_KP_4, 0x48}, {SDL_SCANCODE_KP_5, 0x49}, {SDL_SCANCODE_KP_6, 0x4a},

	{SDL_SCANCODE_LSHIFT, 0x4b},
	{SDL_SCANCODE_Z, 0x4c}, {SDL_SCANCODE_X, 0x4d}, {SDL_SCANCODE_C, 0x4e},
	{SDL_SCANCODE_V, 0x4f}, {SDL_SCANCODE_B, 0x50}, {SDL_SCANCODE_N, 0x51},
	{SDL_SCANCODE_M, 0x52}, {SDL_SCANCODE_COMMA, 0x53}, {SDL_SCANCODE_PERIOD, 0x54},
	{SDL_SCANCODE_SLASH, 0x55}, {SDL_SCANCODE_RSHIFT, 0x56}, {SDL_SCANCODE_UP, 0x57},
	{SDL_SCANCODE_KP_1, 0x58}, {SDL_SCANCODE_KP_2, 0x59}, {SDL_SCANCODE_KP_3, 0x5a},
	{SDL_SCANCODE_KP_ENTER, 0x5b},

	{SDL_SCANCODE_LCTRL, 0x5c}, {SDL_SCANCODE_LALT, 0x5d}, {SDL_SCANCODE_SPACE, 0x5e},
	{SDL_SCANCODE_RALT, 0x5f}, {SDL_SCANCODE_RCTRL, 0x60}, {SDL_SCANCODE_LEFT, 0x61},
	{SDL_SCANCODE_DOWN, 0x62}, {SDL_SCANCODE_RIGHT, 0x63}, {SDL_SCANCODE_KP_0, 0x64},
	{SDL_SCANCODE_KP_PERIOD, 0x65}, {SDL_SCANCODE_LGUI, 0x66}, {SDL_SCANCODE_RGUI, 0x67},
	{SDL_SCANCODE_APPLICATION, 0x68},

	{SDL_SCANCODE_NONUSBACKSLASH, 0x69}
};

// What Shift makes of the ASCII keys that are not letters, on a US keyboard.
char
shifted_ascii(char c)
{
	// The two strings run in parallel: a character's index in the first picks its shifted form in
	// the second, so both must keep the same length and order. For example '-' is at index 10,
	// where the second string has '_'.
	static const char kPlain[] = "1234567890-=[]\\;',./`";
	static const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
	const char* found = std::strchr(kPlain, c);
	// strchr also matches the terminating NUL, so '\0' needs its own test. Characters outside the
	// table, such as a space, come back unchanged.
	if (c == '\0' || found == nullptr)
		return c;
	return kShifted[found - kPlain];
}

// The US keyboard's character keys, by position: without and with Shift.
struct UsKey {
	SDL_Scancode scancode;
	char plain;
	char shifted;
};

// Letters are missing because us_character computes them from the scancode. Space is missing too,
// so us_character gives 0 for it; translate_sdl_key handles space earlier, through
// special_key_byte.
constexpr UsKey kUsKeys[] = {
	{SDL_SCANCODE_GRAVE, '`', '~'}, {SDL_SCANCODE_1, '1', '!'}, {SDL_SCANCODE_2, '2', '@'},
	{SDL_SCANCODE_3, '3', '#'}, {SDL_SCANCODE_4, '4', '$'}, {SDL_SCANCODE_5, '5', '%'},
	{SDL_SCANCODE_6, '6', '^'}, {SDL_SCANCODE_7, '7', '&'}, {SDL_SCANCODE_8, '8', '*'},
	{SDL_SCANCODE_9, '9', '('}, {SDL_SCANCODE_0, '0', ')'}, {SDL_SCANCODE_MINUS, '-', '_'},
	{SDL_SCANCODE_EQUALS, '=', '+'}, {SDL_SCANCODE_LEFTBRACKET, '[', '{'},
	{SDL_SCANCODE_RIGHTBRACKET, ']', '}'}, {SDL_SCANCODE_BACKSLASH, '\\', '|'},
	{SDL_SCANCODE_SEMICOLON, ';', ':'}, {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
	{SDL_SCANCODE_COMMA, ',', '<'}, {SDL_SCANCODE_PERIOD, '.', '>'},
	{SDL_SCANCODE_SLASH, '/', '?'}
};

// Printable ASCII only, from space to '~'; control characters and DEL (0x7f) are out.
bool
ascii_q(uint32 c)
{
	return c >= 0x20 && c < 0x7f;
}


// The byte a binding holds for a character: its first byte in UTF-8, 0 for none.
int32
first_byte(uint32 c)
{
	char bytes[5];
	// encode_utf8 would accept control characters, so they are turned away first. Its own 0 covers
	// surrogates and values above 0x10ffff.
	if (c < 0x20 || c == 0x7f || encode_utf8(c, bytes) == 0)
		return 0;
	// Going through uchar keeps bytes from 0x80 up positive where char is signed: U+00E9 encodes
	// as C3 A9 and gives 0xC3, not a negative number.
	return (uchar)bytes[0];
}

// Key bytes of the keys that do not type a character; 0 for the others.
int32
special_key_byte(SDL_Keycode sym)
{
	// These bytes do not depend on Shift, Caps Lock or the layout. Keypad Enter, Tab, Space and
	// Backspace are matched here, before keypad_key is asked, so they ignore Num Lock as well.
	switch (sym) {
		case SDLK_RETURN:
		case SDLK_RETURN2:
		case SDLK_KP_ENTER:
			return B_ENTER;
		case SDLK_BACKSPACE:
			return B_BACKSPACE;
		case SDLK_TAB:
		case SDLK_KP_TAB:
			return B_TAB;
		case SDLK_ESCAPE:
			return B_ESCAPE;
		case SDLK_SPACE:
		case SDLK_KP_SPACE:
			return B_SPACE;
		case SDLK_DELETE:
			return B_DELETE;
		case SDLK_INSERT:
			return B_INSERT;
		case SDLK_HOME:
			return B_HOME;
		case SDLK_END:
			return B_END;
		case SDLK_PAGEUP:
			return B_PAGE_UP;
		case SDLK_PAGEDOWN:
			return B_PAGE_DOWN;
		case SDLK_LEFT:
			return B_LEFT_ARROW;
		case SDLK_RIGHT:
			return B_RIGHT_ARROW;
		case SDLK_UP:
			return B_UP_ARROW;
		case SDLK_DOWN:
			return B_DOWN_ARROW;
		case SDLK_KP_BACKSPACE:
			return B_BACKSPACE;
		default:
			return 0;
	}
}

// The "key" code of the keys whose byte is B_FUNCTION_KEY; 0 for the others.
int32
function_key_code(SDL_Keycode sym)
{
	// SDL numbers F1 to F12 consecutively, so the offset carries over: F3 gives B_F1_KEY + 2. F13
	// and above are not in this run and fall through to 0.
	if (sym >= SDLK_F1 && sym <= SDLK_F12)
		return B_F1_KEY + (sym - SDLK_F1);
	switch (sym) {
		case SDLK_PRINTSCREEN:
			return B_PRINT_KEY;
		case SDLK_SCROLLLOCK:
			return B_SCROLL_KEY;
		case SDLK_PAUSE:
			return B_PAUSE_KEY;
		default:
			return 0;
	}
}

// The keypad: characters with Num Lock on, the navigation keys printed below them with it off.
// Returns the code point or key byte, 0 for a key that gives nothing, -1 for keys not on the keypad.
int32
keypad_key(SDL_Keycode sym, bool numLock)
{
	struct Entry {
		SDL_Keycode sym;
		char character;
		int32 navigation;
	};
	// Operators hold the same value in both columns, so Num Lock makes no difference to them. The
	// 0 for keypad 5 means a keypad key that gives nothing, which the caller must tell apart from
	// -1.
	static const Entry kKeypad[] = {
		{SDLK_KP_0, '0', B_INSERT}, {SDLK_KP_1, '1', B_END}, {SDLK_KP_2, '2', B_DOWN_ARROW},
		{SDLK_KP_3, '3', B_PAGE_DOWN}, {SDLK_KP_4, '4', B_LEFT_ARROW}, {SDLK_KP_5, '5', 0},
		{SDLK_KP_6, '6', B_RIGHT_ARROW}, {SDLK_KP_7, '7', B_HOME}, {SDLK_KP_8, '8', B_UP_ARROW},
		{SDLK_KP_9, '9', B_PAGE_UP}, {SDLK_KP_PERIOD, '.', B_DELETE},
		{SDLK_KP_DECIMAL, '.', B_DELETE}, {SDLK_KP_COMMA, ',', ','},
		{SDLK_KP_DIVIDE, '/', '/'}, {SDLK_KP_MULTIPLY, '*', '*'}, {SDLK_KP_MINUS, '-', '-'},
		{SDLK_KP_PLUS, '+', '+'}, {SDLK_KP_EQUALS, '=', '='}, {SDLK_KP_EQUALSAS400, '=', '='}
	};
	for (const Entry& entry : kKeypad) {
		if (entry.sym == sym)
			return numLock ? entry.character : entry.navigation;
	}
	return -1;
}

}	// namespace


int32
encode_utf8(uint32 codePoint, char* bytes)
{
	int32 length = 0;
	// Code point 0 takes this branch and returns length 1 with a NUL byte, so callers that want no
	// text for 0 must check before calling.
	if (codePoint < 0x80) {
		bytes[length++] = (char)codePoint;
	} else if (codePoint < 0x800) {
		// Two bytes hold 11 bits, the top five in the lead byte: U+0444 becomes D1 84.
		bytes[length++] = (char)(0xc0 | (codePoint >> 6));
		bytes[length++] = (char)(0x80 | (codePoint & 0x3f));
	} else if (codePoint < 0x10000) {
		// Surrogates are halves of UTF-16 pairs and not characters in their own right, so UTF-8
		// has no valid form for them.
		if (codePoint >= 0xd800 && codePoint <= 0xdfff) {
			bytes[0] = '\0';
			return 0;
		}
		bytes[length++] = (char)(0xe0 | (codePoint >> 12));
		bytes[length++] = (char)(0x80 | ((codePoint >> 6) & 0x3f));
		bytes[length++] = (char)(0x80 | (codePoint & 0x3f));
	} else if (codePoint <= 0x10ffff) {
		bytes[length++] = (char)(0xf0 | (codePoint >> 18));
		bytes[length++] = (char)(0x80 | ((codePoint >> 12) & 0x3f));
		bytes[length++] = (char)(0x80 | ((codePoint >> 6) & 0x3f));
		bytes[length++] = (char)(0x80 | (codePoint & 0x3f));
	}
	// A value above 0x10ffff matches no branch and arrives here with length 0, leaving an empty
	// string.
	bytes[length] = '\0';
	return length;
}


uint32
translate_sdl_modifiers(uint16 mod)
{
	uint32 modifiers = 0;
	// Each side sets the general bit as well as its own, so code that only asks for B_SHIFT_KEY
	// need not test left and right. Holding both sides sets all three bits.
	if (mod & KMOD_LSHIFT)
		modifiers |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if (mod & KMOD_RSHIFT)
		modifiers |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
	if (mod & KMOD_LCTRL)
		modifiers |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if (mod & KMOD_RCTRL)
		modifiers |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
	if (mod & KMOD_LALT)
		modifiers |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	if (mod & KMOD_RALT)
		modifiers |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
	if (mod & KMOD_CAPS)
		modifiers |= B_CAPS_LOCK;
	if (mod & KMOD_NUM)
		modifiers |= B_NUM_LOCK;
	if (mod & KMOD_SCROLL)
		modifiers |= B_SCROLL_LOCK;
	return modifiers;
}


char
us_character(SDL_Scancode scancode, bool shift)
{
	// SDL's letter scancodes run from A to Z without gaps, whatever the layout types there.
	// SDL_SCANCODE_D is 3 past A, giving 'd', or 'D' with shift.
	if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
		return (char)((shift ? 'A' : 'a') + (scancode - SDL_SCANCODE_A));
	for (const UsKey& key : kUsKeys) {
		if (key.scancode == scancode)
			return shift ? key.shifted : key.plain;
	}
	return 0;
}


int32
latin_character(const KeyOnLayouts& layouts, char usCharacter)
{
	// The clamp keeps both the active index and the loop below inside the fixed arrays, even if
	// layoutCount is negative or too large.
	const int32 count = std::clamp<int32>(layouts.layoutCount, 0, KeyOnLayouts::kMaxLayouts);
	const int32 active = layouts.activeLayout;
	// An ASCII character counts even on a non-Latin layout, so a '1' typed on a Greek layout stays
	// '1'. On a Latin layout an empty key gives 0 here, and the other layouts are not consulted.
	if (active >= 0 && active < count
		&& (ascii_q(layouts.characters[active]) || layouts.latin[active]))
		return first_byte(layouts.characters[active]);
	// The first Latin layout decides, even when its key is empty and the result is 0. With Greek
	// active and a Latin layout beside it, the key typing alpha gives that layout's 'a'.
	for (int32 i = 0; i < count; i++) {
		if (layouts.latin[i])
			return first_byte(layouts.characters[i]);
	}
	return ascii_q((uchar)usCharacter) ? usCharacter : 0;
}


int32
be_key_code(SDL_Scancode scancode)
{
	for (const KeyCodeEntry& entry : kKeyCodes) {
		if (entry.scancode == scancode)
			return entry.key;
	}
	return 0;
}


bool
translate_sdl_key(const SDL_Keysym& keysym, bool down, bool repeat, RawEvent* event,
	const KeyOnLayouts* layouts)
{
	const SDL_Keycode sym = keysym.sym;
	const uint32 modifiers = translate_sdl_modifiers(keysym.mod);
	const bool shift = (modifiers & B_SHIFT_KEY) != 0;
	const bool capsLock = (modifiers & B_CAPS_LOCK) != 0;

	// Zeroed because the whole array is copied into the event at the end; unused places must read
	// as NUL.
	char bytes[sizeof(event->bytes)] = {};
	int32 key = be_key_code(keysym.scancode);
	int32 rawChar = 0;
	// -1 marks a value not chosen yet. Only the layouts branch sets it, and there 0 is a real
	// answer that the fallback near the end must not replace.
	int32 latinChar = -1;

	// Function keys all share one byte, so the "key" code is what tells them apart; it replaces
	// the one found by scancode.
	if (int32 function = function_key_code(sym); function != 0) {
		bytes[0] = B_FUNCTION_KEY;
		rawChar = B_FUNCTION_KEY;
		key = function;
	} else if (int32 special = special_key_byte(sym); special != 0) {
		bytes[0] = (char)special;
		rawChar = special;
	} else if (int32 keypad = keypad_key(sym, (modifiers & B_NUM_LOCK) != 0); keypad >= 0) {
		// Returning here stops keypad 5 without Num Lock from reaching the branches below, which
		// are for keys outside the keypad.
		if (keypad == 0)
			return false;
		bytes[0] = (char)keypad;
		rawChar = keypad;
	} else if (layouts != nullptr) {
		// Checked because the index comes from the caller; outside the array the key counts as
		// empty and the function returns false.
		const int32 active = layouts->activeLayout;
		const uint32 character = active >= 0 && active < KeyOnLayouts::kMaxLayouts
			? layouts->characters[active] : 0;
		// Modifier keys, media keys and keys the layout leaves empty type nothing; control
		// characters are no text either. SDL knows no symbol for a dead key, which the layouts
		// give as its accent (keysym_character).
		if (character < 0x20 || character == 0x7f || encode_utf8(character, bytes) == 0)
			return false;
		// An ASCII symbol is kept as the unshifted key: Shift+A has 'A' in bytes but 'a' in
		// rawChar. Otherwise the layout's character stands in, which also covers dead keys.
		rawChar = sym > 0 && sym < 0x80 ? sym : (int32)character;
		latinChar = latin_character(*layouts, us_character(keysym.scancode, shift));
	} else if ((sym & SDLK_SCANCODE_MASK) != 0 || sym < 0x20 || sym == 0x7f) {
		// Modifier keys, media keys and whatever else types nothing.
		return false;
	} else if (sym < 0x80) {
		char c = (char)sym;
		rawChar = c;
		// Shift and Caps Lock cancel out for letters. Caps Lock leaves digits and punctuation
		// alone, so those look at Shift only.
		if (c >= 'a' && c <= 'z') {
			if (shift != capsLock)
				c = (char)(c - 'a' + 'A');
		} else if (shift) {
			c = shifted_ascii(c);
		}
		bytes[0] = c;
	} else {
		// Another layout's base character: SDL gives no shifted form of it.
		if (encode_utf8((uint32)sym, bytes) == 0)
			return false;
		rawChar = sym;
	}

	if (latinChar < 0) {
		// Without the layouts, a letter beyond the Latin scripts (Greek, Cyrillic and on) tells
		// of a non-Latin layout: the key plays as on a US keyboard.
		const uchar first = (uchar)bytes[0];
		// Code points from 0x250 up lie past the Latin letters of the lower blocks. Cyrillic
		// U+0444 on the A key gives 'a', while U+00E9 stays below the limit and gives its first
		// byte, 0xC3.
		if (first >= 0x80 && rawChar >= 0x250)
			latinChar = (uchar)us_character(keysym.scancode, shift);
		else
			latinChar = first;
	}

	// The event is written only from here on, after every return of false, so a rejected key
	// leaves it as it was.
	std::memcpy(event->bytes, bytes, sizeof(event->bytes));
	event->key = key;
	event->rawChar = rawChar;
	event->latinChar = latinChar;
	event->modifiers = modifiers;
	// A release is never reported as a repeat, whatever the caller passes.
	event->repeat = down && repeat;
	return true;
}


uint32
translate_sdl_button(uint8 button)
{
	// Must agree with translate_sdl_button_state, so that a button's press and its held state use
	// the same Be bit.
	switch (button) {
		case SDL_BUTTON_LEFT:
			return B_PRIMARY_MOUSE_BUTTON;
		case SDL_BUTTON_RIGHT:
			return B_SECONDARY_MOUSE_BUTTON;
		case SDL_BUTTON_MIDDLE:
			return B_TERTIARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}


uint32
translate_sdl_button_state(uint32 state)
{
	uint32 buttons = 0;
	// SDL's mask has the middle button before the right one, so bits are mapped one by one. Extra
	// buttons, such as the side ones, are dropped.
	if (state & SDL_BUTTON_LMASK)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if (state & SDL_BUTTON_RMASK)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if (state & SDL_BUTTON_MMASK)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}

}	// namespace BPrivate
