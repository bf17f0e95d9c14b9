// The main screen of the headless display, and centring a frame on it.
#include <Screen.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

TEST(ScreenTest, HeadlessScreenIs1024By768)
{
	TestApp app;
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_TRUE(screen.IsValid());
	// Edges are inclusive: 1024 columns run from 0 to 1023.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
	EXPECT_EQ(screen.ID().id, B_MAIN_SCREEN_ID.id);
}


TEST(ScreenTest, CentringPutsTheWindowWhereTheGameExpects)
{
	TestApp app;
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame(0, 0, 323, 420);
	// Worked out: (1023 - 323) / 2 = 350 and (767 - 420) / 2 = 173.5. The half pixel is kept in
	// the window's frame.
	frame.OffsetTo((screen.right - screen.left - frame.Width()) * 0.5f,
		(screen.bottom - screen.top - frame.Height()) * 0.5f);
	BWindow* window = new BWindow(frame, "centred", B_TITLED_WINDOW, 0);
	EXPECT_EQ(window->Frame(), BRect(350, 173.5, 673, 593.5));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 323, 420));

	// Moved away first, so that CenterOnScreen has to do the work itself.
	window->MoveTo(0, 0);
	window->CenterOnScreen();
	EXPECT_EQ(window->Frame(), BRect(350, 173.5, 673, 593.5));
	// Quit needs the lock and deletes the window.
	window->Lock();
	window->Quit();
}
