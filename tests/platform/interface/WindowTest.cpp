// Windows on the headless display: showing, drawing, publishing, input routing, modal windows,
// pulses and quitting.
#include <Application.h>
#include <Autolock.h>
#include <Button.h>
#include <HeadlessDisplay.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each colour has a single full channel, so one channel of a pixel is enough to tell which view
// painted it.
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

// Waits without sleeping until `done` holds or five seconds have passed, letting the windows go
// idle between checks.
template<typename Predicate>
bool
eventually(TestApp& app, Predicate done)
{
	// The steady clock keeps the deadline right even if the system time is changed while a test
	// runs.
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (std::chrono::steady_clock::now() < end) {
		// The result is dropped because the predicate alone decides. The deadline is read before
		// the wait, so a wait that outlasts it is still followed by a last check of the predicate.
		app.WaitForIdle();
		if (done())
			return true;
		std::this_thread::yield();
	}
	return false;
}

// A view that fills itself with one colour and records the input it gets.
class RecordingView : public BView {
public:
	// The default flags leave out B_PULSE_NEEDED; a test that wants pulses passes it explicitly.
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
		// Fills the whole view and not just updateRect, so after a redraw every visible pixel has
		// fColor again, whatever was painted over it in between.
		FillRect(Bounds());
		draws++;
	}

	virtual void KeyDown(const char* bytes, int32 numBytes)
	{
		// Input arrives on the window's thread while the test's thread reads the records, so both
		// sides take fLock.
		std::lock_guard<std::mutex> lock(fLock);
		// The length is passed along because the bytes are counted, not taken as a terminated
		// string.
		keys.push_back(std::string(bytes, numBytes));
		// Stays 0 when the message has no "key" field or there is no current message. A code is
		// pushed for every key, so keys and keyCodes keep the same length and matching indexes.
		int32 key = 0;
		if (Window()->CurrentMessage() != nullptr)
			Window()->CurrentMessage()->FindInt32("key", &key);
		keyCodes.push_back(key);
	}

	virtual void MouseDown(BPoint where)
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The point is in this view's own coordinates: a click at x 62 in the window is stored as
		// 12 by a view whose left edge is at 50.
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

	// Returns a copy made under the lock, so the caller can compare it while the window's thread
	// goes on recording. The other getters work the same way.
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

	// The two counters are atomic because tests read them directly, without fLock.
	std::atomic<int32> draws{0};
	std::atomic<int32> pulses{0};

private:
	rgb_color fColor;
	// Guards the vectors below; fColor is set once in the constructor and needs no lock.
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
	// The counters belong to the test, since the window object is gone by the time the test asks
	// whether it was destroyed. requests must not be null, because QuitRequested writes through it
	// unchecked; destroyed may be.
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
		// False refuses the close request and the window stays open. A direct Quit does not come
		// through here, so it cannot be refused.
		return fAgree;
	}

private:
	std::atomic<int32>* fRequests;
	std::atomic<bool>* fDestroyed;
	bool fAgree;
};

// Compares the three colour channels and ignores alpha.
bool
same(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}	// namespace


