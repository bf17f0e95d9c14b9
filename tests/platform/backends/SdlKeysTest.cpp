/*
 * Checks how SDL key, modifier and mouse button values become Be ones, by calling the translation
 * functions directly on hand-made input, with no window or event loop. The key tests build an
 * SDL_Keysym with Keysym, pass it to translate_sdl_key along with an event prefilled by Garbage,
 * and compare the fields afterwards. The prefilled values make a field that was not written show
 * up as a wrong value instead of passing as zero. The helpers for key codes, modifiers, mouse
 * buttons and UTF-8 also have tests of their own, which helps to tell a wrong table from a wrong
 * use of it.
 */
#include "backends/sdl/SdlKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using BPrivate::RawEvent;

namespace {

// Cases that leave the scancode unknown test what follows from the sym and the modifiers alone;
// be_key_code takes only the scancode, so tests of key codes have to pass one.
SDL_Keysym
Keysym(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, uint16 mod = KMOD_NONE)
{
	SDL_Keysym keysym = {};
	keysym.sym = sym;
	keysym.scancode = scancode;
	keysym.mod = mod;
	return keysym;
}

// A key event with every field set to something translation must overwrite.
RawEvent
Garbage()
{
	RawEvent event = {};
	event.type = RawEvent::MOUSE_MOVED;
	event.window = 77;
	// This leaves no zero byte in the array, so the later std::string(event.bytes) comparisons
	// need translation to write its own terminator.
	std::memset(event.bytes, 'x', sizeof(event.bytes));
	// The silent-key test looks for this same -5 to see that a refused key left the event alone.
	event.key = -5;
	event.rawChar = -5;
	event.modifiers = 0xdeadbeef;
	event.repeat = true;
	return event;
}

// One row of the key table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. For a letter or digit, rawChar is the character without Shift or
// Caps Lock: Shift and n give the bytes "N" but rawChar 'n'.
struct KeyCase {
	const char* name;
	SDL_Keycode sym;
	uint16 mod;
	std::string bytes;
	int32 rawChar;
};

class TranslateKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TranslateKeyTest, GivesTheBeKeyBytes)
{
	const KeyCase& c = GetParam();
	RawEvent event = Garbage();
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(c.sym, SDL_SCANCODE_UNKNOWN, c.mod), true,
		false, &event));
	EXPECT_EQ(std::string(event.bytes), c.bytes);
	EXPECT_EQ(event.rawChar, c.rawChar);
	// The expected value comes from translate_sdl_modifiers itself, so this shows only that its
	// result ends up in the event; the bits are checked in the TranslateModifiers test.
	EXPECT_EQ(event.modifiers, BPrivate::translate_sdl_modifiers(c.mod));
	EXPECT_FALSE(event.repeat);
	// Only the key fields belong to translation.
	EXPECT_EQ(event.type, RawEvent::MOUSE_MOVED);
	EXPECT_EQ(event.window, 77);
}

