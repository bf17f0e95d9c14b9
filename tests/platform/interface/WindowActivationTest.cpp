// Which window holds the focus as windows show, hide and close; which windows are dialogs of the
// main one to a window manager; signals that end the session.
#include <AppDefs.h>
#include <Application.h>
#include <HeadlessDisplay.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>
#include <TestHelpers.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

namespace {

class WindowActivationTest : public ::testing::Test {
protected:
	BWindow* Make(const char* title, window_feel feel = B_NORMAL_WINDOW_FEEL)
	{
		BWindow* window = new BWindow(BRect(100, 100, 299, 199), title, B_TITLED_WINDOW_LOOK,
			feel, 0);
		return window;
	}

	void ShowAll(std::initializer_list<BWindow*> windows)
	{
		for (BWindow* window : windows) {
			window->Show();
			ASSERT_TRUE(fApp.WaitForIdle());
		}
	}

	// A main window and a modal one shown, then the modal one minimised and the focus gone to
	// another program. False when the program does not come to rest.
	bool ShowModalThenTurnAway(BWindow** main, BWindow** modal)
	{
		*main = Make("main");
		*modal = Make("modal", B_MODAL_APP_WINDOW_FEEL);
		ShowAll({*main, *modal});
		fApp.Display()->Activate(*modal, false);
		return fApp.WaitForIdle();
	}

	void Close(BWindow* window)
	{
		window->PostMessage(B_QUIT_REQUESTED);
		ASSERT_TRUE(fApp.WaitForIdle());
	}

	BWindow* Focused() { return fApp.Display()->FocusedWindow(); }