TEST(WindowTest, ShowsItsViewsAndTheirColours)
{
	TestApp app;
	// Both edges of a BRect belong to it, so 100 to 199 is 100 pixels wide and 100 to 149 is 50
	// high.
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
	// The samples sit on both sides of the red view's edge: (29, 19) is its last pixel, (30, 19)
	// and (29, 20) are the first ones outside it.
	EXPECT_TRUE(same(display->PixelAt(window, 10, 10), kRed));
	EXPECT_TRUE(same(display->PixelAt(window, 29, 19), kRed));
	EXPECT_TRUE(same(display->PixelAt(window, 30, 19), kBlue));
	EXPECT_TRUE(same(display->PixelAt(window, 29, 20), kBlue));
	EXPECT_TRUE(same(display->PixelAt(window, 99, 49), kBlue));
	// One pixel beyond the last column and row, which the display reports with alpha 0.
	EXPECT_EQ(display->PixelAt(window, 100, 50).alpha, 0);

	std::vector<uint32> pixels;
	int32 width = 0, height = 0;
	ASSERT_TRUE(display->CopyFrame(window, &pixels, &width, &height));
	EXPECT_EQ(width, 100);
	EXPECT_EQ(height, 50);
	// Showing the window draws the view exactly once.
	EXPECT_EQ(red->draws, 1);

	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(100, 100, 199, 149));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 99, 49));
	// The window's corner, the view's offset and the point add up: 100 + 10 + 1 = 111 and 100 + 10
	// + 2 = 112.
	EXPECT_EQ(red->ConvertToScreen(BPoint(1, 2)), BPoint(111, 112));
	// Quit is called with the window locked and deletes it, so no Unlock follows and the pointer
	// must not be used again.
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
	// The same byte is sent with B_F10_KEY in a later test; just the key code tells the function
	// keys apart.
	app.Display()->KeyDown(window, "\x10", 0, B_F3_KEY);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(view->Keys(), (std::vector<std::string>{"a", "\x10"}));
	// The first key was sent without a code, so it is recorded as 0.
	EXPECT_EQ(view->KeyCodes(), (std::vector<int32>{0, B_F3_KEY}));

	EXPECT_EQ(app.App()->CountWindows(), 1);
	app.Display()->CloseBox(window);
	// The window deletes itself on its own thread after agreeing to close, so the test waits for
	// the destructor's flag.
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
	// The last argument makes QuitRequested refuse.
	BWindow* window = new CountingWindow(BRect(0, 0, 49, 49), &requests, &destroyed, false);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	app.Display()->CloseBox(window);
	ASSERT_TRUE(eventually(app, [&] { return requests.load() == 1; }));
	EXPECT_FALSE(destroyed);
	EXPECT_TRUE(app.Display()->IsShown(window));
	// The application's end quits it without asking.
}


TEST(WindowTest, ClicksGoToTheViewUnderThePointerWhichKeepsTheMouseUntilRelease)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "clicks", B_TITLED_WINDOW, 0);
	RecordingView* left = new RecordingView(BRect(0, 0, 49, 99), "left", kRed);
	RecordingView* right = new RecordingView(BRect(50, 0, 99, 99), "right", kGreen);
	// A child of the right view, so in window coordinates it covers (60, 10) to (69, 19).
	RecordingView* inner = new RecordingView(BRect(10, 10, 19, 19), "inner", kBlue);
	window->AddChild(left);
	window->AddChild(right);
	right->AddChild(inner);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	BPrivate::HeadlessDisplay* display = app.Display();
	display->Click(window, BPoint(62, 65));		// right, outside inner
	display->Click(window, BPoint(61, 12));		// inner, the deepest view there
	ASSERT_TRUE(app.WaitForIdle());
	// 62 - 50 = 12; y is unchanged because the right view starts at the top. The click inside
	// inner is not passed on to its parent, so there is a single entry.
	EXPECT_EQ(right->Downs(), (std::vector<BPoint>{BPoint(12, 65)}));
	// Both parents' offsets come off: 61 - 50 - 10 = 1 and 12 - 10 = 2.
	EXPECT_EQ(inner->Downs(), (std::vector<BPoint>{BPoint(1, 2)}));
	EXPECT_TRUE(left->Downs().empty());

	// Pressed in the left view and released over the right one: the left view gets the release.
	display->MouseDown(window, BPoint(5, 5));
	display->MouseMove(window, BPoint(80, 5));
	display->MouseUp(window, BPoint(80, 5));
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(left->Ups(), (std::vector<BPoint>{BPoint(80, 5)}));
	// While the button is held the left view also gets the move to x 80, marked as outside because
	// its last column is 49.
	EXPECT_EQ(left->Transits(), (std::vector<uint32>{B_OUTSIDE_VIEW}));
	// This is still the release of the first click; the drag's release added nothing here.
	EXPECT_EQ(right->Ups(), (std::vector<BPoint>{BPoint(12, 65)}));

	// Without a button held, moves say where the pointer came and went.
	display->MouseMove(window, BPoint(30, 50));
	display->MouseMove(window, BPoint(31, 50));
	// One move crosses the border and is reported twice: the left view hears that the pointer
	// left, the right view that it entered.
	display->MouseMove(window, BPoint(70, 50));
	ASSERT_TRUE(app.WaitForIdle());
	std::vector<uint32> leftTransits = left->Transits();
	// One transit from the drag and three from these moves. The assertion also guards the indexing
	// below.
	ASSERT_EQ(leftTransits.size(), 4u);
	EXPECT_EQ(leftTransits[1], (uint32)B_ENTERED_VIEW);
	EXPECT_EQ(leftTransits[2], (uint32)B_INSIDE_VIEW);
	EXPECT_EQ(leftTransits[3], (uint32)B_EXITED_VIEW);
	EXPECT_EQ(right->Transits().back(), (uint32)B_ENTERED_VIEW);

	window->Lock();
	EXPECT_EQ(window->FindView(BPoint(61, 12)), inner);
	// Column 49 is the last one of the left view; the right view begins at 50.
	EXPECT_EQ(window->FindView(BPoint(49, 12)), left);
	inner->Hide();
	// A hidden view is passed over, so its parent is found at the same point. Column 100 is
	// outside the window and finds nothing.
	EXPECT_EQ(window->FindView(BPoint(61, 12)), right);
	EXPECT_EQ(window->FindView(BPoint(100, 12)), nullptr);
	window->Quit();
}


