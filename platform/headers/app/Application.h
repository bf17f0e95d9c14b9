// The application object: the main thread's message loop, which also serves the display.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <Looper.h>

#include <atomic>

class BWindow;

namespace BPrivate {
class SessionSignals;
}

class BApplication : public BLooper {
public:
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	status_t InitCheck() const;

	// Runs the loop on the calling thread; returns after a B_QUIT_REQUESTED that QuitRequested
	// accepts (or a Quit). Windows still open then are quit before Run returns. Quit only ends
	// the loop: the application object is deleted by its owner, after Run.
	virtual thread_id Run();
	virtual void Quit();
	virtual bool QuitRequested();

	virtual void ReadyToRun();
	virtual void AboutRequested();
	// Ours: the display server's connection is gone. Called once, on the thread that met the
	// loss, with the display unusable and the loop stopped for good: save what must survive,
	// without locking a window (another thread may hold it) and without the display. The program
	// then ends with status 1.
	virtual void DisplayLost();
	virtual void MessageReceived(BMessage* message);
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	const char* Signature() const;
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

	bool IsLaunching() const;

	// Ours: the desktop entry's id (its file name without ".desktop"). It becomes the window
	// class on X11 and the application id on Wayland, so that task bars and switchers put the
	// windows with their launcher. Before the application object is made.
	static void SetDesktopEntry(const char* id);
	// Ours: one size of the icon the windows show in task bars, switchers and title bars:
	// size × size 0xAARRGGBB pixels, row after row. Before the application object is made.
	static void AddWindowIcon(int32 size, const uint32* pixels);

protected:
	virtual bool NextMessage(QueuedMessage* next);
	virtual void MessageQueued();

private:
	static bool _HasWork(void* cookie);

	status_t fInitStatus;
	char* fSignature;
	std::atomic<bool> fReadyToRunCalled;	// IsLaunching() may be asked from any thread
	bool fQuitting;
	BPrivate::SessionSignals* fSignals;
};

extern BApplication* be_app;

#endif
