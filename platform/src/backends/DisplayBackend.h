// What the display server needs of a backend: native windows that show published frames, and raw
// input. The server (interface kit) owns every rule: window registry, modal windows, routing input
// to windows as Be messages, menus, focus. A backend only translates.
#ifndef _DISPLAY_BACKEND_H
#define _DISPLAY_BACKEND_H

#include <InterfaceDefs.h>
#include <Rect.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

namespace BPrivate {

struct RawEvent {
	enum Type {
		KEY_DOWN,
		KEY_UP,
		MOUSE_DOWN,
		MOUSE_UP,
		MOUSE_MOVED,
		CLOSE_REQUESTED,	// the window manager's close box
		EXPOSED,			// the native window lost its content: present again
		MOVED,				// the window manager moved the window; `frame` is the new content frame
		ACTIVATED,
		DEACTIVATED,
		QUIT,				// the session asks the program to end (SDL_QUIT with no window)
		// Game controllers, for no window: `device` tells them apart, `button` is a
		// controller_button.
		CONTROLLER_ADDED,
		CONTROLLER_REMOVED,
		CONTROLLER_DOWN,
		CONTROLLER_UP
	};

	Type type;
	int32 window;		// the id given to CreateWindow
	// Keys: the Be key bytes (UTF-8 for characters, B_LEFT_ARROW..., B_FUNCTION_KEY for F keys),
	// NUL-terminated; `key` is the Be "key" code (B_F1_KEY..., or a scancode for other keys);
	// `rawChar` the character without modifiers; `latinChar` the byte that shortcuts and game
	// keys take: the first byte of the key's character, or of the same key's on the first Latin
	// layout when the active layout has no Latin letters (0 when there is none).
	char bytes[8];
	int32 key;
	int32 rawChar;
	int32 latinChar;
	uint32 modifiers;	// B_SHIFT_KEY, B_COMMAND_KEY (Ctrl), B_CONTROL_KEY, B_OPTION_KEY (Alt), ...
	bool repeat;
	// Mouse: window content coordinates in pixels; buttons held (B_PRIMARY_MOUSE_BUTTON, ...).
	BPoint where;
	uint32 buttons;
	int32 clicks;
	BRect frame;
	int32 device;
	int32 button;
};

// A window icon at one size: size × size 0xAARRGGBB pixels, row after row.
struct IconImage {
	int32 size;
	std::vector<uint32> pixels;
};

// What the desktop knows the program by: the desktop entry's id (the window class on X11, the
// application id on Wayland) and the icon its windows show in task bars and switchers.
struct DesktopIdentity {
	std::string desktopEntry;
	std::vector<IconImage> icons;
};

class EventSink {
public:
	virtual ~EventSink() {}
	virtual void HandleEvent(const RawEvent& event) = 0;
};

// What tests drive a backend without devices by, from any thread. Window ids are those given to
// CreateWindow.
class HeadlessControls {
public:
	virtual ~HeadlessControls() {}
	// Input as the devices would deliver it.
	virtual void Inject(const RawEvent& event) = 0;
	// Events that reach the program together, as a batch read late.
	virtual void InjectAll(const std::vector<RawEvent>& events) = 0;
	// What GetKeyRepeat reports; a rate of 0 reports nothing.
	virtual void SetKeyRepeat(bigtime_t delay, int32 rate) = 0;
	// While held, the focus moves at once but the program hears of it only when let go, as from
	// a window manager that is slow to answer.
	virtual void HoldFocusEvents(bool hold) = 0;
	// The window that has the input focus, as a desktop would give it (0: none of ours).
	virtual int32 FocusedWindow() = 0;
	// The window the given one is a dialog of (0: none, or no such window).
	virtual int32 TransientFor(int32 id) = 0;
};

class DisplayBackend {
public:
	virtual ~DisplayBackend() {}

	// On the application thread. False when no display is available. The identity applies to
	// every window made afterwards.
	virtual bool Open(const DesktopIdentity& identity) = 0;
	virtual void Close() = 0;
	// Any thread. In screen pixels.
	virtual BRect ScreenFrame() const = 0;
	// After Open, on the application thread: the part of the screen windows may use (without the
	// desktop's panels), and the X resource database the desktop published ("" when none).
	virtual BRect UsableFrame() const { return ScreenFrame(); }
	virtual std::string ResourceDatabase() const { return ""; }
	// After Open: the whole scale a compositor that takes buffers of several pixels a unit asks
	// of our windows (Wayland's output scale, a fractional one rounded up), 0 where windows are
	// drawn in the screen's own pixels (X11). Then the scale the game draws at: where the two
	// agree, each window is shown pixel for pixel, and frames, input and the screen are in
	// the window's pixels; otherwise the compositor enlarges what is drawn at its own scale.
	virtual int32 OutputScale() const { return 0; }
	virtual void UseScale(int32 /*scale*/) {}

	// Native windows, on the application thread. `frame` is the content area in screen
	// pixels (the server has applied the scale, as to frames and to the input's coordinates). A
	// window without a border (B_MODAL_WINDOW, B_NO_BORDER_WINDOW_LOOK, B_BORDERED_WINDOW_LOOK)
	// has no title bar and so no close box. A window with a `transientFor` (the id of another
	// window, or 0) is a dialog of that window to the window manager: kept above it, left out of
	// task bars.
	virtual void CreateWindow(int32 id, const char* title, BRect frame, window_look look,
		uint32 flags, int32 transientFor) = 0;
	virtual void DestroyWindow(int32 id) = 0;
	virtual void ShowWindow(int32 id, bool show) = 0;
	virtual void SetWindowFrame(int32 id, BRect frame) = 0;
	virtual void SetWindowTitle(int32 id, const char* title) = 0;
	virtual void RaiseWindow(int32 id) = 0;
	// Makes the window the active one: restored if minimised, raised, given the input focus.
	// With or without a window manager; the ACTIVATED event follows as for any focus change.
	virtual void ActivateWindow(int32 id) = 0;
	// Whether the keyboard is on one of this program's windows now, by the display's own state
	// rather than by the events seen; a backend that cannot tell says yes.
	virtual bool HoldsFocus() { return true; }
	// Whether the key (the "key" code of a KEY_DOWN it reported) is down now, by the keyboard's
	// own state rather than by the events seen.
	virtual bool IsKeyDown(int32 key) = 0;
	// Shows a frame: `pixels` are B_RGB32 (0xAARRGGBB words), width × height, row after row.
	virtual void Present(int32 id, const uint32* pixels, int32 width, int32 height) = 0;

	// On the application thread: sleeps until at least one raw event or a Wake, hands every
	// pending event to the sink, and returns. Never spins.
	virtual void WaitEvents(EventSink* sink) = 0;
	// Any thread.
	virtual void Wake() = 0;
	// Any thread: the desktop's key repeat, when the backend knows it.
	virtual bool GetKeyRepeat(bigtime_t* /*delay*/, int32* /*rate*/) { return false; }
	// Any thread: an event or a wake not yet handed to the sink, or events being handed over
	// now. Waiting for the program to be idle relies on it; a backend that cannot tell says no.
	virtual bool HasPending() { return false; }
	// The controls of a backend without devices; null for one on real devices.
	virtual HeadlessControls* Headless() { return nullptr; }
};

std::unique_ptr<DisplayBackend> make_sdl_display_backend();
std::unique_ptr<DisplayBackend> make_headless_display_backend();

}	// namespace BPrivate

#endif