	TestApp fApp;
};


TEST_F(WindowActivationTest, ShownWindowTakesTheFocusFromOurs)
{
	BWindow* main = Make("main");
	BWindow* dialog = Make("dialog", B_MODAL_APP_WINDOW_FEEL);
	ShowAll({main});
	EXPECT_EQ(main, Focused());
	ShowAll({dialog});
	EXPECT_EQ(dialog, Focused());
	EXPECT_TRUE(wait_until(fApp.Display(), [&] { return dialog->IsActive() && !main->IsActive(); }));
	Close(dialog);
	Close(main);
}


// Closing or hiding the focused window hands the focus to the frontmost shown window of ours;
// closing or hiding one that did not hold it leaves the focus where it is.
TEST_F(WindowActivationTest, ClosingTheFocusedWindowActivatesTheNext)
{
	struct Case {
		const char* what;
		bool focusedGoes;	// the window that goes holds the focus
		bool hide;			// hidden rather than closed
	};
	const Case cases[] = {
		{"close the focused window", true, false},
		{"hide the focused window", true, true},
		{"close another window", false, false},
		{"hide another window", false, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BWindow* back = Make("back");
		BWindow* middle = Make("middle");
		BWindow* front = Make("front");
		ShowAll({back});
		// The desktop gave the program the focus (before the first case, showing did).
		fApp.Display()->Activate(back);
		ShowAll({middle, front});
		ASSERT_EQ(front, Focused());
		BWindow* goes = front;
		if (!c.focusedGoes) {
			// The player clicked the middle window: it has the focus, the front one goes.
			fApp.Display()->Activate(front, false);
			fApp.Display()->Activate(middle);
			ASSERT_TRUE(fApp.WaitForIdle());
			ASSERT_EQ(middle, Focused());
		}
		if (c.hide) {
			goes->Lock();
			goes->Hide();
			goes->Unlock();
			ASSERT_TRUE(fApp.WaitForIdle());
		} else {
			Close(goes);
		}
		BWindow* expected = middle;
		EXPECT_EQ(expected, Focused());
		EXPECT_TRUE(wait_until(fApp.Display(), [&] { return middle->IsActive(); }));
		if (c.hide)
			Close(front);
		Close(middle);
		Close(back);
		ASSERT_EQ(nullptr, Focused());
	}
}


TEST_F(WindowActivationTest, FocusGoneToAnotherProgramStaysThere)
{
	BWindow* main = Make("main");
	BWindow* dialog = Make("dialog");
	ShowAll({main, dialog});
	// Another program took the focus; a window of ours that closes takes nothing from it.
	fApp.Display()->Activate(dialog, false);
	ASSERT_TRUE(fApp.WaitForIdle());
	Close(dialog);
	EXPECT_EQ(nullptr, Focused());
	EXPECT_FALSE(main->IsActive());
	Close(main);
}


TEST_F(WindowActivationTest, InputToABlockedWindowActivatesTheModalOne)
{
	BWindow* main = Make("main");
	BWindow* modal = Make("modal", B_MODAL_APP_WINDOW_FEEL);
	ShowAll({main, modal});
	// The window manager gave the main window the focus (the modal one was minimised).
	fApp.Display()->Activate(modal, false);
	fApp.Display()->Activate(main);
	ASSERT_TRUE(fApp.WaitForIdle());
	fApp.Display()->Click(main, BPoint(10, 10));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(modal, Focused());
	Close(modal);
	EXPECT_EQ(main, Focused());
	Close(main);
}


// A task bar activates the main window while the modal one waits: the modal one takes the focus
// at once, before any input.
TEST_F(WindowActivationTest, ActivatingABlockedWindowActivatesTheModalOne)
{
	BWindow* main = nullptr;
	BWindow* modal = nullptr;
	ASSERT_TRUE(ShowModalThenTurnAway(&main, &modal));
	ASSERT_EQ(nullptr, Focused());
	fApp.Display()->Activate(main);
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(modal, Focused());
	EXPECT_TRUE(wait_until(fApp.Display(), [&] { return modal->IsActive() && !main->IsActive(); }));
	Close(modal);
	Close(main);
}


// The window manager hands the main window the focus as the modal one is minimised, and the
// player turns to another program before the game has read that: the modal one stays where it
// is, and the other program keeps the focus.
TEST_F(WindowActivationTest, FocusTakenAgainBeforeItIsReadStaysWithTheOtherProgram)
{
	BWindow* main = nullptr;
	BWindow* modal = nullptr;
	ASSERT_TRUE(ShowModalThenTurnAway(&main, &modal));
	fApp.Display()->ActivateBriefly(main);
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(nullptr, Focused());
	EXPECT_FALSE(modal->IsActive());
	// The task bar then brings the game back: the modal one takes the focus.
	fApp.Display()->Activate(main);
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(modal, Focused());
	Close(modal);
	Close(main);
}


// The pointer passes over the main window while the modal one is minimised and another program
// has the focus, as when windows restack under a still pointer: the other program keeps the
// focus. A click there brings the modal one back.
TEST_F(WindowActivationTest, APointerPassingOverABlockedWindowTakesNoFocus)
{
	BWindow* main = nullptr;
	BWindow* modal = nullptr;
	ASSERT_TRUE(ShowModalThenTurnAway(&main, &modal));
	ASSERT_EQ(nullptr, Focused());
	fApp.Display()->MouseMove(main, BPoint(10, 10));
	fApp.Display()->MouseMove(main, BPoint(20, 15));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(nullptr, Focused());
	EXPECT_FALSE(modal->IsActive());
	fApp.Display()->Click(main, BPoint(20, 15));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(modal, Focused());
	Close(modal);
	Close(main);
}


// The modal window goes before the program has heard that it took the focus, as when a name is
// typed at once into a new name window under a window manager slow to tell: the focus comes
// back to the main window rather than going with the modal one.
TEST_F(WindowActivationTest, AModalWindowGoneBeforeItsFocusIsHeardHandsTheFocusBack)
{
	for (bool hide : {false, true}) {
		SCOPED_TRACE(hide ? "hidden" : "closed");
		BWindow* main = Make("main");
		BWindow* modal = Make("modal", B_MODAL_APP_WINDOW_FEEL);
		ShowAll({main});
		fApp.Display()->Activate(main);
		ASSERT_TRUE(fApp.WaitForIdle());
		fApp.Display()->HoldFocusEvents(true);
		ShowAll({modal});
		ASSERT_EQ(modal, Focused());
		if (hide) {
			modal->Lock();
			modal->Hide();
			modal->Unlock();
			ASSERT_TRUE(fApp.WaitForIdle());
		} else {
			Close(modal);
		}
		fApp.Display()->HoldFocusEvents(false);
		ASSERT_TRUE(fApp.WaitForIdle());
		EXPECT_EQ(main, Focused());
		EXPECT_TRUE(wait_until(fApp.Display(), [&] { return main->IsActive(); }));
		if (hide)
			Close(modal);
		Close(main);
		ASSERT_EQ(nullptr, Focused());
	}
}


class KeyRecorder : public BView {
public:
	KeyRecorder() : BView(BRect(0, 0, 99, 99), "keys", B_FOLLOW_ALL, B_WILL_DRAW) {}

	virtual void KeyDown(const char* bytes, int32 numBytes)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fTyped.append(bytes, numBytes);
	}

	std::string Typed()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fTyped;
	}

private:
	std::mutex fLock;
	std::string fTyped;
};


