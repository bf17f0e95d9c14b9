// Runs a headless BApplication's loop on a thread of its own for the length of one test.
#ifndef _TEST_APP_H
#define _TEST_APP_H

#include <Application.h>
#include <HeadlessDisplay.h>

#include <functional>
#include <thread>

class TestApp {
public:
	// `make` builds the application on the loop thread (default: a plain BApplication), which
	// then runs it. The constructor returns once the application exists.
	explicit TestApp(std::function<BApplication*()> make = {});
	// Asks the application to quit, waits for its loop to end and deletes it.
	~TestApp();

	BApplication* App() const { return fApp; }
	BPrivate::HeadlessDisplay* Display() const;
	bool WaitForIdle(bigtime_t timeout = 5000000);

private:
	TestApp(const TestApp&) = delete;
	TestApp& operator=(const TestApp&) = delete;

	std::thread fThread;
	BApplication* fApp = nullptr;
};

#endif
