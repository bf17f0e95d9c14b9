// The in-process display: a 1024 × 768 screen with no device. Windows are records, frames are
// counted, and input arrives through Inject as the SDL backend would deliver it.
#ifndef _HEADLESS_DISPLAY_BACKEND_H
#define _HEADLESS_DISPLAY_BACKEND_H

#include "backends/DisplayBackend.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace BPrivate {

// fLock is not recursive. Public methods that need it take it themselves, so none of them may be
// called with it held; _LoseFocus, _PostFocusEvent and _InjectLocked expect the caller to hold it.
class HeadlessDisplayBackend : public DisplayBackend, public HeadlessControls {
public:
	struct NativeWindow {
		std::string title;
		BRect frame;
		window_look look;
		uint32 flags;
		// The parent's id, 0 for none.
		int32 transientFor = 0;
		bool shown = false;
		// How many times Present was called for this window; the pixels are not kept.
		int32 presents = 0;
	};

	virtual bool Open(const DesktopIdentity& identity);
	virtual void Close();
	virtual BRect ScreenFrame() const;

	virtual void CreateWindow(int32 id, const char* title, BRect frame, window_look look,
		uint32 flags, int32 transientFor);
	virtual void DestroyWindow(int32 id);
	virtual void ShowWindow(int32 id, bool show);
	virtual void SetWindowFrame(int32 id, BRect frame);
	virtual void SetWindowTitle(int32 id, const char* title);
	virtual void RaiseWindow(int32 id);
	virtual void ActivateWindow(int32 id);
	virtual bool IsKeyDown(int32 key);
	virtual void Present(int32 id, const uint32* pixels, int32 width, int32 height);

	virtual void WaitEvents(EventSink* sink);
	virtual void Wake();
	virtual bool GetKeyRepeat(bigtime_t* delay, int32* rate);
	virtual bool HasPending();
	virtual HeadlessControls* Headless() { return this; }

	virtual void Inject(const RawEvent& event);
	virtual void InjectAll(const std::vector<RawEvent>& events);
	virtual bool HoldsFocus();
	virtual void SetKeyRepeat(bigtime_t delay, int32 rate);
	virtual void HoldFocusEvents(bool hold);
	virtual int32 FocusedWindow();
	virtual int32 TransientFor(int32 id);

	// Any thread.
	bool GetWindow(int32 id, NativeWindow* window);
	// Read without the lock: only Open writes it.
	const DesktopIdentity& Identity() const { return fIdentity; }

private:
	void _LoseFocus(int32 id);
	void _PostFocusEvent(RawEvent::Type type, int32 id);
	void _InjectLocked(const RawEvent& event);
	static RawEvent _Event(RawEvent::Type type, int32 window);

	std::mutex fLock;
	// WaitEvents sleeps on it. Whoever changes fEvents or fWoken so that it should return must
	// notify.
	std::condition_variable fChanged;
	std::deque<RawEvent> fEvents;
	bool fHoldFocusEvents = false;
	// Focus events kept back while fHoldFocusEvents is set, oldest first.
	std::deque<RawEvent> fHeldFocusEvents;
	bool fWoken = false;
	// True while WaitEvents hands a batch to the sink, when fEvents may already be empty.
	bool fDelivering = false;
	std::map<int32, NativeWindow> fWindows;
	bigtime_t fRepeatDelay = 0;
	int32 fRepeatRate = 0;
	// A window id, or 0 when no window has the focus. It changes at once, even if the event about
	// it is held.
	int32 fFocus = 0;
	// A set, so repeated KEY_DOWNs of one key are undone by a single KEY_UP.
	std::set<int32> fKeysDown;
	DesktopIdentity fIdentity;
};

}	// namespace BPrivate

#endif
