// SDL keyboard and mouse input as Be input: key bytes, "key" codes, modifier and button bits.
// Pure functions, so the translation can be tested without a display.
#ifndef _SDL_KEYS_H
#define _SDL_KEYS_H

#include "../DisplayBackend.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace BPrivate {

// What one key types on each layout (group) of the keyboard, as the display's keymap tells it.
struct KeyOnLayouts {
	static constexpr int32 kMaxLayouts = 4;

	// The character the key types on each layout with the modifiers held (Ctrl and Alt left
	// out), 0 where it types none.
	uint32 characters[kMaxLayouts] = {};
	// Whether each layout is a Latin one (see latin_layout_q).
	bool latin[kMaxLayouts] = {};
	int32 layoutCount = 0;
	int32 activeLayout = 0;
};

// A layout is Latin when its keys type, without modifiers, most of the 26 letters a to z.
// `baseCharacter` gives the character of each key code from `firstKey` to `lastKey`.
template<typename BaseCharacter>
bool latin_layout_q(int32 firstKey, int32 lastKey, BaseCharacter baseCharacter)
{
	uint32 seen = 0;
	for (int32 key = firstKey; key <= lastKey; key++) {
		const uint32 c = baseCharacter(key);
		if (c >= 'a' && c <= 'z')
			seen |= 1u << (c - 'a');
	}
	return __builtin_popcount(seen) >= 20;
}

// The character a key types on a US keyboard, by its position; 0 for keys without one.
char us_character(SDL_Scancode scancode, bool shift);

// The byte shortcuts and game keys take for a key: the first byte of the active layout's
// character when it is ASCII or the layout is Latin (é gives 0xC3, as è does); on a layout
// without Latin letters, the first byte of the same key's character on the first Latin layout,
// or `usCharacter` when no layout is Latin; 0 when that gives nothing.
int32 latin_character(const KeyOnLayouts& layouts, char usCharacter);

// Fills the key fields of `event` (bytes, key, rawChar, latinChar, modifiers, repeat) for a key
// going down (`down`) or up. Returns false for keys that give no Be key bytes: lone modifier
// keys, keys without a character, and the keypad's 5 with Num Lock off. `type` and `window` are
// left alone.
//
// With `layouts` (from the X keyboard), a character key types what the active layout gives it
// with Shift, Caps Lock and AltGr, as the display's keymap says. Without them, characters come
// from SDL's key symbol, the base character of the current layout, with the US shift map applied
// to ASCII punctuation and digits; letters turn upper case with Shift or Caps Lock (not both).
// Ctrl and Alt do not change the bytes, so Ctrl+N gives 'n' to a shortcut. Without the layouts,
// a character beyond the Latin scripts plays as the same key of a US keyboard.
bool translate_sdl_key(const SDL_Keysym& keysym, bool down, bool repeat, RawEvent* event,
	const KeyOnLayouts* layouts = nullptr);

// Ctrl is the command key of shortcuts (B_COMMAND_KEY), Alt the option key (B_OPTION_KEY). The
// Super keys are not reported: nothing in the Be modifier set matches them on a Linux desktop.
uint32 translate_sdl_modifiers(uint16 sdlModifiers);

// The Be keyboard's key code (its position in the keymap) for an SDL scancode, 0 when the Be
// keyboard has no such key.
int32 be_key_code(SDL_Scancode scancode);

// One SDL button (SDL_BUTTON_LEFT...) as a Be button bit; 0 for buttons Be has no bit for.
uint32 translate_sdl_button(uint8 button);
// SDL's held-button mask (SDL_BUTTON_LMASK...) as Be button bits.
uint32 translate_sdl_button_state(uint32 state);

// Writes `codePoint` as UTF-8 into `bytes` (room for 5) with a terminating NUL; returns the
// length, 0 for values that are not Unicode scalar values.
int32 encode_utf8(uint32 codePoint, char* bytes);

}	// namespace BPrivate

#endif
