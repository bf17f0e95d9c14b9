// The headless display's own services: frames as files, exposure, windows outside an application.
#include <HeadlessDisplay.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

TEST(HeadlessDisplayTest, SavesTheNewestFrameAsAPicture)
{
	TestApp app;
	// BRect edges are inclusive, so right 31 and bottom 15 give 32 x 16 pixels.
	BWindow* window = new BWindow(BRect(0, 0, 31, 15), "png", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetViewColor(10, 20, 30);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	// mkstemp writes the final name over the X's, so this must be a writable array. Only the name
	// is needed, and the descriptor is closed before SavePNG writes to the path.
	char path[] = "/tmp/pelmora-frame-XXXXXX";
	int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	close(fd);
	ASSERT_TRUE(app.Display()->SavePNG(window, path));
	std::ifstream file(path, std::ios::binary);
	// The extra parentheses keep this from being parsed as a function declaration.
	std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	// The bytes are in memory by now, so the file is removed before an assertion can end the test.
	unlink(path);
	// The 8-byte signature and the 25-byte header chunk make 33 bytes; a picture needs data after
	// them.
	ASSERT_GT(bytes.size(), 33u);
	EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
	// The header records 32 x 16 pixels.
	EXPECT_EQ((uint8)bytes[19], 32);
	// PNG stores sizes as big-endian 32-bit numbers, height in bytes 20 to 23, so a value below
	// 256 sits in the last byte.
	EXPECT_EQ((uint8)bytes[23], 16);

	EXPECT_FALSE(app.Display()->SavePNG(window, "/nonexistent-folder/frame.png"));
	EXPECT_FALSE(app.Display()->SavePNG(nullptr, path));
	window->Lock();
	window->Quit();
}


TEST(HeadlessDisplayTest, ExposureShowsTheLastFrameAgainWithoutRedrawing)
{
	TestApp app;
	class CountingView : public BView {
	public:
		CountingView() : BView(BRect(0, 0, 9, 9), "c", B_FOLLOW_NONE, B_WILL_DRAW) {}
		void Draw(BRect) override { draws++; }
		// Atomic because Draw runs in the window's thread while the test reads the count from its
		// own.
		std::atomic<int32> draws{0};
	};
	BWindow* window = new BWindow(BRect(0, 0, 9, 9), "expose", B_TITLED_WINDOW, 0);
	CountingView* view = new CountingView;
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	// Taken once the first drawing has settled, so a later increase could only come from the
	// exposure.
	int32 published = app.Display()->PublishCount(window);
	app.Display()->Expose(window);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(view->draws, 1);
	EXPECT_EQ(app.Display()->PublishCount(window), published);
	window->Lock();
	window->Quit();
}


TEST(HeadlessDisplayTest, NothingWithoutAnApplication)
{
	// No TestApp is created in this test, so there is no default display to find.
	EXPECT_EQ(BPrivate::HeadlessDisplay::Default(), nullptr);
	// A window made with no application still builds, draws and goes.
	BWindow* window = new BWindow(BRect(0, 0, 9, 9), "alone", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	view->SetHighColor(255, 0, 0);
	view->FillRect(view->Bounds());
	EXPECT_TRUE(window->IsHidden());
	window->Lock();
	window->Quit();
}
