#include "backends/sdl/SdlKeys.h"
#include "backends/sdl/X11Keyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

using BPrivate::KeyOnLayouts;
using BPrivate::RawEvent;

namespace {

// X key codes of the keys the rows press (evdev's code plus 8), by their US keycaps.
enum : uint32 {
	kKey1 = 10, kKey2 = 11, kKey6 = 15, kKey7 = 16, kKey9 = 18, kKey0 = 19, kKeyMinus = 20,
	kKeyEquals = 21, kKeyQ = 24, kKeyW = 25, kKeyY = 29, kKeyLeftBracket = 34, kKeyJ = 44,
	kKeyApostrophe = 48, kKeyZ = 52, kKeyN = 57, kKeySlash = 61
};

struct Keymap {
	std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
	std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
};

Keymap
CompileKeymap(const char* layouts)
{
	Keymap result;
	result.context.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
	if (result.context == nullptr)
		return result;
	xkb_rule_names names = {"evdev", "pc105", layouts, "", ""};
	result.keymap.reset(xkb_keymap_new_from_names(result.context.get(), &names,
		XKB_KEYMAP_COMPILE_NO_FLAGS));
	return result;
}

uint32
BaseCharacter(xkb_keymap* keymap, uint32 keycode, uint32 layout)
{
	const xkb_keysym_t* syms = nullptr;
	if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms) != 1)
		return 0;
	return xkb_keysym_to_utf32(syms[0]);
}

// What the display's keymap tells of one key, as the X keyboard does for the real program.
KeyOnLayouts
KeyOn(xkb_keymap* keymap, uint32 keycode, int32 active, bool shift)
{
	KeyOnLayouts layouts;
	layouts.layoutCount = KeyOnLayouts::kMaxLayouts;
	layouts.activeLayout = active;
	std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
		xkb_state_unref);
	const xkb_mod_mask_t shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
	for (int32 layout = 0; layout < KeyOnLayouts::kMaxLayouts; layout++) {
		// xkbcommon wraps a layout beyond the keyboard's; X gives no symbols there.
		if ((uint32)layout >= xkb_keymap_num_layouts(keymap))
			continue;
		layouts.latin[layout] = BPrivate::latin_layout_q(8, 255, [&](int32 key) {
			return BaseCharacter(keymap, (uint32)key, (uint32)layout);
		});
		xkb_state_update_mask(state.get(), shift ? shiftMask : 0, 0, 0, 0, 0, (uint32)layout);
		layouts.characters[layout]
			= BPrivate::keysym_character(xkb_state_key_get_one_sym(state.get(), keycode));
	}
	return layouts;
}

struct LayoutCase {
	const char* name;
	const char* layouts;
	int32 active;
	uint32 keycode;
	SDL_Scancode scancode;	// the key's place on a US keyboard, as SDL tells it
	bool shift;
	std::string nameBytes;	// what the focus view, the name window among them, receives
	uchar gameChar;			// what shortcuts, game keys and the key window take (0: nothing)
};

class KeyLayoutsTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(KeyLayoutsTest, TypesTheLayoutsCharacterAndPlaysTheFirstLatinOne)
{
	const LayoutCase& c = GetParam();
	Keymap keymap = CompileKeymap(c.layouts);
	ASSERT_NE(nullptr, keymap.keymap) << "no keymap for " << c.layouts;
	const KeyOnLayouts layouts = KeyOn(keymap.keymap.get(), c.keycode, c.active, c.shift);