// A window that records the messages it is sent.
class MessageWindow : public BWindow {
public:
	MessageWindow(BRect frame, const char* title, window_type type = B_TITLED_WINDOW)
		: BWindow(frame, title, type, 0) {}

	void MessageReceived(BMessage* message) override
	{
		// Other messages must go on to BWindow, which handles the window's own.
		if (message->what == 'tick')
			ticks++;
		else
			BWindow::MessageReceived(message);
	}

	// Counted on the window's thread and read by the test's, hence atomic.
	std::atomic<int32> ticks{0};
};


TEST(WindowTest, EnterGoesToTheEnabledDefaultButtonBeforeTheFocusView)
{
	TestApp app;
	MessageWindow* window = new MessageWindow(BRect(0, 0, 199, 99), "default");
	RecordingView* field = new RecordingView(BRect(0, 0, 99, 99), "field", kRed);
	// The button has no explicit target, so its message goes to the window it is attached to and
	// is counted there.
	BButton* button = new BButton(BRect(110, 60, 180, 80), "ok", "OK", new BMessage('tick'));
	window->AddChild(field);
	window->AddChild(button);
	field->MakeFocus();
	window->SetDefaultButton(button);
	EXPECT_EQ(window->DefaultButton(), button);
	EXPECT_TRUE(button->IsDefault());
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	app.Display()->TypeKey(window, "\n");
	app.Display()->TypeKey(window, "x");
	// The click message is posted by the button and handled later than the key itself, so the test
	// waits for the count.
	ASSERT_TRUE(eventually(app, [&] { return window->ticks.load() == 1; }));
	// The Enter key is missing here: the button used it up and the focus view never saw it.
	EXPECT_EQ(field->Keys(), (std::vector<std::string>{"x"}));

	// A disabled default button lets the focus view have the key.
	window->Lock();
	button->SetEnabled(false);
	window->Unlock();
	app.Display()->TypeKey(window, "\n");
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(window->ticks, 1);
	EXPECT_EQ(field->Keys(), (std::vector<std::string>{"x", "\n"}));

	// A default button that leaves the window is forgotten.
	window->Lock();
	window->RemoveChild(button);
	EXPECT_EQ(window->DefaultButton(), nullptr);
	// RemoveChild gives the button back to the caller, who must delete it; the window's quitting
	// would no longer do so.
	delete button;
	window->Quit();
}


