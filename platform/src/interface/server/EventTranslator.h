// The backend's raw input as the Be messages windows receive: keys with the held keys behind
// "be:key_repeat", the mouse in units, the close box, moves and focus; and the game controllers,
// whose buttons go to the window chosen when they went down. Which window takes a message, and
// whether it may, stays with the display server. The application thread only, but Modifiers.
#ifndef _EVENT_TRANSLATOR_H
#define _EVENT_TRANSLATOR_H

#include <Message.h>

#include "backends/DisplayBackend.h"

#include <atomic>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace BPrivate {

// A controller button message for a window: `what` is B_CONTROLLER_BUTTON_DOWN or _UP.
struct ControllerPost {
	int32 window;
	uint32 what;
	int32 button;
};

class EventTranslator {
public:
	// When the display opens: no key has been seen.
	void ForgetKeys();
	// When the display closes: no controller is plugged in, no button is held.
	void ForgetControllers();

	// The message a window event makes, `scale` pixels to a unit; false for an event that makes
	// none (controllers, QUIT). Exposure makes the full redraw a window without a frame needs.
	bool Translate(const RawEvent& event, int32 scale, BMessage* message);
	// The focus moved: what the events said is held may be stale. Only the keys the backend
	// reports down stay held.
	void ResetHeldKeys(DisplayBackend* backend);
	// Any thread: the modifiers of the latest key or mouse event.
	uint32 Modifiers() const { return fModifiers; }

	// The button messages a controller event makes. `chooseTarget` gives the window a button
	// that goes down is for (0: none).
	std::vector<ControllerPost> TranslateController(const RawEvent& event,
		const std::function<int32()>& chooseTarget);

private:
	void _TranslateKey(const RawEvent& event, BMessage* message);
	void _TranslateMouse(const RawEvent& event, int32 scale, BMessage* message);

	std::atomic<uint32> fModifiers{0};
	int32 fRepeatCount = 0;
	// Keys by "key" code: those seen pressed, and those known to be up (released since, here or
	// anywhere). The backend's repeat of a key known to be up is a fresh press.
	std::set<int32> fSeenKeys;
	std::set<int32> fKeysUp;

	// Game controllers, in the order they came. The first one plays; each held button remembers
	// the window that saw it go down, which also sees it go up.
	std::vector<int32> fControllers;
	std::vector<std::pair<int32, int32>> fHeldButtons;	// button, window
};

}	// namespace BPrivate

#endif
