// The display backend on SDL2: native windows that show published frames, and their input.
//
// Frames go to the window's own surface (on X11 a shared-memory image), never through OpenGL, so
// start-up loads no GL library. Where a window has no surface of its own (a Wayland session
// without XWayland) the window falls back to an SDL renderer, which does use the GPU. Setting
// PELMORA_PRESENT=renderer in the environment takes that path everywhere, for comparison.
//
// The backend never connects to the session bus on its own account: the screensaver is left
// alone and text input (with its input method) stays off; keys come from key symbols.
#ifndef _SDL_DISPLAY_H
#define _SDL_DISPLAY_H

#include "../DisplayBackend.h"
#include "X11Keyboard.h"
#include "SdlGamepad.h"

#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace BPrivate {

class SdlDisplay : public DisplayBackend {
public:
	SdlDisplay();
	~SdlDisplay() override;

	bool Open(const DesktopIdentity& identity) override;
	void Close() override;
	BRect ScreenFrame() const override;
	BRect UsableFrame() const override;
	std::string ResourceDatabase() const override;
	int32 OutputScale() const override;
	void UseScale(int32 scale) override;

	void CreateWindow(int32 id, const char* title, BRect frame, window_look look,
		uint32 flags, int32 transientFor) override;
	void DestroyWindow(int32 id) override;
	void ShowWindow(int32 id, bool show) override;
	void SetWindowFrame(int32 id, BRect frame) override;
	void SetWindowTitle(int32 id, const char* title) override;
	void RaiseWindow(int32 id) override;
	void ActivateWindow(int32 id) override;
	bool HoldsFocus() override;
	bool IsKeyDown(int32 key) override;
	void Present(int32 id, const uint32* pixels, int32 width, int32 height) override;

	void WaitEvents(EventSink* sink) override;
	void Wake() override;
	bool GetKeyRepeat(bigtime_t* delay, int32* rate) override;

private:
	struct Window;

	Window* _Find(int32 id);
	Window* _FindNative(uint32 sdlWindowID);
	void _UpdateScreenFrame();
	bool _PresentToSurface(Window* window, const uint32* pixels, int32 width, int32 height);
	bool _PresentWithRenderer(Window* window, const uint32* pixels, int32 width, int32 height);
	void _Dispatch(const SDL_Event& event, EventSink* sink);
	void _DispatchWindowEvent(const SDL_WindowEvent& event, EventSink* sink);
	void _SetIcon(SDL_Window* native);
	void _FocusX11Window(SDL_Window* native);

	bool fOpen;
	bool fUseRenderer;
	uint32 fWakeEventType;
	// Wake may come from any thread: it pushes at most one event until that event is seen.
	std::mutex fWakeLock;
	bool fWakeReady;
	std::atomic<bool> fWakePending;
	// SDL_WaitEvent sleeps in the window system only while some window exists; this hidden one
	// is there so that a program with no window open still sleeps instead of polling.
	SDL_Window* fSleepWindow;
	std::map<int32, std::unique_ptr<Window>> fWindows;
	uint32 fButtons;
	X11Keyboard fKeyboard;
	bool fClosedInBatch;
	bool fReportedWaitError;
	DesktopIdentity fIdentity;
	// The scancode each "key" code came from, to ask the keyboard's state about it.
	std::map<int32, SDL_Scancode> fKeyScancodes;

	SdlGamepad fGamepad;

	mutable std::mutex fScreenLock;
	BRect fScreenFrame;
	// Our pixels to a unit of SDL's window sizes and input: the compositor's buffer scale when
	// windows are drawn at it (Wayland, SDL_WINDOW_ALLOW_HIGHDPI), else 1.
	int32 fWindowScale;
};

}	// namespace BPrivate

#endif