TEST(WindowTest, ModalWindowBlocksTheOthersAndStaysInFront)
{
	TestApp app;
	BWindow* main = new BWindow(BRect(0, 0, 99, 99), "main", B_TITLED_WINDOW, 0);
	RecordingView* mainView = new RecordingView(BRect(0, 0, 99, 99), "v", kRed);
	main->AddChild(mainView);
	mainView->MakeFocus();
	main->Show();

	std::atomic<int32> requests{0};
	std::atomic<bool> destroyed{false};
	BWindow* modal = new CountingWindow(BRect(200, 200, 299, 249), &requests, &destroyed, true,
		B_MODAL_WINDOW);
	RecordingView* modalView = new RecordingView(BRect(0, 0, 99, 49), "m", kGreen);
	modal->AddChild(modalView);
	modalView->MakeFocus();
	EXPECT_TRUE(modal->IsModal());
	modal->Show();
	ASSERT_TRUE(app.WaitForIdle());

	BPrivate::HeadlessDisplay* display = app.Display();
	// The four inputs are sent without waiting in between, so the order "a", "b" below also shows
	// that a redirected key keeps its place among the others.
	display->TypeKey(main, "a");
	display->Click(main, BPoint(10, 10));
	// Ignored while the modal window is up. If it got through, main would close and the later uses
	// of the pointer would be invalid.
	display->CloseBox(main);
	display->TypeKey(modal, "b");
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_TRUE(mainView->Keys().empty());
	EXPECT_TRUE(mainView->Downs().empty());
	// The keyboard is the modal window's, whichever window the key reached.
	EXPECT_EQ(modalView->Keys(), (std::vector<std::string>{"a", "b"}));
	// Unlike the key, the blocked click is dropped and not redirected.
	EXPECT_TRUE(modalView->Downs().empty());
	ASSERT_FALSE(display->Windows().empty());
	// Windows() lists the frontmost window first.
	EXPECT_EQ(display->Windows().front(), modal);

	// Raising the other window leaves the modal one in front.
	main->Lock();
	main->Activate();
	main->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(display->Windows().front(), modal);

	// A modal window has no close box; once it has gone the other window takes input again.
	display->CloseBox(modal);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(requests, 0);
	// Posting the request directly does reach QuitRequested, which agrees here, so the window goes
	// and its block on the others ends.
	modal->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(eventually(app, [&] { return destroyed.load(); }));
	display->TypeKey(main, "c");
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(mainView->Keys(), (std::vector<std::string>{"c"}));
	EXPECT_TRUE(main->Lock());
	main->Quit();
}


TEST(WindowTest, PulsesReachOnlyViewsThatAskForThem)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 49, 49), "pulse", B_TITLED_WINDOW, 0);
	RecordingView* pulsed = new RecordingView(BRect(0, 0, 9, 9), "p", kRed,
		B_WILL_DRAW | B_PULSE_NEEDED);
	RecordingView* quiet = new RecordingView(BRect(10, 0, 19, 9), "q", kRed);
	window->AddChild(pulsed);
	window->AddChild(quiet);
	// The rate is in microseconds, so pulses are 2 ms apart and three of them fit easily into the
	// five seconds allowed below.
	window->SetPulseRate(2000);
	EXPECT_EQ(window->PulseRate(), 2000);
	window->Show();
	ASSERT_TRUE(eventually(app, [&] { return pulsed->pulses.load() >= 3; }));
	EXPECT_EQ(quiet->pulses, 0);

	// Rate 0 stops them.
	window->Lock();
	window->SetPulseRate(0);
	window->Unlock();
	// Lets a pulse that was already under way finish before the count is taken; otherwise it could
	// arrive after the reading and fail the comparison.
	ASSERT_TRUE(app.WaitForIdle());
	int32 stopped = pulsed->pulses;
	ASSERT_TRUE(app.WaitForIdle());
	window->Lock();
	// An unknown message gives the window's loop another turn, in which a leftover pulse would
	// show up.
	window->PostMessage('none');
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(pulsed->pulses, stopped);
	window->Lock();
	window->Quit();
}


// A view that, inside one message, shows three frames.
class AnimationView : public BView {
public:
	AnimationView() : BView(BRect(0, 0, 19, 19), "anim", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'anim') {
			BView::MessageReceived(message);
			return;
		}
		const rgb_color colours[] = {kRed, kGreen, kBlue};
		for (rgb_color colour : colours) {
			SetHighColor(colour);
			FillRect(Bounds());
			// Publishes the picture in the middle of the message. Without it the three fills would
			// overwrite each other and only the last colour could be seen.
			Sync();
		}
	}
};


