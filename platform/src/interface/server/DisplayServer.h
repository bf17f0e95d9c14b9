// The display server: the registry of windows, the requests their threads make of the display, the
// routing of raw input to windows as Be messages, the modal rule and the presenting of published
// frames. It runs on the application's thread, inside display_wait.
#ifndef _DISPLAY_SERVER_H
#define _DISPLAY_SERVER_H

#include <Rect.h>
#include <Window.h>

#include "backends/DisplayBackend.h"
#include "interface/server/EventTranslator.h"
#include "interface/server/IdleTracker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace BPrivate {

// What a window shares with the server: its published frame and whether its thread is idle. The
// server may hold it after the window is gone.
struct WindowShared {
	std::mutex frameLock;
	std::vector<uint32> pixels;	// the newest published frame
	int32 width = 0;
	int32 height = 0;
	int32 publishCount = 0;
	bool hasFrame = false;

	std::atomic<bool> running{false};	// its thread has been started
	std::atomic<bool> waiting{false};	// its thread waits for a message with nothing to do

	// What the window's loop needs to time pulses; kept here so that the loop never touches a
	// window that is being deleted.
	std::atomic<bigtime_t> pulseRate{500000};
	std::atomic<int32> pulseViews{0};
	std::atomic<bool> shown{false};
	std::chrono::steady_clock::time_point nextPulse;	// the window's thread only
};

class DisplayServer : public EventSink {
public:
	static DisplayServer& Default();

	// Windows, from any thread.
	int32 RegisterWindow(BWindow* window, std::shared_ptr<WindowShared> shared, const char* title,
		BRect frame, window_look look, window_feel feel, uint32 flags);
	void UnregisterWindow(int32 id);
	void WindowQuitting(int32 id);
	void ShowWindow(int32 id, bool show);
	void SetWindowFrame(int32 id, BRect frame);
	void SetWindowTitle(int32 id, const char* title);
	void RaiseWindow(int32 id);
	void Present(int32 id);

	// Before Open: what the desktop knows the program by.
	void SetDesktopEntry(const char* id);
	void AddIcon(IconImage icon);

	// The application thread.
	bool Open();
	void Wait(bool (*hasWork)(void* cookie), void* cookie);
	void Wake();
	void Close();
	bool IsOpen() const { return fOpen; }
	// In units: screen pixels divided by the scale.
	BRect ScreenFrame();
	// Pixels a unit across, the same for every window; chosen when the display opens, 1 until
	// then. Windows and bitmaps that accept views take it when they are made.
	int32 Scale() const { return fScale; }

	int32 CountWindows();
	BWindow* WindowAt(int32 index);

	virtual void HandleEvent(const RawEvent& event);

	// Idle tracking: every post to a window, wake and request counts as activity.
	void NoteActivity();
	bool WaitForIdle(bigtime_t timeout);

	// Called by a window's thread right after it published a frame.
	void NotePublished(BWindow* window);
	void SetPublishHook(std::function<void(BWindow*)> hook);

	// For the headless display.
	bool IsHeadless();
	bool InjectHeadless(const RawEvent& event);
	bool InjectHeadless(const std::vector<RawEvent>& events);
	// The window whose id the headless backend gives (null: none, or not headless).
	BWindow* HeadlessWindow(const std::function<int32(HeadlessControls*)>& ask);
	int32 IdOf(const BWindow* window);
	std::shared_ptr<WindowShared> SharedOf(const BWindow* window);
	bool IsShown(const BWindow* window);
	std::vector<BWindow*> ShownWindows();
	uint32 CurrentModifiers() const { return fTranslator.Modifiers(); }
	void SetHeadlessKeyRepeat(bigtime_t delay, int32 rate);
	void HoldHeadlessFocusEvents(bool hold);

	// Any thread: the desktop's key repeat, or false when the display does not tell.
	bool KeyRepeat(bigtime_t* delay, int32* rate);

private:
	struct Entry {
		int32 id;
		BWindow* window;
		std::shared_ptr<WindowShared> shared;
		window_look look;
		window_feel feel;
		uint32 flags;
		bool quitting = false;
		bool shown = false;	// as the server has served it
		int32 transientFor = 0;	// the main window, for the others
	};

	struct Request {
		enum Type { CREATE, DESTROY, SHOW, HIDE, FRAME, TITLE, RAISE, PRESENT };
		Type type;
		int32 id;
		BRect frame;
		std::string title;
		window_look look;
		uint32 flags;
		int32 transientFor = 0;
	};

	DisplayServer();

	void _Queue(Request request);
	void _ServeRequests();
	void _Serve(const Request& request);
	void _PresentNow(int32 id);
	Entry* _Find(int32 id);
	bool _IsModal(const Entry& entry) const;
	Entry* _FrontModal();
	void _BringToFront(int32 id, bool activate);
	void _ActivateNext();
	void _KeepModalInFront(bool activate = false);
	bool _Blocked(int32 id);
	bool _IsIdle();
	HeadlessControls* _Headless();
	void _HandleController(const RawEvent& event);
	void _PostController(const ControllerPost& post);

	std::mutex fRegistryLock;
	std::condition_variable fRegistryChanged;
	std::vector<Entry> fEntries;
	std::vector<int32> fOrder;	// shown windows, front to back (application thread)
	int32 fNextId = 1;

	std::mutex fRequestLock;
	std::vector<Request> fRequests;

	std::unique_ptr<DisplayBackend> fBackend;
	std::atomic<bool> fOpen{false};
	std::atomic<int32> fScale{1};
	EventTranslator fTranslator;	// the application thread, but its modifiers

	std::mutex fBackendLock;	// held by Wake and Close, which may race
	std::condition_variable fNoBackendWake;
	bool fNoBackendWoken = false;
	std::vector<int32> fNative;	// windows the backend has made (application thread)
	std::vector<int32> fShownModal;	// of those, the modal ones shown (application thread)
	// The window of ours that has the input focus, and whether one ever had (application thread).
	int32 fFocused = 0;
	bool fEverFocused = false;
	DesktopIdentity fIdentity;

	IdleTracker fIdle;
	std::atomic<bool> fSleeping{false};

	std::mutex fHookLock;
	std::function<void(BWindow*)> fPublishHook;
};

}	// namespace BPrivate

#endif