// Caps Lock and Shift cancel each other on letters, while Caps Lock leaves digits alone. Ctrl does
// not turn a letter into a control character: Ctrl and n still give "n". Num Lock decides what the
// keypad means: 8 is the digit with it and the up arrow, 0x1e, without it. A sym outside ASCII is
// taken as a code point and written as UTF-8, so 0xe9 becomes the two bytes c3 a9.
INSTANTIATE_TEST_SUITE_P(Keys, TranslateKeyTest, testing::Values(
	KeyCase{"LowerLetter", SDLK_n, KMOD_NONE, "n", 'n'},
	KeyCase{"ShiftLetter", SDLK_n, KMOD_LSHIFT, "N", 'n'},
	KeyCase{"RightShiftLetter", SDLK_q, KMOD_RSHIFT, "Q", 'q'},
	KeyCase{"CapsLockLetter", SDLK_z, KMOD_CAPS, "Z", 'z'},
	KeyCase{"ShiftCancelsCapsLock", SDLK_z, KMOD_CAPS | KMOD_LSHIFT, "z", 'z'},
	KeyCase{"CtrlLetterStaysALetter", SDLK_n, KMOD_LCTRL, "n", 'n'},
	KeyCase{"CtrlShiftLetter", SDLK_n, KMOD_RCTRL | KMOD_LSHIFT, "N", 'n'},
	KeyCase{"AltLetter", SDLK_q, KMOD_LALT, "q", 'q'},
	KeyCase{"Digit", SDLK_7, KMOD_NONE, "7", '7'},
	KeyCase{"ShiftDigit", SDLK_7, KMOD_LSHIFT, "&", '7'},
	KeyCase{"ShiftZero", SDLK_0, KMOD_LSHIFT, ")", '0'},
	KeyCase{"CapsLockDoesNotShiftDigits", SDLK_1, KMOD_CAPS, "1", '1'},
	KeyCase{"ShiftSlash", SDLK_SLASH, KMOD_LSHIFT, "?", '/'},
	KeyCase{"ShiftQuote", SDLK_QUOTE, KMOD_LSHIFT, "\"", '\''},
	KeyCase{"ShiftBackquote", SDLK_BACKQUOTE, KMOD_RSHIFT, "~", '`'},
	KeyCase{"ShiftBackslash", SDLK_BACKSLASH, KMOD_LSHIFT, "|", '\\'},
	KeyCase{"ShiftEquals", SDLK_EQUALS, KMOD_LSHIFT, "+", '='},
	KeyCase{"Space", SDLK_SPACE, KMOD_NONE, " ", ' '},
	KeyCase{"ShiftSpace", SDLK_SPACE, KMOD_LSHIFT, " ", ' '},
	KeyCase{"Return", SDLK_RETURN, KMOD_NONE, "\n", '\n'},
	KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, "\n", '\n'},
	KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\x08", 0x08},
	KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, "\x7f", 0x7f},
	KeyCase{"Tab", SDLK_TAB, KMOD_NONE, "\t", '\t'},
	KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, "\t", '\t'},
	KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, "\x1b", 0x1b},
	KeyCase{"Left", SDLK_LEFT, KMOD_NONE, "\x1c", 0x1c},
	KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, "\x1d", 0x1d},
	KeyCase{"Up", SDLK_UP, KMOD_NONE, "\x1e", 0x1e},
	KeyCase{"Down", SDLK_DOWN, KMOD_LSHIFT, "\x1f", 0x1f},
	KeyCase{"Home", SDLK_HOME, KMOD_NONE, "\x01", 0x01},
	KeyCase{"End", SDLK_END, KMOD_NONE, "\x04", 0x04},
	KeyCase{"PageUp", SDLK_PAGEUP, KMOD_NONE, "\x0b", 0x0b},
	KeyCase{"PageDown", SDLK_PAGEDOWN, KMOD_NONE, "\x0c", 0x0c},
	KeyCase{"Insert", SDLK_INSERT, KMOD_NONE, "\x05", 0x05},
	KeyCase{"KeypadDigitWithNumLock", SDLK_KP_8, KMOD_NUM, "8", '8'},
	KeyCase{"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, "\x1e", 0x1e},
	KeyCase{"KeypadHomeWithoutNumLock", SDLK_KP_7, KMOD_NONE, "\x01", 0x01},
	KeyCase{"KeypadPeriodWithNumLock", SDLK_KP_PERIOD, KMOD_NUM, ".", '.'},
	KeyCase{"KeypadDeleteWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, "\x7f", 0x7f},
	KeyCase{"KeypadPlus", SDLK_KP_PLUS, KMOD_NONE, "+", '+'},
	KeyCase{"KeypadDivide", SDLK_KP_DIVIDE, KMOD_NUM, "/", '/'},
	KeyCase{"LayoutCharacter", (SDL_Keycode)0xe9, KMOD_NONE, "\xc3\xa9", 0xe9},
	KeyCase{"ThreeByteCharacter", (SDL_Keycode)0x20ac, KMOD_LSHIFT, "\xe2\x82\xac", 0x20ac}
), [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });


// All these keys share the byte B_FUNCTION_KEY, so the key field is the only thing that tells them
// apart.
TEST(TranslateKey, FunctionKeysGiveTheFunctionKeyByteAndTheirKeyCode)
{
	for (int32 i = 0; i < 12; i++) {
		RawEvent event = Garbage();
		// Counts on the syms, scancodes and Be codes each running on without a gap from F1 to F12:
		// i = 9 gives SDLK_F10 and must come out as B_F10_KEY.
		ASSERT_TRUE(BPrivate::translate_sdl_key(
			Keysym(SDLK_F1 + i, (SDL_Scancode)(SDL_SCANCODE_F1 + i)), true, false, &event));
		EXPECT_EQ(std::string(event.bytes), std::string(1, (char)B_FUNCTION_KEY)) << "F" << i + 1;
		EXPECT_EQ(event.key, B_F1_KEY + i) << "F" << i + 1;
	}
	RawEvent event = Garbage();
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_F10, SDL_SCANCODE_F10, KMOD_LSHIFT), true,
		false, &event));
	EXPECT_EQ(event.key, B_F10_KEY);
	EXPECT_EQ(event.bytes[0], B_FUNCTION_KEY);

	struct {
		SDL_Keycode sym;
		int32 key;
	} const others[] = {
		{SDLK_PRINTSCREEN, B_PRINT_KEY}, {SDLK_SCROLLLOCK, B_SCROLL_KEY}, {SDLK_PAUSE, B_PAUSE_KEY}
	};
	// No scancode is passed here, so the key code has to be found from the sym.
	for (const auto& other : others) {
		RawEvent event = Garbage();
		ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(other.sym), true, false, &event));
		EXPECT_EQ(event.bytes[0], B_FUNCTION_KEY);
		// The text is one byte long; without a terminator this would still be the 'x' from
		// Garbage.
		EXPECT_EQ(event.bytes[1], '\0');
		EXPECT_EQ(event.key, other.key);
	}
}