TEST(WindowTest, SyncPublishesEachFrameOfOneMessage)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 19, 19), "sync", B_TITLED_WINDOW, 0);
	AnimationView* view = new AnimationView;
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();
	// Showing the window has already published, so later counts are compared with this number and
	// not with 0.
	int32 before = display->PublishCount(window);
	EXPECT_GE(before, 1);

	std::mutex lock;
	std::vector<uint32> seen;
	// The hook looks at each picture as it is published, since a copy taken after the message
	// would hold just the blue one. It locks because it need not run on the test's thread.
	display->SetPublishHook([&](BWindow* published) {
		if (published != window)
			return;
		std::vector<uint32> pixels;
		int32 width, height;
		if (display->CopyFrame(published, &pixels, &width, &height)) {
			std::lock_guard<std::mutex> locker(lock);
			// Rows follow one another in the buffer, so pixel (5, 5) is at 5 * 20 + 5 = 105. The
			// mask drops the alpha byte.
			seen.push_back(pixels[5 * width + 5] & 0xffffff);
		}
	});
	window->PostMessage('anim', view);
	ASSERT_TRUE(app.WaitForIdle());
	// The hook refers to locals of this test, so it is removed before they go out of scope.
	display->SetPublishHook(nullptr);

	// Each Sync published; nothing was left to publish at the end of the message.
	EXPECT_EQ(display->PublishCount(window), before + 3);
	std::lock_guard<std::mutex> locker(lock);
	EXPECT_EQ(seen, (std::vector<uint32>{0xff0000, 0x00ff00, 0x0000ff}));
}


TEST(WindowTest, IdleWindowPublishesNothing)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 49, 49), "idle", B_TITLED_WINDOW, 0);
	// The view asks for pulses but does nothing except count them, so the window is busy without
	// drawing.
	RecordingView* view = new RecordingView(BRect(0, 0, 49, 49), "v", kRed,
		B_WILL_DRAW | B_PULSE_NEEDED);
	window->AddChild(view);
	window->SetPulseRate(1000);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();
	int32 published = display->PublishCount(window);
	int32 draws = view->draws;

	// Pulses and messages that draw nothing publish nothing.
	ASSERT_TRUE(eventually(app, [&] { return view->pulses.load() >= 3; }));
	window->PostMessage('none');
	app.Display()->MouseMove(window, BPoint(3, 3));
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(display->PublishCount(window), published);
	EXPECT_EQ(view->draws, draws);

	// An invalidation from another thread redraws and publishes once.
	window->Lock();
	view->Invalidate();
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	// One Draw, and with it one publish: the two counts rise together.
	EXPECT_EQ(view->draws, draws + 1);
	EXPECT_EQ(display->PublishCount(window), published + 1);
	window->Lock();
	window->Quit();
}


// Draws whole frames of one colour, alternating, as fast as it is asked.
class FlipView : public BView {
public:
	FlipView() : BView(BRect(0, 0, 63, 63), "flip", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'flip') {
			BView::MessageReceived(message);
			return;
		}
		// Twenty frames a message, and ten messages are posted, which gives the 200 publishes the
		// test waits for. Twenty is even, so every message starts with red and ends with green.
		for (int32 i = 0; i < 20; i++) {
			fOn = !fOn;
			SetHighColor(fOn ? kRed : kGreen);
			// Filling row by row takes 64 steps a frame, which leaves a reader plenty of chances
			// to catch a half-drawn picture if drawing were visible before Sync.
			for (int32 row = 0; row < 64; row++)
				FillRect(BRect(0, row, 63, row));
			Sync();
		}
	}

private:
	// Kept between messages, so the colours go on alternating from one message to the next.
	bool fOn = false;
};


TEST(WindowTest, NoFrameIsReadHalfDrawn)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 63, 63), "flip", B_TITLED_WINDOW, 0);
	FlipView* view = new FlipView;
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	// PostMessage does not wait for the drawing, so the loop below reads frames while the window's
	// thread paints them.
	for (int32 i = 0; i < 10; i++)
		window->PostMessage('flip', view);

	BPrivate::HeadlessDisplay* display = app.Display();
	int32 checked = 0;
	// Ends after 200 publishes; the limit on copies keeps a window that stopped publishing from
	// hanging the test.
	while (display->PublishCount(window) < 200 && checked < 100000) {
		std::vector<uint32> pixels;
		int32 width, height;
		ASSERT_TRUE(display->CopyFrame(window, &pixels, &width, &height));
		ASSERT_EQ(width * height, (int32)pixels.size());
		// Every finished frame has a single colour, so one pixel that differs from the first means
		// that parts of two frames were copied.
		for (uint32 p : pixels)
			ASSERT_EQ(p, pixels[0]) << "a frame mixed two pictures";
		checked++;
	}
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_GE(display->PublishCount(window), 200);
	window->Lock();
	window->Quit();
}


