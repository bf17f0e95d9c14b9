// The keys of real keyboard layouts without an X server: an XKB keymap compiled from layout names
// stands in for the display's, and each key comes out as the SDL backend turns the X keyboard's
// keys into Be input (X11Keyboard, translate_sdl_key). For the headless display's tests.
#ifndef _KEYMAP_KEYS_H
#define _KEYMAP_KEYS_H

#include <SupportDefs.h>

namespace BPrivate {

struct RawEvent;

// Fills the key fields of `event` for the key that types `usKeycap` on a US keyboard ('2', 'q',
// '['), pressed (`down`) or let go on the keyboard of `layouts` as setxkbmap names them ("fr",
// "us,ru") with the layout `group` active. `modifiers` holds Be bits (B_SHIFT_KEY, B_CAPS_LOCK,
// B_COMMAND_KEY, B_OPTION_KEY). False when the layouts or the key are unknown, or the key types
// nothing.
bool translate_keymap_key(const char* layouts, int32 group, char usKeycap, uint32 modifiers,
	bool down, RawEvent* event);

}	// namespace BPrivate

#endif
