/*
 * Turns raw input events into window messages along two paths. Translate fills in the caller's
 * message for one window event, while TranslateController returns a list of posts, since
 * unplugging a pad can release several buttons at once. Both paths depend on what earlier calls
 * left behind: the key sets decide whether a press counts as a repeat, and the held-button list
 * decides where a release goes. ResetHeldKeys rewrites the key state between events.
 */
#include "interface/server/EventTranslator.h"

#include <AppDefs.h>
#include <OS.h>

#include "interface/server/DisplayScale.h"
#include "interface/WindowData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BPrivate {

void
EventTranslator::ForgetKeys()
{
	// With both sets empty no key is known to be up, so the backend's repeat flag is believed
	// until a release or reset is recorded.
	fSeenKeys.clear();
	fKeysUp.clear();
}


void
EventTranslator::ForgetControllers()
{
	// Held buttons are dropped here without release posts, unlike when a playing pad is removed.
	fControllers.clear();
	fHeldButtons.clear();
}


bool
EventTranslator::Translate(const RawEvent& event, int32 scale, BMessage* message)
{
	switch (event.type) {
		case RawEvent::KEY_DOWN:
		case RawEvent::KEY_UP:
			_TranslateKey(event, message);
			return true;

		case RawEvent::MOUSE_DOWN:
		case RawEvent::MOUSE_UP:
		case RawEvent::MOUSE_MOVED:
			_TranslateMouse(event, scale, message);
			return true;

		case RawEvent::CLOSE_REQUESTED:
			message->what = B_QUIT_REQUESTED;
			return true;

		case RawEvent::EXPOSED:
			message->what = kMsgUpdate;
			message->AddBool("all", true);
			return true;

		case RawEvent::MOVED:
			message->what = kMsgFrameMoved;
			message->AddRect("frame", screen_to_units(event.frame, scale));
			return true;

		case RawEvent::ACTIVATED:
		case RawEvent::DEACTIVATED:
			message->what = B_WINDOW_ACTIVATED;
			message->AddBool("active", event.type == RawEvent::ACTIVATED);
			return true;

		default:
			return false;
	}
}


void
EventTranslator::_TranslateKey(const RawEvent& event, BMessage* message)
{
	fModifiers = event.modifiers;
	message->what = event.type == RawEvent::KEY_DOWN ? B_KEY_DOWN : B_KEY_UP;
	// The extra byte guarantees a terminator even when the event's bytes fill their array; the
	// loop and AddString below both stop at it.
	char bytes[sizeof(event.bytes) + 1];
	memcpy(bytes, event.bytes, sizeof(event.bytes));
	bytes[sizeof(event.bytes)] = '\0';
	message->AddInt64("when", system_time());
	message->AddInt32("key", event.key);
	message->AddInt32("modifiers", (int32)event.modifiers);
	// A two-byte character gives two "byte" entries but one "bytes" string; a key without text
	// gives no "byte" and an empty "bytes".
	for (int32 i = 0; bytes[i] != '\0'; i++)
		message->AddInt8("byte", (int8)bytes[i]);
	message->AddString("bytes", bytes);
	message->AddInt32("raw_char", event.rawChar);
	// Ours: what shortcuts and game keys take (latin_key_char).
	message->AddInt32("latin_char", event.latinChar);
	if (event.type == RawEvent::KEY_DOWN) {
		// Held is judged from presses and releases seen anywhere, not from the backend's word
		// alone: a fresh press always counts as one.
		bool repeat = event.repeat && fKeysUp.count(event.key) == 0;
		fSeenKeys.insert(event.key);
		// Must follow the repeat test above, which needs to know whether the key was up before
		// this press.
		fKeysUp.erase(event.key);
		// One count serves all keys: a press and two repeats give 0, 1, 2, and a fresh press of
		// another key starts again at 0.
		fRepeatCount = repeat ? fRepeatCount + 1 : 0;
		if (repeat)
			message->AddInt32("be:key_repeat", fRepeatCount);
	} else {
		fSeenKeys.insert(event.key);
		fKeysUp.insert(event.key);
	}
}


void
EventTranslator::_TranslateMouse(const RawEvent& event, int32 scale, BMessage* message)
{
	fModifiers = event.modifiers;
	message->what = event.type == RawEvent::MOUSE_DOWN ? B_MOUSE_DOWN
		: event.type == RawEvent::MOUSE_UP ? B_MOUSE_UP : B_MOUSE_MOVED;
	message->AddInt64("when", system_time());
	// Pixels to units: a click lands in the unit whose block holds it.
	message->AddPoint("where", BPoint(std::floor(event.where.x / scale),
		std::floor(event.where.y / scale)));
	message->AddInt32("buttons", (int32)event.buttons);
	message->AddInt32("modifiers", (int32)event.modifiers);
	// A count below 1 is sent as 1.
	message->AddInt32("clicks", std::max<int32>(event.clicks, 1));
}


// A release can reach another program, or a window that was losing the focus.
void
EventTranslator::ResetHeldKeys(DisplayBackend* backend)
{
	// Without a backend every seen key is marked up, so its next press counts as fresh even if
	// flagged as a repeat.
	for (int32 key : fSeenKeys) {
		if (backend != nullptr && backend->IsKeyDown(key))
			fKeysUp.erase(key);
		else
			fKeysUp.insert(key);
	}
}


std::vector<ControllerPost>
EventTranslator::TranslateController(const RawEvent& event,
	const std::function<int32()>& chooseTarget)
{
	std::vector<ControllerPost> posts;
	auto known = std::find(fControllers.begin(), fControllers.end(), event.device);
	// Judged before the event changes the list; the end check covers an empty list, where begin
	// equals end.
	const bool playing = known == fControllers.begin() && known != fControllers.end();
	switch (event.type) {
		case RawEvent::CONTROLLER_ADDED:
			if (known == fControllers.end())
				fControllers.push_back(event.device);
			break;

		case RawEvent::CONTROLLER_REMOVED:
			if (known == fControllers.end())
				break;
			if (playing) {
				// Whatever it held is let go: nothing may go on repeating for a pad that is gone.
				for (auto [button, window] : fHeldButtons)
					posts.push_back({window, B_CONTROLLER_BUTTON_UP, button});
				fHeldButtons.clear();
			}
			// Erasing the first pad promotes the next: with pads 3 and 7, removing 3 lets 7 play.
			fControllers.erase(known);
			break;

		case RawEvent::CONTROLLER_DOWN:
		{
			if (!playing)
				break;
			// A second press of a held button makes no post and keeps its first window.
			for (auto [button, window] : fHeldButtons) {
				if (button == event.button)
					return posts;
			}
			int32 target = chooseTarget();
			// Nothing is recorded without a target, so the later release finds no entry and makes
			// no post either.
			if (target == 0)
				break;
			fHeldButtons.push_back({event.button, target});
			posts.push_back({target, B_CONTROLLER_BUTTON_DOWN, event.button});
			break;
		}

		case RawEvent::CONTROLLER_UP:
			if (!playing)
				break;
			for (auto it = fHeldButtons.begin(); it != fHeldButtons.end(); ++it) {
				if (it->first == event.button) {
					// The post is made before the erase, which invalidates the iterator.
					posts.push_back({it->second, B_CONTROLLER_BUTTON_UP, event.button});
					fHeldButtons.erase(it);
					break;
				}
			}
			break;

		default:
			break;
	}
	return posts;
}

}	// namespace BPrivate
