// The headless display backend, for tests: a 1024 × 768 screen whose windows' published frames can
// be read pixel by pixel, and input injected as the SDL backend would deliver it.
#ifndef _PRIVATE_HEADLESS_DISPLAY_H
#define _PRIVATE_HEADLESS_DISPLAY_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <functional>
#include <vector>

class BWindow;

namespace BPrivate {

class HeadlessDisplay {
public:
	// Valid while a BApplication made with the headless backends exists; null otherwise.
	static HeadlessDisplay* Default();

	// Waits until every window (and the application) has an empty queue and is between messages.
	bool WaitForIdle(bigtime_t timeout = 5000000);

	// The newest frame the window published, in its pixels (window coordinates times the display's
	// scale). Pixels outside are (0, 0, 0, 0).
	rgb_color PixelAt(const BWindow* window, int32 x, int32 y);
	// 0xAARRGGBB pixels, row after row.
	bool CopyFrame(const BWindow* window, std::vector<uint32>* pixels, int32* width, int32* height);
	bool SavePNG(const BWindow* window, const char* path);
	int32 PublishCount(const BWindow* window);
	bool IsShown(const BWindow* window);
	// Shown windows, front to back.
	std::vector<BWindow*> Windows();
	// The window the display gave the input focus to (null: none of ours), and the window another
	// one is a dialog of to the window manager (null: none).
	BWindow* FocusedWindow();
	BWindow* TransientFor(const BWindow* window);

	// Input: translated and routed exactly as real input (modal windows, menus, default button...).
	// Coordinates are the window's pixels, as the mouse reports them (the window's coordinates
	// times the scale). `key` is the "key" field (B_F10_KEY for F10, ...).
	void KeyDown(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0,
		bool repeat = false);
	void KeyUp(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
	void TypeKey(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
	// A key of a layout whose character is no ASCII one: `latin` is the same key's character on
	// the first Latin layout (0 for none), as the real keyboard gives it.
	void TypeLayoutKey(BWindow* window, const char* bytes, char latin, uint32 modifiers = 0);
	// A key of a real keyboard layout, as the SDL backend takes it from the X keyboard: the key
	// that types `usKeycap` on a US keyboard ('2', 'q'), on the layouts named as setxkbmap takes
	// them ("fr", "us,ru") with the layout `group` active. False when there is no such key.
	bool TypeKeymapKey(BWindow* window, const char* layouts, char usKeycap, uint32 modifiers = 0,
		int32 group = 0);
	void MouseDown(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	void MouseUp(BWindow* window, BPoint where);
	void MouseMove(BWindow* window, BPoint where);
	void Click(BWindow* window, BPoint where);
	void CloseBox(BWindow* window);	// the window manager's close button
	// The window manager moved the window (content frame in screen coordinates), or asks for its
	// content again.
	void MoveByUser(BWindow* window, BRect frame);
	void Expose(BWindow* window);
	void Activate(BWindow* window, bool active = true);
	// The window manager gives the window the focus and another program takes it, both before
	// the program reads either.
	void ActivateBriefly(BWindow* window);

	// Game controllers, as the SDL backend reports them: `device` tells them apart, `button` is a
	// controller_button (the left stick already turned into the d-pad's left or right).
	void ControllerAdded(int32 device);
	void ControllerRemoved(int32 device);
	void ControllerDown(int32 device, int32 button);
	void ControllerUp(int32 device, int32 button);
	void PressController(int32 device, int32 button);
	// The desktop's key repeat the display reports (none: the defaults).
	void SetKeyRepeat(bigtime_t delay, int32 rate);
	// While held, the focus the program asks for moves at once, but the program hears of it (and
	// of the focus a closing window gives up) only when let go, as a slow window manager tells it.
	void HoldFocusEvents(bool hold);

	// Called on a window's thread each time it has published a frame (null: none). Lets a test
	// look at every frame, even those a single message shows one after another.
	void SetPublishHook(std::function<void(BWindow* window)> hook);
};

}	// namespace BPrivate

#endif
