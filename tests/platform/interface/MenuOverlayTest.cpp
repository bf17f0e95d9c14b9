// An open menu stays on top of views that draw at once, outside an update (as the well does on every
// gravity step): the frame that leaves the window shows the menu, not the view's pixels over it.
#include <HeadlessDisplay.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

namespace {

// Fills itself red at once, as a view does after a change of its own.
class BusyView : public BView {
public:
	explicit BusyView(BRect frame)
		: BView(frame, "busy", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void PaintNow()
	{
		SetHighColor(255, 0, 0);
		FillRect(Bounds());
		Sync();
	}
};

class MenuOverlayWindow : public BWindow {
public:
	MenuOverlayWindow()
		: BWindow(BRect(100, 100, 299, 299), "Overlay", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView* background = new BView(Bounds(), "bg", B_FOLLOW_ALL, B_WILL_DRAW);
		background->SetViewColor(216, 216, 216);
		AddChild(background);
		BMenuBar* bar = new BMenuBar(BRect(0, 0, 199, 16), "menubar");
		BMenu* play = new BMenu("Play");
		play->AddItem(new BMenuItem("New Game", new BMessage('begn'), 'N'));
		play->AddItem(new BMenuItem("Show High Scores...", new BMessage('high')));
		bar->AddItem(play);
		background->AddChild(bar);
		fBusy = new BusyView(BRect(0, 30, 199, 199));
		background->AddChild(fBusy);
	}

	BusyView* Busy() const { return fBusy; }

private:
	BusyView* fBusy;
};

bool
IsRed(rgb_color color)
{
	return color.red == 255 && color.green == 0 && color.blue == 0;
}

TEST(MenuOverlayTest, AnOpenMenuStaysAboveAViewThatDrawsAtOnce)
{
	TestApp app;
	MenuOverlayWindow* window = new MenuOverlayWindow;
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	BPrivate::HeadlessDisplay* display = app.Display();

	// Open "Play"; its items lie over the busy view, below the bar.
	display->Click(window, BPoint(12, 8));
	ASSERT_TRUE(app.WaitForIdle());
	const BPoint insideMenu(20, 40);
	rgb_color before = display->PixelAt(window, insideMenu.x, insideMenu.y);
	ASSERT_FALSE(IsRed(before));

	ASSERT_TRUE(window->Lock());
	window->Busy()->PaintNow();
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());

	rgb_color after = display->PixelAt(window, insideMenu.x, insideMenu.y);
	EXPECT_EQ(after, before) << "the menu was painted over";
	// Outside the menu the view's own pixels show.
	EXPECT_TRUE(IsRed(display->PixelAt(window, 190, 190)));

	// With the menu closed, the view draws over that place as usual.
	display->KeyDown(window, "\x1b");
	ASSERT_TRUE(app.WaitForIdle());
	ASSERT_TRUE(window->Lock());
	window->Busy()->PaintNow();
	window->Unlock();
	ASSERT_TRUE(app.WaitForIdle());
	EXPECT_TRUE(IsRed(display->PixelAt(window, insideMenu.x, insideMenu.y)));

	ASSERT_TRUE(window->Lock());
	window->Quit();
}

}	// namespace
