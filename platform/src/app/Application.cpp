#include <Application.h>

#include <Backends.h>
#include <Message.h>

#include "app/SessionSignals.h"

#include <cstdlib>
#include <cstring>

BApplication* be_app = nullptr;


BApplication::BApplication(const char* signature)
	:
	BApplication(signature, nullptr)
{
}


BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper("application"),
	fInitStatus(B_OK),
	fSignature(strdup(signature != nullptr ? signature : "")),
	fReadyToRunCalled(false),
	fQuitting(false),
	fSignals(nullptr)
{
	be_app = this;
	SetLoopThread(find_thread(nullptr));
	// The end of the session quits as the Quit item does, settings saved; before the display
	// opens, so that its library leaves the signals to us.
	fSignals = new BPrivate::SessionSignals(this);
	if (!BPrivate::display_open()) {
		// The display server has said why on stderr.
		exit(1);
	}
	if (error != nullptr)
		*error = fInitStatus;
}


BApplication::~BApplication()
{
	delete fSignals;
	fSignals = nullptr;
	Unregister();
	if (be_app == this)
		be_app = nullptr;
	free(fSignature);
}


status_t
BApplication::InitCheck() const
{
	return fInitStatus;
}


thread_id
BApplication::Run()
{
	// The application's thread is the one that made it, and Run() normally comes from it; the
	// id is set again only when it does not, so that a reader of Thread() sees no change.
	if (Thread() != find_thread(nullptr))
		SetLoopThread(find_thread(nullptr));
	QueueFirst(new BMessage(B_READY_TO_RUN));
	Loop();
	BPrivate::display_close();
	return Thread();
}


void
BApplication::Quit()
{
	// The loop ends; the object lives on until its owner deletes it.
	fQuitting = true;
	SetQuitPending();
	BPrivate::display_wake();
}


bool
BApplication::QuitRequested()
{
	return true;
}


void
BApplication::ReadyToRun()
{
}


void
BApplication::AboutRequested()
{
}


void
BApplication::DisplayLost()
{
}


void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message != nullptr && handler == this) {
		switch (message->what) {
			case B_READY_TO_RUN:
				if (!fReadyToRunCalled) {
					fReadyToRunCalled = true;
					ReadyToRun();
				}
				return;
			case B_ABOUT_REQUESTED:
				AboutRequested();
				return;
			case B_QUIT_REQUESTED:
				if (QuitRequested())
					Quit();
				return;
		}
	}
	BLooper::DispatchMessage(message, handler);
}


const char*
BApplication::Signature() const
{
	return fSignature;
}


int32
BApplication::CountWindows() const
{
	return BPrivate::display_count_windows();
}


BWindow*
BApplication::WindowAt(int32 index) const
{
	return BPrivate::display_window_at(index);
}


bool
BApplication::IsLaunching() const
{
	return !fReadyToRunCalled;
}


void
BApplication::SetDesktopEntry(const char* id)
{
	BPrivate::display_set_desktop_entry(id);
}


void
BApplication::AddWindowIcon(int32 size, const uint32* pixels)
{
	BPrivate::display_add_icon(size, pixels);
}


bool
BApplication::_HasWork(void* cookie)
{
	BApplication* app = (BApplication*)cookie;
	if (app->QuitPending())
		return true;
	return app->CountMessages() > 0;
}


bool
BApplication::NextMessage(QueuedMessage* next)
{
	for (;;) {
		if (QuitPending())
			return false;
		if (PopMessage(next))
			return true;
		// Serves the display until a message or the quit arrives.
		BPrivate::display_wait(&_HasWork, this);
	}
}


void
BApplication::MessageQueued()
{
	BPrivate::display_wake();
}
