// Game controllers through the display server: which pad plays, where its buttons go, and what
// happens when it is plugged in or pulled out.
#include <AppDefs.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TestApp.h>
#include <TestHelpers.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// A window that writes down every controller message as "+button" or "-button", and every key
// byte its focus view is given.
class PadWindow : public BWindow {
public:
	PadWindow(BRect frame, const char* title, window_type type = B_TITLED_WINDOW)
		: BWindow(frame, title, type, 0)
	{
		// The field takes the focus so that a controller button wrongly turned into a key press
		// would leave bytes in fKeys.
		fField = new KeyView(this);
		AddChild(fField);
		fField->MakeFocus(true);
	}

	void MessageReceived(BMessage* message) override
	{
		int32 button;
		// The button is looked up only for the two controller codes. A message of another kind, or
		// one without the field, falls through to BWindow.
		if ((message->what == B_CONTROLLER_BUTTON_DOWN || message->what == B_CONTROLLER_BUTTON_UP)
			&& message->FindInt32("button", &button) == B_OK) {
			std::lock_guard<std::mutex> lock(fLock);
			// Presses and releases share one list, so comparing it checks their order as well as
			// their number.
			fEvents.push_back((message->what == B_CONTROLLER_BUTTON_DOWN ? "+" : "-")
				+ std::to_string(button));
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::vector<std::string> Events()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fEvents;
	}

	std::string Keys()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fKeys;
	}

private:
	class KeyView : public BView {
	public:
		explicit KeyView(PadWindow* owner)
			: BView(BRect(0, 0, 49, 49), "field", B_FOLLOW_NONE, B_WILL_DRAW), fOwner(owner) {}

		void KeyDown(const char* bytes, int32) override
		{
			std::lock_guard<std::mutex> lock(fOwner->fLock);
			fOwner->fKeys += bytes;
		}

	private:
		PadWindow* fOwner;
	};

	// Guards fEvents and fKeys: the window's thread adds to them, through the nested KeyView too,
	// while the test thread copies them out.
	std::mutex fLock;
	std::vector<std::string> fEvents;
	std::string fKeys;
	KeyView* fField;
};


// Must build the same text as MessageReceived, since tests compare whole lists; button 4 gives
// "+4" here and "-4" from up().
std::string
down(int32 button)
{
	return "+" + std::to_string(button);
}


std::string
up(int32 button)
{
	return "-" + std::to_string(button);
}


class ControllerInputTest : public testing::Test {
protected:
	void SetUp() override
	{
		// The app comes first, as the window and its display depend on it. A new one for each test
		// also means starting with no pads connected.
		fApp = std::make_unique<TestApp>();
		fMain = Show(new PadWindow(BRect(10, 10, 209, 109), "main"));
	}

	void TearDown() override
	{
		// The windows go before the app they run under. fModal is null except in the modal test,
		// and Quit must be called with the window locked; it also deletes the window.
		for (PadWindow* window : {fModal, fMain}) {
			if (window != nullptr && window->Lock())
				window->Quit();
		}
		fApp.reset();
	}

	PadWindow* Show(PadWindow* window)
	{
		window->Show();
		// Waits until the display has the window, so that input sent next finds it there. EXPECT
		// is used because ASSERT cannot stand in a function that returns a value.
		EXPECT_TRUE(wait_until(Display(), [&] { return Display()->IsShown(window); }));
		return window;
	}

	BPrivate::HeadlessDisplay* Display() const { return fApp->Display(); }
	bool Idle() { return fApp->WaitForIdle(); }

	std::unique_ptr<TestApp> fApp;
	PadWindow* fMain = nullptr;
	PadWindow* fModal = nullptr;
};

}	// namespace


TEST_F(ControllerInputTest, ButtonsOfTheConnectedPadReachTheFrontWindowAndTypeNothing)
{
	Display()->ControllerAdded(7);
	const int32 buttons[] = {B_CONTROLLER_DPAD_LEFT, B_CONTROLLER_DPAD_RIGHT,
		B_CONTROLLER_DPAD_UP, B_CONTROLLER_DPAD_DOWN, B_CONTROLLER_SOUTH, B_CONTROLLER_EAST,
		B_CONTROLLER_START};
	std::vector<std::string> expected;
	for (int32 button : buttons) {
		// One PressController call stands for a press and its release, hence two expected entries
		// per button.
		Display()->PressController(7, button);
		expected.push_back(down(button));
		expected.push_back(up(button));
	}
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fMain->Events(), expected);
	EXPECT_EQ(fMain->Keys(), "");
}


TEST_F(ControllerInputTest, NoPadNoInputAndAnUnknownPadIsNotHeard)
{
	// Tried first with no pad at all, then with pad 1 connected while the unknown pad 3 is
	// pressed.
	Display()->PressController(3, B_CONTROLLER_SOUTH);
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(fMain->Events().empty());

	Display()->ControllerAdded(1);
	Display()->PressController(3, B_CONTROLLER_SOUTH);
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(fMain->Events().empty());
}