TEST(TranslateKey, OtherKeysNeverReportAFunctionKeyCode)
{
	// A letter's key code must not be mistaken for an F key by whoever reads "key".
	for (int scancode = SDL_SCANCODE_A; scancode < SDL_SCANCODE_F1; scancode++) {
		// Zero means the key has no code. Codes up to B_PAUSE_KEY are kept for the function keys
		// and Escape, which is why Escape is let through here and checked by itself below.
		int32 key = BPrivate::be_key_code((SDL_Scancode)scancode);
		EXPECT_TRUE(key == 0 || key > B_PAUSE_KEY || scancode == SDL_SCANCODE_ESCAPE)
			<< "scancode " << scancode << " gives " << key;
	}
	EXPECT_EQ(BPrivate::be_key_code(SDL_SCANCODE_ESCAPE), B_ESCAPE_KEY);
}


// Key codes name a place on the keyboard, so they are looked up by scancode and not by the
// character typed. A key without a place there, such as AUDIOPLAY, gives 0.
TEST(TranslateKey, KeyCodesFollowTheBeKeyboard)
{
	struct {
		SDL_Scancode scancode;
		int32 key;
	} const cases[] = {
		{SDL_SCANCODE_GRAVE, 0x11}, {SDL_SCANCODE_BACKSPACE, 0x1e}, {SDL_SCANCODE_TAB, 0x26},
		{SDL_SCANCODE_Q, 0x27}, {SDL_SCANCODE_A, 0x3c}, {SDL_SCANCODE_RETURN, 0x47},
		{SDL_SCANCODE_Z, 0x4c}, {SDL_SCANCODE_UP, 0x57}, {SDL_SCANCODE_SPACE, 0x5e},
		{SDL_SCANCODE_LEFT, 0x61}, {SDL_SCANCODE_DOWN, 0x62}, {SDL_SCANCODE_RIGHT, 0x63},
		{SDL_SCANCODE_KP_ENTER, 0x5b}, {SDL_SCANCODE_AUDIOPLAY, 0}
	};
	for (const auto& c : cases)
		EXPECT_EQ(BPrivate::be_key_code(c.scancode), c.key) << "scancode " << c.scancode;

	// Distinct keys, distinct codes.
	for (int a = 0; a < SDL_NUM_SCANCODES; a++) {
		int32 keyA = BPrivate::be_key_code((SDL_Scancode)a);
		// Many scancodes may share 0, so only real codes have to be unique. Starting b at a + 1
		// compares each pair once.
		if (keyA == 0)
			continue;
		for (int b = a + 1; b < SDL_NUM_SCANCODES; b++)
			EXPECT_NE(keyA, BPrivate::be_key_code((SDL_Scancode)b)) << a << " and " << b;
	}

	// Ties the table to the event: translate_sdl_key must store the code be_key_code gives for the
	// scancode, here 0x3c for A.
	RawEvent event = Garbage();
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_a, SDL_SCANCODE_A), true, false, &event));
	EXPECT_EQ(event.key, 0x3c);
}


TEST(TranslateKey, KeysThatTypeNothingGiveNoEvent)
{
	const SDL_Keycode silent[] = {
		SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI,
		SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_AUDIOPLAY, SDLK_VOLUMEUP, SDLK_UNKNOWN
	};
	for (SDL_Keycode sym : silent) {
		RawEvent event = Garbage();
		EXPECT_FALSE(BPrivate::translate_sdl_key(Keysym(sym), true, false, &event)) << sym;
		// A false return promises that the key field was not written, not just that the event
		// should be dropped.
		EXPECT_EQ(event.key, -5) << "left untouched";
	}
	RawEvent event = Garbage();
	// The middle keypad key has no arrow or editing meaning, so without Num Lock it gives no
	// event, and with it a plain "5".
	EXPECT_FALSE(BPrivate::translate_sdl_key(Keysym(SDLK_KP_5), true, false, &event));
	EXPECT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM), true,
		false, &event));
	EXPECT_EQ(std::string(event.bytes), "5");
	// A surrogate is no character.
	EXPECT_FALSE(BPrivate::translate_sdl_key(Keysym((SDL_Keycode)0xd800), true, false, &event));
}