	SDL_Keysym keysym = {};
	keysym.scancode = c.scancode;
	// SDL's own symbol is the base character of the key, none for a dead key; only its kind
	// matters here.
	const uint32 base = BaseCharacter(keymap.keymap.get(), c.keycode, (uint32)c.active);
	keysym.sym = base != 0 ? (SDL_Keycode)base : SDL_SCANCODE_TO_KEYCODE(c.scancode);
	keysym.mod = c.shift ? KMOD_LSHIFT : KMOD_NONE;
	RawEvent event = {};
	ASSERT_TRUE(BPrivate::translate_sdl_key(keysym, true, false, &event, &layouts));
	EXPECT_EQ(c.nameBytes, event.bytes);
	EXPECT_EQ(c.gameChar, event.latinChar);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyLayoutsTest, testing::Values(
	LayoutCase{"UsQ", "us", 0, kKeyQ, SDL_SCANCODE_Q, false, "q", 'q'},
	LayoutCase{"UsShiftQ", "us", 0, kKeyQ, SDL_SCANCODE_Q, true, "Q", 'Q'},
	LayoutCase{"UsOne", "us", 0, kKey1, SDL_SCANCODE_1, false, "1", '1'},
	LayoutCase{"UsShiftOne", "us", 0, kKey1, SDL_SCANCODE_1, true, "!", '!'},
	LayoutCase{"UsMinus", "us", 0, kKeyMinus, SDL_SCANCODE_MINUS, false, "-", '-'},
	LayoutCase{"UsN", "us", 0, kKeyN, SDL_SCANCODE_N, false, "n", 'n'},

	LayoutCase{"FrA", "fr", 0, kKeyQ, SDL_SCANCODE_Q, false, "a", 'a'},
	LayoutCase{"FrZ", "fr", 0, kKeyW, SDL_SCANCODE_W, false, "z", 'z'},
	LayoutCase{"FrW", "fr", 0, kKeyZ, SDL_SCANCODE_Z, false, "w", 'w'},
	LayoutCase{"FrAmpersand", "fr", 0, kKey1, SDL_SCANCODE_1, false, "&", '&'},
	LayoutCase{"FrShiftAmpersandIsOne", "fr", 0, kKey1, SDL_SCANCODE_1, true, "1", '1'},
	LayoutCase{"FrEAcute", "fr", 0, kKey2, SDL_SCANCODE_2, false, "\xc3\xa9", 0xc3},
	LayoutCase{"FrShiftEAcuteIsTwo", "fr", 0, kKey2, SDL_SCANCODE_2, true, "2", '2'},
	LayoutCase{"FrMinus", "fr", 0, kKey6, SDL_SCANCODE_6, false, "-", '-'},
	LayoutCase{"FrEGrave", "fr", 0, kKey7, SDL_SCANCODE_7, false, "\xc3\xa8", 0xc3},
	LayoutCase{"FrCCedilla", "fr", 0, kKey9, SDL_SCANCODE_9, false, "\xc3\xa7", 0xc3},
	LayoutCase{"FrAGrave", "fr", 0, kKey0, SDL_SCANCODE_0, false, "\xc3\xa0", 0xc3},
	LayoutCase{"FrN", "fr", 0, kKeyN, SDL_SCANCODE_N, false, "n", 'n'},

	LayoutCase{"DeZ", "de", 0, kKeyY, SDL_SCANCODE_Y, false, "z", 'z'},
	LayoutCase{"DeShiftZ", "de", 0, kKeyY, SDL_SCANCODE_Y, true, "Z", 'Z'},
	LayoutCase{"DeY", "de", 0, kKeyZ, SDL_SCANCODE_Z, false, "y", 'y'},
	LayoutCase{"DeSharpS", "de", 0, kKeyMinus, SDL_SCANCODE_MINUS, false, "\xc3\x9f", 0xc3},
	LayoutCase{"DeUUmlaut", "de", 0, kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET, false,
		"\xc3\xbc", 0xc3},
	LayoutCase{"DeMinus", "de", 0, kKeySlash, SDL_SCANCODE_SLASH, false, "-", '-'},
	LayoutCase{"DeShiftOne", "de", 0, kKey1, SDL_SCANCODE_1, true, "!", '!'},
	// The AZERTY circumflex and the German acute are dead keys: they type their accent alone.
	LayoutCase{"FrDeadCircumflex", "fr", 0, kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET, false,
		"^", '^'},
	LayoutCase{"FrShiftDeadDiaeresis", "fr", 0, kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET, true,
		"\xc2\xa8", 0xc2},
	LayoutCase{"DeDeadAcute", "de", 0, kKeyEquals, SDL_SCANCODE_EQUALS, false, "\xc2\xb4", 0xc2},

	// Switched to the second layout, Russian: Cyrillic letters, the US key for the game.
	LayoutCase{"UsRuEn", "us,ru", 1, kKeyN, SDL_SCANCODE_N, false, "\xd1\x82", 'n'},
	LayoutCase{"UsRuShiftEn", "us,ru", 1, kKeyN, SDL_SCANCODE_N, true, "\xd0\xa2", 'N'},
	LayoutCase{"UsRuO", "us,ru", 1, kKeyJ, SDL_SCANCODE_J, false, "\xd0\xbe", 'j'},
	LayoutCase{"UsRuShortI", "us,ru", 1, kKeyQ, SDL_SCANCODE_Q, false, "\xd0\xb9", 'q'},
	LayoutCase{"UsRuHa", "us,ru", 1, kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET, false,
		"\xd1\x85", '['},
	LayoutCase{"UsRuOne", "us,ru", 1, kKey1, SDL_SCANCODE_1, false, "1", '1'},
	LayoutCase{"UsRuMinus", "us,ru", 1, kKeyMinus, SDL_SCANCODE_MINUS, false, "-", '-'},
	LayoutCase{"UsRuFirstLayoutQ", "us,ru", 0, kKeyQ, SDL_SCANCODE_Q, false, "q", 'q'},
	// Russian first: the first Latin layout is the second one.
	LayoutCase{"RuUsEn", "ru,us", 0, kKeyN, SDL_SCANCODE_N, false, "\xd1\x82", 'n'},
	// The first Latin layout, not the US one: the French A sits where US has Q.
	LayoutCase{"RuFrA", "ru,fr", 0, kKeyQ, SDL_SCANCODE_Q, false, "\xd0\xb9", 'a'},
	// ...and where that key types no ASCII character, its first byte, as the French key's.
	LayoutCase{"RuFrUGrave", "ru,fr", 0, kKeyApostrophe, SDL_SCANCODE_APOSTROPHE, false,
		"\xd1\x8d", 0xc3},
	// No Latin layout at all: the key of the US keyboard.
	LayoutCase{"RuAloneEn", "ru", 0, kKeyN, SDL_SCANCODE_N, false, "\xd1\x82", 'n'},
	LayoutCase{"RuAloneShiftEn", "ru", 0, kKeyN, SDL_SCANCODE_N, true, "\xd0\xa2", 'N'},
	LayoutCase{"GreekAloneJ", "gr", 0, kKeyJ, SDL_SCANCODE_J, false, "\xce\xbe", 'j'}
), [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });


