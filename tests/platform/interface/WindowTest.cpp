// Windows on the headless display: showing, drawing, publishing, input routing, modal windows,
// pulses and quitting.
#include <Application.h>
#include <Autolock.h>
#include <Button.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

// Waits without sleeping until `done` holds, letting the windows go idle between checks.
template<typename Predicate>
bool
eventually(TestApp& app, Predicate done)
{
	for (int i = 0; i < 1000; i++) {
		app.WaitForIdle();
		if (done())
			return true;
	}
	return false;
}

// A view that fills itself with one colour and records the input it gets.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, rgb_color color,
		uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, B_FOLLOW_NONE, flags),
		fColor(color)
	{
	}

	virtual void Draw(BRect updateRect)
	{
		SetHighColor(fColor);
		FillRect(Bounds());
		draws++;
	}

	virtual void KeyDown(const char* bytes, int32 numBytes)
	{
		std::lock_guard<std::mutex> lock(fLock);
		keys.push_back(std::string(bytes, numBytes));
		int32 key = 0;
		if (Window()->CurrentMessage() != nullptr)
			Window()->CurrentMessage()->FindInt32("key", &key);
		keyCodes.push_back(key);
	}

	virtual void MouseDown(BPoint where)
	{
		std::lock_guard<std::mutex> lock(fLock);
		downs.push_back(where);
	}

	virtual void MouseUp(BPoint where)
	{
		std::lock_guard<std::mutex> lock(fLock);
		ups.push_back(where);
	}

	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* drag)
	{
		std::lock_guard<std::mutex> lock(fLock);
		moves.push_back(where);
		transits.push_back(transit);
	}

	virtual void Pulse()
	{
		pulses++;
	}

	std::vector<std::string> Keys()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return keys;
	}

	std::vector<BPoint> Downs()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return downs;
	}

	std::vector<BPoint> Ups()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return ups;
	}

	std::vector<uint32> Transits()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return transits;
	}

	std::vector<int32> KeyCodes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return keyCodes;
	}

	std::atomic<int32> draws{0};
	std::atomic<int32> pulses{0};

private:
	rgb_color fColor;
	std::mutex fLock;
	std::vector<std::string> keys;
	std::vector<int32> keyCodes;
	std::vector<BPoint> downs;
	std::vector<BPoint> ups;
	std::vector<BPoint> moves;
	std::vector<uint32> transits;
};

// A window that counts its close requests and may refuse them.
class CountingWindow : public BWindow {
public:
	CountingWindow(BRect frame, std::atomic<int32>* requests, std::atomic<bool>* destroyed,
		bool agree = true, window_type type = B_TITLED_WINDOW)
		:
		BWindow(frame, "counting", type, B_NOT_RESIZABLE),
		fRequests(requests),
		fDestroyed(destroyed),
		fAgree(agree)
	{
	}

	virtual ~CountingWindow()
	{
		if (fDestroyed != nullptr)
			*fDestroyed = true;
	}

	virtual bool QuitRequested()
	{
		(*fRequests)++;
		return fAgree;
	}

private:
	std::atomic<int32>* fRequests;
	std::atomic<bool>* fDestroyed;
	bool fAgree;
};

bool
same(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}	// namespace


TEST(WindowTest, ShowsItsViewsAndTheirColours)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(100, 100, 199, 149), "colours", B_TITLED_WINDOW, 0);
	BView* background = new BView(window->Bounds(), "bg", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(kBlue);
	RecordingView* red = new RecordingView(BRect(10, 10, 29, 19), "red", kRed);
	window->AddChild(background);
	background->AddChild(red);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	BPrivate::HeadlessDisplay* display = app.Display();
	ASSERT_NE(display, nullptr);
	EXPECT_TRUE(display->IsShown(window));
	EXPECT_TRUE(same(display->PixelAt(window, 0, 0), kBlue));
	EXPECT_TRUE(same(display->PixelAt(window, 10, 10), kRed));
	EXPECT_TRUE(same(display->PixelAt(window, 29, 19), kRed));
	EXPECT_TRUE(same(display->PixelAt(window, 30, 19), kBlue));
	EXPECT_TRUE(same(display->PixelAt(window, 29, 20), kBlue));
	EXPECT_TRUE(same(display->PixelAt(window, 99, 49), kBlue));
	EXPECT_EQ(display->PixelAt(window, 100, 50).alpha, 0);

	std::vector<uint32> pixels;
	int32 width = 0, height = 0;
	ASSERT_TRUE(display->CopyFrame(window, &pixels, &width, &height));
	EXPECT_EQ(width, 100);
	EXPECT_EQ(height, 50);
	EXPECT_EQ(red->draws, 1);

	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(100, 100, 199, 149));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 99, 49));
	EXPECT_EQ(red->ConvertToScreen(BPoint(1, 2)), BPoint(111, 112));
	window->Quit();
}


TEST(WindowTest, KeyReachesTheFocusViewAndCloseBoxQuits)
{
	TestApp app;
	std::atomic<int32> requests{0};
	std::atomic<bool> destroyed{false};
	BWindow* window = new CountingWindow(BRect(0, 0, 99, 99), &requests, &destroyed);
	RecordingView* view = new RecordingView(BRect(0, 0, 99, 99), "v", kRed);
	window->AddChild(view);
	view->MakeFocus();
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	app.Display()->KeyDown(window, "a");
	app.Display()->KeyDown(window, "\x10", 0, B_F3_KEY);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(view->Keys(), (std::vector<std::string>{"a", "\x10"}));
	EXPECT_EQ(view->KeyCodes(), (std::vector<int32>{0, B_F3_KEY}));

	EXPECT_EQ(app.App()->CountWindows(), 1);
	app.Display()->CloseBox(window);
	ASSERT_TRUE(eventually(app, [&] { return destroyed.load(); }));
	EXPECT_EQ(requests, 1);
	EXPECT_EQ(app.App()->CountWindows(), 0);
	EXPECT_TRUE(app.Display()->Windows().empty());
}


TEST(WindowTest, RefusedCloseKeepsTheWindow)
{
	TestApp app;
	std::atomic<int32> requests{0};
	std::atomic<bool> destroyed{false};
	BWindow* window = new CountingWindow(BRect(0, 0, 49, 49), &requests, &destroyed, false);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	app.Display()->CloseBox(window);
	ASSERT_TRUE(eventually(app, [&] { return requests.load() == 1; }));
	EXPECT_FALSE(destroyed);
	EXPECT_TRUE(app.Display()->IsShown(window));
	// The application's end quits it without asking.
}