TEST(WindowTest, HideShowAndQuitFromAnotherThread)
{
	TestApp app;
	std::atomic<int32> requests{0};
	std::atomic<bool> destroyed{false};
	BWindow* window = new CountingWindow(BRect(10, 10, 59, 59), &requests, &destroyed);
	// A new window starts hidden and appears with its first Show.
	EXPECT_TRUE(window->IsHidden());
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();
	EXPECT_TRUE(display->IsShown(window));

	window->Lock();
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_FALSE(display->IsShown(window));
	EXPECT_TRUE(display->Windows().empty());

	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_TRUE(display->IsShown(window));

	// The window manager moved it.
	display->MoveByUser(window, BRect(100, 120, 149, 169));
	ASSERT_TRUE(app.WaitForIdle());
	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(100, 120, 149, 169));
	window->Quit();	// no QuitRequested: the window goes at once
	// Checked without a wait: Quit called from another thread returns after the window has been
	// destroyed.
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(requests, 0);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_TRUE(display->Windows().empty());
	EXPECT_EQ(app.App()->CountWindows(), 0);
}


TEST(WindowTest, TheApplicationsEndQuitsTheWindowsThatRemain)
{
	// Declared outside the inner block, so they still exist when the application's end destroys
	// the windows and when they are checked afterwards.
	std::atomic<int32> requests{0};
	std::atomic<bool> shownDestroyed{false};
	std::atomic<bool> hiddenDestroyed{false};
	{
		TestApp app;
		BWindow* shown = new CountingWindow(BRect(0, 0, 9, 9), &requests, &shownDestroyed,
			false);
		shown->Show();
		// Never shown and its pointer not kept, yet the application counts it and destroys it at
		// the end like the shown one.
		new CountingWindow(BRect(0, 0, 9, 9), &requests, &hiddenDestroyed, false);
		ASSERT_TRUE(app.WaitForIdle());
		EXPECT_EQ(app.App()->CountWindows(), 2);
	}
	EXPECT_TRUE(shownDestroyed);
	EXPECT_TRUE(hiddenDestroyed);
	// Both windows would have refused, so being asked could not have closed them; they were quit
	// directly.
	EXPECT_EQ(requests, 0);
}


TEST(WindowTest, KeysToAWindowWithoutFocusAndOddInputAreHarmless)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 29, 29), "odd", B_TITLED_WINDOW, 0);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();
	// No view has the focus, so the key has no receiver. The empty key and the click outside the
	// window test the other extremes.
	display->TypeKey(window, "q");
	display->TypeKey(window, "");
	display->Click(window, BPoint(-5, 1000));
	BMessage noFields(B_KEY_DOWN);
	// Posted straight to the window, because the display would have filled in the fields that are
	// left out here.
	window->PostMessage(&noFields);
	BMessage mouseNoWhere(B_MOUSE_DOWN);
	window->PostMessage(&mouseNoWhere);
	ASSERT_TRUE(app.WaitForIdle());
	// The window still being shown after the wait means that its thread got through all of the
	// input.
	EXPECT_TRUE(display->IsShown(window));
	window->Lock();
	window->Quit();
}