TEST(KeyLayouts, OnlyLayoutsOfLatinLettersAreLatin)
{
	struct Case {
		const char* layouts;
		bool latin[2];
	};
	const Case cases[] = {
		{"us", {true, false}}, {"fr", {true, false}}, {"de", {true, false}},
		{"us,ru", {true, false}}, {"ru,us", {false, true}}, {"gr,de", {false, true}},
	};
	for (const Case& c : cases) {
		Keymap keymap = CompileKeymap(c.layouts);
		ASSERT_NE(nullptr, keymap.keymap) << c.layouts;
		const KeyOnLayouts layouts = KeyOn(keymap.keymap.get(), kKeyN, 0, false);
		EXPECT_EQ(c.latin[0], layouts.latin[0]) << c.layouts;
		EXPECT_EQ(c.latin[1], layouts.latin[1]) << c.layouts;
		EXPECT_FALSE(layouts.latin[2]) << c.layouts;
	}
}

TEST(KeyLayouts, WithoutTheLayoutsOnlyANonLatinScriptFallsBackToTheUsKey)
{
	struct Case {
		SDL_Keycode sym;
		SDL_Scancode scancode;
		std::string bytes;
		int32 latin;
	};
	const Case cases[] = {
		{(SDL_Keycode)0x442, SDL_SCANCODE_N, "\xd1\x82", 'n'},	// Cyrillic te
		{(SDL_Keycode)0xe9, SDL_SCANCODE_2, "\xc3\xa9", 0xc3},	// e acute: its first byte
		{SDLK_j, SDL_SCANCODE_J, "j", 'j'},
	};
	for (const Case& c : cases) {
		SDL_Keysym keysym = {};
		keysym.sym = c.sym;
		keysym.scancode = c.scancode;
		RawEvent event = {};
		ASSERT_TRUE(BPrivate::translate_sdl_key(keysym, true, false, &event)) << c.bytes;
		EXPECT_EQ(c.bytes, event.bytes);
		EXPECT_EQ(c.latin, event.latinChar) << c.bytes;
	}
}

TEST(KeyLayouts, DeadKeysTypeTheirAccentAndOtherKeysWithoutACharacterNothing)
{
	struct Case {
		uint32 keysym;
		uint32 character;
	};
	const Case cases[] = {
		{XKB_KEY_dead_grave, '`'}, {XKB_KEY_dead_circumflex, '^'}, {XKB_KEY_dead_tilde, '~'},
		{XKB_KEY_dead_diaeresis, 0xa8}, {XKB_KEY_dead_ogonek, 0x2db},
		{XKB_KEY_dead_iota, 0}, {XKB_KEY_Shift_L, 0}, {XKB_KEY_eacute, 0xe9}, {XKB_KEY_a, 'a'},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.character, BPrivate::keysym_character(c.keysym)) << std::hex << c.keysym;
}

}	// namespace
