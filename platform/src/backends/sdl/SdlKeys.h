// SDL keyboard and mouse input as Be input: key bytes, "key" codes, modifier and button bits.
// Pure functions, so the translation can be tested without a display.
#ifndef _SDL_KEYS_H
#define _SDL_KEYS_H

#include "../DisplayBackend.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace BPrivate {

// Fills the key fields of `event` (bytes, key, rawChar, modifiers, repeat) for a key going down
// (`down`) or up. Returns false for keys that give no Be key bytes: lone modifier keys, keys
// without a character, and the keypad's 5 with Num Lock off. `type` and `window` are left alone.
//
// Characters come from SDL's key symbol, the base character of the current layout, with the US
// shift map applied to ASCII punctuation and digits; letters turn upper case with Shift or Caps
// Lock (not both). Ctrl and Alt do not change the bytes, so Ctrl+N gives 'n' to a shortcut.
bool translate_sdl_key(const SDL_Keysym& keysym, bool down, bool repeat, RawEvent* event);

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