TEST(WindowTest, ShortcutsGoToTheKeyMenuBarAndPlainKeysToTheFocusView)
{
	TestApp app;
	MessageWindow* window = new MessageWindow(BRect(0, 0, 199, 99), "menus");
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 199, 16), "bar");
	BMenu* menu = new BMenu("Game");
	menu->AddItem(new BMenuItem("Tick", new BMessage('tick'), 'T'));
	bar->AddItem(menu);
	RecordingView* field = new RecordingView(BRect(0, 40, 99, 99), "field", kRed);
	window->AddChild(bar);
	window->AddChild(field);
	field->MakeFocus();
	EXPECT_EQ(window->KeyMenuBar(), bar);	// the first bar attached
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	BPrivate::HeadlessDisplay* display = app.Display();
	// The item was made with 'T', and the lower case letter finds it; the additional control
	// modifier does not prevent the match.
	display->TypeKey(window, "t", B_COMMAND_KEY | B_CONTROL_KEY);
	display->TypeKey(window, "T", B_COMMAND_KEY | B_SHIFT_KEY);	// upper case finds it too
	display->TypeKey(window, "t");
	display->TypeKey(window, "q", B_COMMAND_KEY);	// no such shortcut: the focus view has it
	ASSERT_TRUE(eventually(app, [&] { return window->ticks.load() == 2; }));
	// The plain "t" is no shortcut without the command key, and the two shortcuts that matched
	// were not passed on to the field.
	EXPECT_EQ(field->Keys(), (std::vector<std::string>{"t", "q"}));

	// F10 opens the bar for the keyboard; while it is open the focus view gets no keys.
	display->TypeKey(window, "\x10", 0, B_F10_KEY);
	ASSERT_TRUE(app.WaitForIdle());
	window->Lock();
	EXPECT_TRUE(bar->IsTracking());
	window->Unlock();
	display->TypeKey(window, "x");
	// This key closes the bar again, and like the "x" before it never reaches the field.
	display->TypeKey(window, "\x1b");
	ASSERT_TRUE(app.WaitForIdle());
	window->Lock();
	EXPECT_FALSE(bar->IsTracking());
	window->Unlock();
	EXPECT_EQ(field->Keys(), (std::vector<std::string>{"t", "q"}));

	window->Lock();
	// The bar stays attached, but without a key menu bar the window looks for no shortcut there,
	// so command and "t" go to the focus view and the count stays at 2.
	window->SetKeyMenuBar(nullptr);
	window->Unlock();
	display->TypeKey(window, "t", B_COMMAND_KEY);
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(window->ticks, 2);
	EXPECT_EQ(field->Keys(), (std::vector<std::string>{"t", "q", "t"}));
	window->Lock();
	window->Quit();
}


// Records what reaches it as the window's event grabber.
class GrabberView : public RecordingView {
public:
	GrabberView() : RecordingView(BRect(10, 10, 19, 19), "grabber", kBlue) {}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		int32 repeat = 0;
		// Relies on running inside the dispatch of a key message: the current message is used
		// without a null check. A key without the field counts as 0.
		Window()->CurrentMessage()->FindInt32("be:key_repeat", &repeat);
		repeats.push_back(repeat);
		// The base class records the bytes, so Keys() works for the grabber too.
		RecordingView::KeyDown(bytes, numBytes);
	}

	std::vector<int32> repeats;	// the window's thread only, read with the window locked
};


TEST(WindowTest, EventGrabberGetsEveryKeyAndClickInItsOwnCoordinates)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "grab", B_TITLED_WINDOW, 0);
	RecordingView* field = new RecordingView(BRect(50, 50, 99, 99), "field", kRed);
	GrabberView* grabber = new GrabberView;
	window->AddChild(field);
	window->AddChild(grabber);
	field->MakeFocus();
	// The field keeps the focus, which shows that the grabber comes before the focus view for keys
	// and before the view under the pointer for clicks.
	window->SetEventGrabber(grabber);
	EXPECT_EQ(window->EventGrabber(), grabber);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	BPrivate::HeadlessDisplay* display = app.Display();
	display->KeyDown(window, "a");
	// The last argument marks the key as a repeat. The first press counts as 0 and the two repeats
	// as 1 and 2.
	display->KeyDown(window, "a", 0, 0, true);
	display->KeyDown(window, "a", 0, 0, true);
	display->Click(window, BPoint(60, 70));	// over the field, far outside the grabber
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(grabber->Keys(), (std::vector<std::string>{"a", "a", "a"}));
	// The click lies outside the grabber but is still converted to its coordinates: 60 - 10 = 50
	// and 70 - 10 = 60.
	EXPECT_EQ(grabber->Downs(), (std::vector<BPoint>{BPoint(50, 60)}));
	EXPECT_TRUE(field->Keys().empty());
	EXPECT_TRUE(field->Downs().empty());
	window->Lock();
	EXPECT_EQ(grabber->repeats, (std::vector<int32>{0, 1, 2}));

	// A grabber that leaves the window lets go.
	window->RemoveChild(grabber);
	EXPECT_EQ(window->EventGrabber(), nullptr);
	delete grabber;
	window->Unlock();
	display->Click(window, BPoint(60, 70));
	ASSERT_TRUE(app.WaitForIdle());
	// The click now goes to the view under the pointer again: 60 - 50 = 10 and 70 - 50 = 20.
	EXPECT_EQ(field->Downs(), (std::vector<BPoint>{BPoint(10, 20)}));
	window->Lock();
	window->Quit();
}


