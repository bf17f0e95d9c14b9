// A plain headless window for the display views' on-screen tests; close requests are counted and
// refused while `refuse` is set.
#ifndef VIEW_WINDOW_H
#define VIEW_WINDOW_H

#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <TestApp.h>
#include <View.h>
#include <Window.h>

#include <atomic>

class ViewWindow : public BWindow {
public:
	explicit ViewWindow(BRect frame = BRect(50, 50, 449, 349))
		:
		BWindow(frame, "Views", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	virtual bool QuitRequested()
	{
		quitRequests++;
		return !refuse;
	}

	std::atomic<int32> quitRequests{0};
	std::atomic<bool> refuse{true};
};

// One application and one shown window holding `view` at its frame.
class OnScreen {
public:
	explicit OnScreen(BView* view, BRect frame = BRect(50, 50, 449, 349))
	{
		window = new ViewWindow(frame);
		window->AddChild(view);
		window->Show();
		app.WaitForIdle();
	}

	~OnScreen()
	{
		window->refuse = false;
		if (window->Lock())
			window->Quit();
	}

	BPrivate::HeadlessDisplay* Display() { return app.Display(); }

	TestApp app;
	ViewWindow* window;
};

#endif
