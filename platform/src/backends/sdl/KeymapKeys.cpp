/*
 * Finds what a physical key, named by its US character, types on other keyboard layouts, using
 * keymaps that libxkbcommon compiles in the process. The character leads to an XKB keycode through
 * a US keymap and to an SDL scancode through us_character, two names for one key. The keycode is
 * then looked up on each requested layout to fill a KeyOnLayouts, and translate_sdl_key turns that
 * and the scancode into the event.
 */
#include "KeymapKeys.h"

#include "SdlKeys.h"
#include "X11Keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <memory>

namespace BPrivate {

namespace {

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
using State = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;

// A list such as "us,ru" gives one keymap with layouts 0 and 1. A failed compile gives an empty
// pointer, which the caller must test.
Keymap
compile_keymap(xkb_context* context, const char* layouts)
{
	xkb_rule_names names = {"evdev", "pc105", layouts, "", ""};
	return Keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
		xkb_keymap_unref);
}


// Level 0 is the key without Shift. A key with no symbol there, or with several, counts as having
// none.
xkb_keysym_t
base_keysym(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout)
{
	const xkb_keysym_t* syms = nullptr;
	if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms) != 1)
		return XKB_KEY_NoSymbol;
	return syms[0];
}


xkb_keycode_t
us_keycode(xkb_keymap* us, char keycap)
{
	for (xkb_keycode_t keycode = xkb_keymap_min_keycode(us);
			keycode <= xkb_keymap_max_keycode(us); keycode++) {
		// Going through uchar keeps a negative char from turning into a huge number.
		if (xkb_keysym_to_utf32(base_keysym(us, keycode, 0)) == (uint32)(uchar)keycap)
			return keycode;
	}
	return XKB_KEYCODE_INVALID;
}


SDL_Scancode
us_scancode(char keycap)
{
	for (int32 scancode = 0; scancode < SDL_NUM_SCANCODES; scancode++) {
		if (us_character((SDL_Scancode)scancode, false) == keycap)
			return (SDL_Scancode)scancode;
	}
	return SDL_SCANCODE_UNKNOWN;
}


// Command becomes Ctrl and Option becomes Alt, each as the left-hand key; other bits are dropped.
// Shift with Command gives KMOD_LSHIFT | KMOD_LCTRL.
uint16
sdl_modifiers(uint32 modifiers)
{
	uint16 mod = KMOD_NONE;
	if ((modifiers & B_SHIFT_KEY) != 0)
		mod |= KMOD_LSHIFT;
	if ((modifiers & B_CAPS_LOCK) != 0)
		mod |= KMOD_CAPS;
	if ((modifiers & B_COMMAND_KEY) != 0)
		mod |= KMOD_LCTRL;
	if ((modifiers & B_OPTION_KEY) != 0)
		mod |= KMOD_LALT;
	return mod;
}

}	// namespace


bool
translate_keymap_key(const char* layouts, int32 group, char usKeycap, uint32 modifiers,
	bool down, RawEvent* event)
{
	// The flag keeps XKB's environment variables from changing the keymaps, so a result does not
	// depend on the user's settings.
	Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref);
	if (context == nullptr || layouts == nullptr)
		return false;
	Keymap us = compile_keymap(context.get(), "us");
	Keymap keymap = compile_keymap(context.get(), layouts);
	if (us == nullptr || keymap == nullptr)
		return false;
	// The search looks at unshifted characters, so 'Q' has to become 'q' to be found. Shift comes
	// from `modifiers` alone.
	const char keycap = usKeycap >= 'A' && usKeycap <= 'Z' ? (char)(usKeycap - 'A' + 'a')
		: usKeycap;
	const xkb_keycode_t keycode = us_keycode(us.get(), keycap);
	const SDL_Scancode scancode = us_scancode(keycap);
	if (keycode == XKB_KEYCODE_INVALID || scancode == SDL_SCANCODE_UNKNOWN)
		return false;

	// What X11Keyboard reads from the display's keymap: Shift and Caps Lock choose the level,
	// Ctrl and Alt make shortcuts and are left out.
	KeyOnLayouts on;
	on.layoutCount = KeyOnLayouts::kMaxLayouts;
	const int32 count = std::min<int32>((int32)xkb_keymap_num_layouts(keymap.get()),
		KeyOnLayouts::kMaxLayouts);
	// A group out of range picks the nearest layout: with "us,ru", 5 becomes 1 and -1 becomes 0.
	on.activeLayout = std::clamp<int32>(group, 0, count - 1);
	const xkb_mod_mask_t shift = (modifiers & B_SHIFT_KEY) != 0
		? 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT) : 0;
	const xkb_mod_mask_t capsLock = (modifiers & B_CAPS_LOCK) != 0
		? 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CAPS) : 0;
	State state(xkb_state_new(keymap.get()), xkb_state_unref);
	if (state == nullptr)
		return false;
	for (int32 layout = 0; layout < count; layout++) {
		on.latin[layout] = latin_layout_q(8, 255, [&](int32 key) {
			return xkb_keysym_to_utf32(base_keysym(keymap.get(), (xkb_keycode_t)key,
				(xkb_layout_index_t)layout));
		});
		// Replaces the whole state on each pass, so one state object serves every layout. Shift
		// counts as held and Caps Lock as locked, as on a real keyboard. On "fr" the '2' key then
		// gives é, or 2 with Shift.
		xkb_state_update_mask(state.get(), shift, 0, capsLock, 0, 0, (xkb_layout_index_t)layout);
		on.characters[layout]
			= keysym_character(xkb_state_key_get_one_sym(state.get(), keycode));
	}

	// SDL's own symbol is the key's base character, and none for a dead key; only its kind
	// matters.
	SDL_Keysym keysym = {};
	keysym.scancode = scancode;
	const uint32 base = xkb_keysym_to_utf32(base_keysym(keymap.get(), keycode,
		(xkb_layout_index_t)on.activeLayout));
	// Without a base character the symbol is made from the scancode, which SDL marks with a bit of
	// its own, so it cannot be taken for a character.
	keysym.sym = base != 0 ? (SDL_Keycode)base : SDL_SCANCODE_TO_KEYCODE(scancode);
	keysym.mod = sdl_modifiers(modifiers);
	return translate_sdl_key(keysym, down, false, event, &on);
}

}	// namespace BPrivate