// Keys that reach a window the modal one blocks, as when the focus is still on its way, are the
// modal window's; clicks there are nobody's.
TEST_F(WindowActivationTest, KeysToABlockedWindowReachTheModalOne)
{
	BWindow* main = Make("main");
	KeyRecorder* mainKeys = new KeyRecorder;
	main->AddChild(mainKeys);
	BWindow* modal = Make("modal", B_MODAL_APP_WINDOW_FEEL);
	KeyRecorder* modalKeys = new KeyRecorder;
	modal->AddChild(modalKeys);
	ShowAll({main, modal});
	main->Lock();
	mainKeys->MakeFocus();
	main->Unlock();
	modal->Lock();
	modalKeys->MakeFocus();
	modal->Unlock();
	fApp.Display()->TypeKey(main, "m");
	fApp.Display()->Click(main, BPoint(10, 10));
	fApp.Display()->TypeKey(modal, "i");
	fApp.Display()->TypeKey(main, "n");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ("min", modalKeys->Typed());
	EXPECT_EQ("", mainKeys->Typed());
	EXPECT_EQ(modal, Focused());
	Close(modal);
	fApp.Display()->TypeKey(main, "x");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ("x", mainKeys->Typed());
	Close(main);
}


TEST_F(WindowActivationTest, WindowsAfterTheMainOneAreItsDialogs)
{
	BWindow* main = Make("main");
	BWindow* keys = Make("keys");
	BWindow* modal = Make("modal", B_MODAL_APP_WINDOW_FEEL);
	ShowAll({main, keys, modal});
	EXPECT_EQ(nullptr, fApp.Display()->TransientFor(main));
	EXPECT_EQ(main, fApp.Display()->TransientFor(keys));
	EXPECT_EQ(main, fApp.Display()->TransientFor(modal));
	Close(modal);
	Close(keys);
	Close(main);
}


class QuitCounter : public BApplication {
public:
	QuitCounter() : BApplication("application/x-vnd.test-signals") {}

	virtual bool QuitRequested()
	{
		if (!fStay)
			return true;
		fRequests++;
		return false;	// stays, so that every signal can be counted
	}

	std::atomic<int> fRequests{0};
	std::atomic<bool> fStay{true};
};


// The session's signals reach the application as quit requests, each one, a second during the
// first's handling too.
TEST(SessionSignalsTest, EndOfSessionSignalsAskTheApplicationToQuit)
{
	QuitCounter* counter = nullptr;
	TestApp app([&counter] { return counter = new QuitCounter; });
	int expected = 0;
	for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
		SCOPED_TRACE(signal);
		raise(signal);
		raise(signal);
		expected += 2;
		EXPECT_TRUE(wait_until(app.Display(), [&] { return counter->fRequests == expected; }));
	}
	counter->fStay = false;
}

}	// namespace