TEST(WindowTest, ResizingTheWindowResizesItsFrameAndTheViewsThatFollow)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 323, 420), "resize", B_TITLED_WINDOW,
		B_NOT_RESIZABLE);
	// Follows all four sides, so it grows with the window, while the box below holds to the left
	// and top and keeps its frame.
	BView* bg = new BView(window->Bounds(), "bg", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	bg->SetViewColor(216, 216, 216);
	BView* box = new BView(BRect(12, 28, 203, 409), "box", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
	window->AddChild(bg);
	bg->AddChild(box);
	// B_NOT_RESIZABLE does not prevent a resize by the program. The bottom edge goes from 420 to
	// 423, which makes 424 rows.
	window->ResizeBy(0, 3);	// as the main window does for a taller menu bar
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 323, 423));
	EXPECT_EQ(bg->Frame(), BRect(0, 0, 323, 423));
	EXPECT_EQ(box->Frame(), BRect(12, 28, 203, 409));
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	std::vector<uint32> pixels;
	int32 width = 0, height = 0;
	ASSERT_TRUE(app.Display()->CopyFrame(window, &pixels, &width, &height));
	EXPECT_EQ(width, 324);
	EXPECT_EQ(height, 424);
	// The last pixel, (323, 423), lies in the strip the resize added and outside the box, so it
	// shows that the background grew too. 216 is 0xd8.
	EXPECT_EQ(pixels.back() & 0xffffff, 0xd8d8d8u);
	window->Lock();
	window->Quit();
}


// A publish copies only what was drawn since the last one; the frame must still be whole: what
// was drawn before stays, and every part drawn between two publishes arrives.
TEST(WindowTest, EachFrameHoldsEverythingDrawnSoFar)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 59, 29), "parts", B_TITLED_WINDOW, 0);
	RecordingView* left = new RecordingView(BRect(0, 0, 19, 29), "left", kRed);
	RecordingView* middle = new RecordingView(BRect(20, 0, 39, 29), "middle", kGreen);
	RecordingView* right = new RecordingView(BRect(40, 0, 59, 29), "right", kBlue);
	window->AddChild(left);
	window->AddChild(middle);
	window->AddChild(right);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();

	// Paints directly and not through Draw, so the view's own colour stays as it was and returns
	// with the next full redraw.
	auto paint = [](BView* view, rgb_color color) {
		view->SetHighColor(color);
		view->FillRect(view->Bounds());
	};
	// Samples each view in the one channel its colour uses; the fourth value is the bottom right
	// corner of the window, the last pixel a partial copy could miss.
	auto columns = [&]() {
		return std::vector<uint32>{display->PixelAt(window, 10, 15).red,
			display->PixelAt(window, 30, 15).green, display->PixelAt(window, 50, 15).blue,
			display->PixelAt(window, 59, 29).blue};
	};
	ASSERT_EQ(columns(), (std::vector<uint32>{255, 255, 255, 255}));

	// The lock lets this thread draw and keeps the window's thread from redrawing in between.
	window->Lock();
	paint(middle, {0, 100, 0, 255});
	middle->Sync();
	EXPECT_EQ(columns(), (std::vector<uint32>{255, 100, 255, 255}));

	// Two views apart, one publish: both arrive, the one between keeps its last colour.
	paint(left, {50, 0, 0, 255});
	paint(right, {0, 0, 70, 255});
	// Sync on one view publishes the whole window's drawing, so the left view's 50 arrives
	// together with the right view's 70, while the middle stays at 100.
	right->Sync();
	EXPECT_EQ(columns(), (std::vector<uint32>{50, 100, 70, 70}));

	// Another size and back again before anything is published: the frame is drawn anew.
	window->ResizeTo(29, 29);
	window->ResizeTo(59, 29);
	// Unlocked before the wait, because the window's thread needs the lock to redraw.
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_EQ(columns(), (std::vector<uint32>{255, 255, 255, 255}));
	window->Lock();
	window->Quit();
}
