/*
 * Builds the application on a new thread, passes its pointer back through a promise and runs the
 * loop there, while the test's thread posts the quit, joins and deletes.
 */
#include "TestApp.h"

#include <AppDefs.h>
#include <Backends.h>

#include <future>

TestApp::TestApp(std::function<BApplication*()> make)
{
	BPrivate::select_backends(BPrivate::B_HEADLESS_BACKENDS);
	std::promise<BApplication*> made;
	std::future<BApplication*> app = made.get_future();
	fThread = std::thread([make = std::move(make), &made]() {
		BApplication* application = make ? make()
			: new BApplication("application/x-vnd.Pelmora-test");
		// Must come before Run(), which blocks until the quit; a null result is passed on too, so
		// the constructor never waits forever.
		made.set_value(application);
		if (application != nullptr)
			application->Run();
	});
	fApp = app.get();
}


TestApp::~TestApp()
{
	if (fApp != nullptr)
		fApp->PostMessage(B_QUIT_REQUESTED);
	if (fThread.joinable())
		fThread.join();
	delete fApp;
}


BPrivate::HeadlessDisplay*
TestApp::Display() const
{
	return BPrivate::HeadlessDisplay::Default();
}


bool
TestApp::WaitForIdle(bigtime_t timeout)
{
	BPrivate::HeadlessDisplay* display = Display();
	return display != nullptr && display->WaitForIdle(timeout);
}