TEST_F(ControllerInputTest, TheFirstConnectedPadPlaysUntilItIsPulledOut)
{
	Display()->ControllerAdded(1);
	Display()->ControllerAdded(2);
	// The second pad is pressed first and with another button, so the list shows that connection
	// order decides, not who presses first.
	Display()->PressController(2, B_CONTROLLER_SOUTH);
	Display()->PressController(1, B_CONTROLLER_EAST);
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fMain->Events(),
		(std::vector<std::string>{down(B_CONTROLLER_EAST), up(B_CONTROLLER_EAST)}));

	// The second pad takes over when the first goes; plugged in again, the first waits its turn.
	Display()->ControllerRemoved(1);
	// Pad 1 now queues behind pad 2, so its EAST below is dropped and SOUTH from pad 2 is heard.
	Display()->ControllerAdded(1);
	Display()->PressController(1, B_CONTROLLER_EAST);
	Display()->PressController(2, B_CONTROLLER_SOUTH);
	ASSERT_TRUE(Idle());
	// Events is never cleared, so the two entries from the first half are still at the front.
	EXPECT_EQ(fMain->Events(),
		(std::vector<std::string>{down(B_CONTROLLER_EAST), up(B_CONTROLLER_EAST),
			down(B_CONTROLLER_SOUTH), up(B_CONTROLLER_SOUTH)}));
}


TEST_F(ControllerInputTest, PullingOutThePadLetsGoOfWhatItHeld)
{
	Display()->ControllerAdded(1);
	Display()->ControllerDown(1, B_CONTROLLER_DPAD_LEFT);
	Display()->ControllerDown(1, B_CONTROLLER_DPAD_LEFT);	// a second down is no new press
	Display()->ControllerDown(1, B_CONTROLLER_DPAD_DOWN);
	Display()->ControllerRemoved(1);
	// Its late release finds nothing held.
	Display()->ControllerUp(1, B_CONTROLLER_DPAD_LEFT);
	ASSERT_TRUE(Idle());
	// Removal sends the missing releases in the order of the presses. The repeated down and the
	// late up add nothing, which leaves four entries.
	EXPECT_EQ(fMain->Events(),
		(std::vector<std::string>{down(B_CONTROLLER_DPAD_LEFT), down(B_CONTROLLER_DPAD_DOWN),
			up(B_CONTROLLER_DPAD_LEFT), up(B_CONTROLLER_DPAD_DOWN)}));
}


TEST_F(ControllerInputTest, WhileAModalWindowIsOpenOnlyItHearsThePad)
{
	Display()->ControllerAdded(1);
	// Held from before the modal window opens, so that its release comes while another window
	// hears the pad.
	Display()->ControllerDown(1, B_CONTROLLER_DPAD_LEFT);
	// The main window must have this press before the modal one appears, or the press could count
	// for the wrong window.
	ASSERT_TRUE(Idle());

	fModal = Show(new PadWindow(BRect(50, 50, 149, 99), "modal", B_MODAL_WINDOW));
	// Even with the main window brought to the front by hand.
	Display()->Activate(fMain);
	Display()->PressController(1, B_CONTROLLER_SOUTH);
	// A release goes where its press went.
	Display()->ControllerUp(1, B_CONTROLLER_DPAD_LEFT);
	ASSERT_TRUE(Idle());
	// The modal list holds no trace of the D-pad: a release without its press would be an extra
	// entry here.
	EXPECT_EQ(fModal->Events(),
		(std::vector<std::string>{down(B_CONTROLLER_SOUTH), up(B_CONTROLLER_SOUTH)}));
	EXPECT_EQ(fMain->Events(),
		(std::vector<std::string>{down(B_CONTROLLER_DPAD_LEFT), up(B_CONTROLLER_DPAD_LEFT)}));
	EXPECT_EQ(fModal->Keys(), "");
}


TEST_F(ControllerInputTest, KeyRepeatIsTheDesktopsOrTheDefaults)
{
	bigtime_t delay = 0;
	int32 rate = 0;
	EXPECT_EQ(get_key_repeat_delay(&delay), B_OK);
	EXPECT_EQ(get_key_repeat_rate(&rate), B_OK);
	// The defaults, read before the desktop has said anything: the delay is in microseconds, so
	// half a second, and the rate is in repeats per second.
	EXPECT_EQ(delay, 500000);
	EXPECT_EQ(rate, 30);

	// Both values differ from the defaults, so the getters cannot pass by returning those again.
	Display()->SetKeyRepeat(250000, 20);
	EXPECT_EQ(get_key_repeat_delay(&delay), B_OK);
	EXPECT_EQ(get_key_repeat_rate(&rate), B_OK);
	EXPECT_EQ(delay, 250000);
	EXPECT_EQ(rate, 20);
	EXPECT_EQ(get_key_repeat_delay(nullptr), B_BAD_VALUE);
	EXPECT_EQ(get_key_repeat_rate(nullptr), B_BAD_VALUE);
}
