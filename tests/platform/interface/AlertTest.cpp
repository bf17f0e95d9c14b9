// BAlert: its text wrapped inside the window, the last button the default one, Enter choosing it,
// the choice reaching Go()'s caller or the invoker, the alert gone afterwards.
#include <Alert.h>
#include <Button.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>

#include <TestApp.h>
#include <TestHelpers.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

const uint32 kChosen = 'chsn';

// Keeps the "which" of the messages it gets.
class ChoiceLooper : public BLooper {
public:
	ChoiceLooper() : BLooper("choices") {}

	void MessageReceived(BMessage* message) override
	{
		int32 which;
		if (message->what == kChosen && message->FindInt32("which", &which) == B_OK) {
			fWhich = which;
			return;
		}
		BLooper::MessageReceived(message);
	}

	// Atomic because the looper's thread writes it while the test's thread polls it. Button
	// indices start at 0, so -1 means no choice has arrived.
	std::atomic<int32> fWhich{-1};
};

class AlertTest : public testing::Test {
protected:
	// Waits for a shown window with this title. Gives null if none was found by the end of the
	// wait, or if the window is not a BAlert.
	BAlert* Shown(const char* title)
	{
		BWindow* window = nullptr;
		wait_until(fApp.Display(), [&]() {
			window = find_shown_window(fApp.Display(), title);
			return window != nullptr;
		});
		return dynamic_cast<BAlert*>(window);
	}

	void PressEnter(BAlert* alert)
	{
		fApp.Display()->KeyDown(alert, "\n", 0, 0x47);
		fApp.Display()->KeyUp(alert, "\n", 0, 0x47);
	}

	TestApp fApp;
};

TEST_F(AlertTest, EnterChoosesTheLastButtonAndGoReturnsIt)
{
	struct Case {
		const char* first;
		const char* second;
		// The index of the last button: 0 when there is one, 1 when there are two.
		int32 expected;
	};
	const Case cases[] = {{"OK", nullptr, 0}, {"Cancel", "Retry", 1}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.first);
		BAlert* alert = new BAlert("Told", "Something happened.", c.first, c.second);
		EXPECT_EQ(alert->CountButtons(), c.second != nullptr ? 2 : 1);
		EXPECT_TRUE(alert->ButtonAt(c.expected)->IsDefault());
		if (c.second != nullptr) {
			EXPECT_FALSE(alert->ButtonAt(0)->IsDefault());
		}
		// Without an invoker Go blocks until a button is chosen, so it runs on a thread of its own
		// while this one finds the window and presses Enter.
		std::future<int32> choice = std::async(std::launch::async, [alert] { return alert->Go(); });
		BAlert* shown = Shown("Told");
		ASSERT_EQ(shown, alert);
		PressEnter(alert);
		ASSERT_EQ(choice.wait_for(std::chrono::seconds(10)), std::future_status::ready);
		EXPECT_EQ(choice.get(), c.expected);
		// The alert goes away by itself after the choice, so from here on the pointer may only be
		// handed to IsValid, not followed.
		EXPECT_TRUE(wait_until(fApp.Display(), [&]() { return !BLooper::IsValid(alert); }));
	}
}

TEST_F(AlertTest, GoWithAnInvokerReturnsAtOnceAndTellsTheChoice)
{
	ChoiceLooper* looper = new ChoiceLooper();
	looper->Run();
	BAlert* alert = new BAlert("Told", "Saved nothing.", "OK");
	EXPECT_EQ(alert->Go(new BInvoker(new BMessage(kChosen), nullptr, looper)), B_OK);
	ASSERT_EQ(Shown("Told"), alert);
	// Go has returned and the alert is up, but no message may be sent before a button is chosen.
	EXPECT_EQ(looper->fWhich.load(), -1);
	PressEnter(alert);
	EXPECT_TRUE(wait_until(fApp.Display(), [&]() { return looper->fWhich.load() == 0; }));
	EXPECT_TRUE(wait_until(fApp.Display(), [&]() { return !BLooper::IsValid(alert); }));
	// Quit needs the looper locked and also deletes it, so nothing may touch it afterwards, not
	// even to unlock.
	looper->Lock();
	looper->Quit();
}

// Neither alert is run through Go; the layout is read straight after construction, so the wrapping
// and the window's size must be settled by then.
TEST_F(AlertTest, LongTextWrapsIntoATallerWindowWithTheButtonBelowIt)
{
	BAlert* shortAlert = new BAlert("Short", "One line.", "OK");
	BAlert* longAlert = new BAlert("Long",
		"A text of many words that cannot stand on one line of the alert, with a path in it: "
		"/a/folder/with/a/rather/long/name/that/goes/on/and/on/Pelmora_data.", "OK");
	float shortHeight = shortAlert->Bounds().Height();
	float longHeight = longAlert->Bounds().Height();
	EXPECT_GT(longHeight, shortHeight + 20);
	EXPECT_EQ(longAlert->Bounds().Width(), shortAlert->Bounds().Width());
	BRect button = longAlert->ButtonAt(0)->Frame();
	EXPECT_LE(button.bottom, longAlert->Bounds().bottom);
	// The button must lie wholly in the lower half, which it could not if the window had grown
	// while the button stayed at its one-line place.
	EXPECT_GT(button.top, longHeight / 2);
	shortAlert->Lock();
	shortAlert->Quit();
	longAlert->Lock();
	longAlert->Quit();
}

}	// namespace