TEST(TranslateKey, RepeatIsReportedOnKeyDownsOnly)
{
	RawEvent event = Garbage();
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_LEFT), true, true, &event));
	EXPECT_TRUE(event.repeat);
	// The same event is used again with repeat still true from the call before, so translation
	// must clear the flag and not merely set it when needed.
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_LEFT), true, false, &event));
	EXPECT_FALSE(event.repeat);
	event = Garbage();
	// A key up passed with the repeat flag set must still report false, yet it carries the key's
	// bytes just as a key down does.
	ASSERT_TRUE(BPrivate::translate_sdl_key(Keysym(SDLK_LEFT), false, true, &event));
	EXPECT_FALSE(event.repeat);
	EXPECT_EQ(event.bytes[0], B_LEFT_ARROW);
}


// Ctrl acts as the Be Command key and Alt as Option. Each side sets the general bit together with
// its own, so code that doesn't care about the side can test B_SHIFT_KEY alone. The GUI keys set
// no bits.
TEST(TranslateModifiers, EachSdlModifierHasItsBeBits)
{
	struct {
		uint16 mod;
		uint32 modifiers;
	} const cases[] = {
		{KMOD_NONE, 0},
		{KMOD_LSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{KMOD_RSHIFT, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
		{KMOD_LSHIFT | KMOD_RSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
		{KMOD_LCTRL, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
		{KMOD_RCTRL, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
		{KMOD_LALT, B_OPTION_KEY | B_LEFT_OPTION_KEY},
		{KMOD_RALT, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
		{KMOD_CAPS, B_CAPS_LOCK},
		{KMOD_NUM, B_NUM_LOCK},
		{KMOD_SCROLL, B_SCROLL_LOCK},
		{KMOD_LGUI | KMOD_RGUI, 0},
		{KMOD_LCTRL | KMOD_LALT | KMOD_NUM,
			B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_OPTION_KEY | B_LEFT_OPTION_KEY | B_NUM_LOCK}
	};
	for (const auto& c : cases)
		EXPECT_EQ(BPrivate::translate_sdl_modifiers(c.mod), c.modifiers) << "mod " << c.mod;
}


// The values cannot be passed through as they are: SDL counts the middle button as 2 and the right
// one as 3, while Be has the secondary button before the tertiary. Extra buttons give 0 and drop
// out of a held mask without disturbing the others.
TEST(TranslateMouse, ButtonsAndHeldMasks)
{
	EXPECT_EQ(BPrivate::translate_sdl_button(SDL_BUTTON_LEFT), (uint32)B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(BPrivate::translate_sdl_button(SDL_BUTTON_RIGHT), (uint32)B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(BPrivate::translate_sdl_button(SDL_BUTTON_MIDDLE), (uint32)B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(BPrivate::translate_sdl_button(SDL_BUTTON_X1), 0u);

	EXPECT_EQ(BPrivate::translate_sdl_button_state(0), 0u);
	EXPECT_EQ(BPrivate::translate_sdl_button_state(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
		(uint32)(B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON));
	EXPECT_EQ(BPrivate::translate_sdl_button_state(SDL_BUTTON_MMASK | SDL_BUTTON_X2MASK),
		(uint32)B_TERTIARY_MOUSE_BUTTON);
}


// The rows sit on both sides of each change in length: 0x7f takes one byte and 0x80 two, 0x7ff two
// and 0x800 three, 0xffff three and 0x10000 four. Values above 0x10ffff and surrogates give length
// 0.
TEST(EncodeUtf8, LengthsAndLimits)
{
	struct {
		uint32 codePoint;
		std::string bytes;
	} const cases[] = {
		{'A', "A"}, {0x7f, "\x7f"}, {0x80, "\xc2\x80"}, {0x7ff, "\xdf\xbf"},
		{0x800, "\xe0\xa0\x80"}, {0xffff, "\xef\xbf\xbf"}, {0x10000, "\xf0\x90\x80\x80"},
		{0x10ffff, "\xf4\x8f\xbf\xbf"}, {0x110000, ""}, {0xdfff, ""}
	};
	for (const auto& c : cases) {
		char bytes[8];
		// The encoder must terminate its output even when it refuses the code point, since the
		// comparison below reads up to the first zero. The longest result, four bytes and a
		// terminator, fits in the eight.
		std::memset(bytes, 'x', sizeof(bytes));
		EXPECT_EQ(BPrivate::encode_utf8(c.codePoint, bytes), (int32)c.bytes.size()) << c.codePoint;
		EXPECT_EQ(std::string(bytes), c.bytes) << c.codePoint;
	}
}

}	// namespace
