// The X keyboard's layouts behind SDL's key events. SDL reports a key by its position and the
// current layout's base character; the X key event that comes just before it holds the keyboard
// state (modifiers and layout group), from which the key's characters on every layout follow.
#ifndef _X11_KEYBOARD_H
#define _X11_KEYBOARD_H

#include "SdlKeys.h"

struct SDL_SysWMmsg;

namespace BPrivate {

// The character an X key symbol types, 0 for none. A dead key types its accent on its own
// (dead_circumflex '^', dead_diaeresis '¨'): keys reach the game one by one, never composed.
uint32 keysym_character(uint32 keysym);

class X11Keyboard {
public:
	// Every SDL system event, in order: a key press or release is remembered for the SDL key
	// event that follows it; anything else forgets it.
	void NoteSystemEvent(const SDL_SysWMmsg* message);

	// What the key of the SDL key event being handled types on each layout. False when no X key
	// event came just before it (another video driver, or a key SDL made up on its own).
	bool TakeKey(KeyOnLayouts* layouts);

private:
	void* fDisplay = nullptr;
	uint32 fKeycode = 0;
	uint32 fState = 0;
	bool fPending = false;
	// Which layouts are Latin: a walk over every key of every layout, so it is kept until the
	// keymap changes rather than made again for each key press.
	bool fLatinKnown = false;
	bool fLatin[KeyOnLayouts::kMaxLayouts] = {};
};

}	// namespace BPrivate

#endif
