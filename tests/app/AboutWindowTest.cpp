/*
 * Drives the about box inside a running application on the headless display, checking its place,
 * button, picture and dismissal. The fixture puts a counting application in place of the plain
 * one, so a test can tell how many dismissal notices a closing box sent. A test posts the menu's
 * message, waits for the box, and locks it before reading its views. Once the box may have quit,
 * its pointer is only handed to BLooper::IsValid.
 */
#include "AboutWindow.h"
#include "AppTestSupport.h"
#include "Splash.h"
#include "SplashView.h"

#include <Bitmap.h>
#include <Button.h>

#include <atomic>

namespace {

// Counts the about boxes' notices on their way to the real handler.
class CountingApplication : public TApplication {
public:
	virtual void MessageReceived(BMessage* message)
	{
		if (message->what == MSG_ABOUT_DISMISSED)
			dismissals++;
		TApplication::MessageReceived(message);
	}

	// Atomic because the application's thread adds to it while the test's thread reads it.
	std::atomic<int> dismissals{0};
};

}	// namespace


class AboutWindowTest : public AppFixture {
protected:
	BApplication* MakeApp() override { return new CountingApplication(); }

	// The cast holds because MakeApp() builds this very class.
	CountingApplication* Counting() { return static_cast<CountingApplication*>(App()); }

	// A failed wait does not stop the test here, so the result may be nullptr and callers assert
	// on it.
	AboutWindow* OpenAbout()
	{
		Post(Main(), MSG_ABOUT);
		EXPECT_TRUE(wait_until(Display(), [this]() { return AboutBox() != nullptr; }));
		return AboutBox();
	}

	AboutWindow* AboutBox()
	{
		return dynamic_cast<AboutWindow*>(ShownWindow("About Pelmora..."));
	}
};


TEST_F(AboutWindowTest, OpensCentredAndModal)
{
	AboutWindow* about = OpenAbout();
	ASSERT_NE(nullptr, about);
	BAutolock lock(about);
	EXPECT_EQ(BRect(312, 251.5, 711, 515.5), about->Frame());
	EXPECT_EQ(B_MODAL_WINDOW, about->Type());
	EXPECT_TRUE(about->IsModal());
}

TEST_F(AboutWindowTest, ButtonSitsTenUnitsInsideTheBottomRightCorner)
{
	AboutWindow* about = OpenAbout();
	ASSERT_NE(nullptr, about);
	BAutolock lock(about);
	BButton* button = dynamic_cast<BButton*>(about->FindView("okButton"));
	ASSERT_NE(nullptr, button);
	EXPECT_STREQ("OK", button->Label());
	EXPECT_EQ(button, about->DefaultButton());
	BRect bounds = button->Bounds();
	EXPECT_GT(bounds.Width(), 0);
	EXPECT_GT(bounds.Height(), 0);
	BPoint origin = about->ConvertFromScreen(button->ConvertToScreen(BPoint(0, 0)));
	// The window is 399 by 264, so ten units in from its corner is (389, 254); taking off the
	// button's size gives its top left.
	EXPECT_EQ(BPoint(389 - bounds.Width(), 254 - bounds.Height()), origin);
	BFont font;
	button->GetFont(&font);
	EXPECT_EQ(12, font.Size());
}

TEST_F(AboutWindowTest, ShowsTheSplashPictureAtTheTop)
{
	AboutWindow* about = OpenAbout();
	ASSERT_NE(nullptr, about);
	std::vector<uchar> pixels(kSplashPixels);
	ASSERT_EQ(kSplashPixels,
		SplashView::Expand(splash_raw, splash_raw_size, pixels.data(), pixels.size()));
	const rgb_color* palette = system_colors();
	for (int y = 0; y < kSplashHeight; y += 7) {
		for (int x = 0; x < kSplashWidth; x += 3) {
			// Each expanded byte is an index into the system palette.
			ASSERT_EQ(palette[pixels[y * kSplashWidth + x]], Display()->PixelAt(about, x, y))
				<< x << "," << y;
		}
	}
	// Below the picture, the windows' grey.
	EXPECT_EQ(make_color(216, 216, 216), Display()->PixelAt(about, 5, 230));
}

TEST_F(AboutWindowTest, EnterClosesItAndTheApplicationHearsOnce)
{
	AboutWindow* about = OpenAbout();
	ASSERT_NE(nullptr, about);
	EXPECT_EQ(0, Counting()->dismissals.load());
	Display()->TypeKey(about, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(about); }));
	// The box can be gone before its notice is handled, so the count is read only once the
	// application is idle.
	ASSERT_TRUE(Idle());
	EXPECT_EQ(1, Counting()->dismissals.load());
	EXPECT_TRUE(ShownSoon(Main()));
}

TEST_F(AboutWindowTest, ClickOnThePictureDoesNothing)
{
	AboutWindow* about = OpenAbout();
	ASSERT_NE(nullptr, about);
	Display()->Click(about, BPoint(200, 100));
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(BLooper::IsValid(about));
	EXPECT_EQ(0, Counting()->dismissals.load());
	about->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(about); }));
	EXPECT_EQ(1, Counting()->dismissals.load());
}

TEST_F(AboutWindowTest, DismissShowsAHiddenMainWindow)
{
	{
		// The inner block gives the lock back before Idle(), since the window needs it to handle
		// its messages.
		BAutolock lock(Main());
		Main()->Hide();
	}
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(HiddenSoon(Main()));
	Post(App(), MSG_ABOUT_DISMISSED);
	EXPECT_TRUE(wait_until(Display(), [this]() { return Display()->IsShown(Main()); }));

	// A visible main window stays as it is.
	BRect frame = WithMain([this]() { return Main()->Frame(); });
	Post(App(), MSG_ABOUT_DISMISSED);
	EXPECT_TRUE(ShownSoon(Main()));
	EXPECT_EQ(frame, WithMain([this]() { return Main()->Frame(); }));
}
