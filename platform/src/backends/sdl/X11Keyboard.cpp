#include "X11Keyboard.h"

#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <iterator>

namespace BPrivate {

namespace {

// X key codes run from 8 to 255.
constexpr int32 kFirstKeycode = 8;
constexpr int32 kLastKeycode = 255;

// The core state's layout group bits.
constexpr unsigned int kGroupMask = 3u << 13;

// The accents of the dead keys, from dead_grave on, as the characters they are alone.
constexpr uint32 kDeadKeyAccents[] = {
	'`', 0xb4, '^', '~', 0xaf, 0x2d8, 0x2d9, 0xa8, 0x2da, 0x2dd, 0x2c7, 0xb8, 0x2db
};

uint32
character_of(Display* display, uint32 keycode, uint32 state, int32 group)
{
	// Ctrl and Alt make shortcuts, not other characters; the layout group is the one asked for.
	const unsigned int mods = (state & ~(ControlMask | Mod1Mask | kGroupMask))
		| ((unsigned int)group << 13);
	unsigned int consumed = 0;
	KeySym keysym = NoSymbol;
	if (!XkbLookupKeySym(display, (KeyCode)keycode, mods, &consumed, &keysym)
		|| keysym == NoSymbol)
		return 0;
	if ((mods & LockMask) != 0 && (consumed & LockMask) == 0) {
		KeySym lower = NoSymbol;
		KeySym upper = NoSymbol;
		XConvertCase(keysym, &lower, &upper);
		keysym = upper;
	}
	return keysym_character((uint32)keysym);
}

}	// namespace


uint32
keysym_character(uint32 keysym)
{
	const uint32 dead = keysym - XKB_KEY_dead_grave;
	if (keysym >= XKB_KEY_dead_grave && dead < std::size(kDeadKeyAccents))
		return kDeadKeyAccents[dead];
	return xkb_keysym_to_utf32((xkb_keysym_t)keysym);
}


void
X11Keyboard::NoteSystemEvent(const SDL_SysWMmsg* message)
{
	fPending = false;
	if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
		return;
	const XEvent& event = message->msg.x11.event;
	// A new keymap comes as a core MappingNotify; XKB's own notices are extension events.
	if (event.type == MappingNotify || event.type >= LASTEvent)
		fLatinKnown = false;
	if (event.type != KeyPress && event.type != KeyRelease)
		return;
	fDisplay = event.xkey.display;
	fKeycode = event.xkey.keycode;
	fState = event.xkey.state;
	fPending = true;
}


bool
X11Keyboard::TakeKey(KeyOnLayouts* layouts)
{
	if (!fPending || fDisplay == nullptr)
		return false;
	fPending = false;

	Display* display = static_cast<Display*>(fDisplay);
	*layouts = KeyOnLayouts();
	// The event's state tells the group only to clients the server counts as XKB ones; the
	// keyboard's own state always does.
	XkbStateRec state = {};
	if (XkbGetState(display, XkbUseCoreKbd, &state) == Success)
		layouts->activeLayout = std::clamp<int32>(state.group, 0, KeyOnLayouts::kMaxLayouts - 1);
	else
		layouts->activeLayout = (int32)((fState & kGroupMask) >> 13);
	layouts->layoutCount = KeyOnLayouts::kMaxLayouts;
	for (int32 group = 0; group < KeyOnLayouts::kMaxLayouts; group++) {
		// A group the keyboard does not have gives no key a symbol, so it is no Latin layout.
		if (!fLatinKnown) {
			fLatin[group] = latin_layout_q(kFirstKeycode, kLastKeycode, [&](int32 keycode) {
				KeySym keysym = XkbKeycodeToKeysym(display, (KeyCode)keycode, group, 0);
				return keysym == NoSymbol ? 0u : xkb_keysym_to_utf32((xkb_keysym_t)keysym);
			});
		}
		layouts->latin[group] = fLatin[group];
		layouts->characters[group] = character_of(display, fKeycode, fState, group);
	}
	fLatinKnown = true;
	return true;
}

}	// namespace BPrivate
