// A titled window whose view shows what the last input was, as a colour the tests can read off a
// screenshot: a key press fills it with (first key byte, low byte of the modifiers, 40 × presses),
// a mouse click with (250, buttons × 60, clicks × 50). It starts grey (216, 216, 216).
#include <Application.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

namespace {

class ColourView : public BView {
public:
	ColourView(BRect frame)
		:
		BView(frame, "colour", B_FOLLOW_ALL, B_WILL_DRAW),
		fColour{216, 216, 216, 255},
		fPresses(0)
	{
		SetViewColor(fColour);
	}

	void AttachedToWindow() override
	{
		MakeFocus(true);
	}

	void Draw(BRect) override
	{
		SetHighColor(fColour);
		FillRect(Bounds());
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		int32 modifiers = 0;
		if (BMessage* message = Window()->CurrentMessage())
			message->FindInt32("modifiers", &modifiers);
		fPresses++;
		_Show((uint8)bytes[0], (uint8)(modifiers & 0xff), (uint8)(fPresses * 40));
	}

	void MouseDown(BPoint where) override
	{
		int32 buttons = 0;
		int32 clicks = 1;
		if (BMessage* message = Window()->CurrentMessage()) {
			message->FindInt32("buttons", &buttons);
			message->FindInt32("clicks", &clicks);
		}
		_Show(250, (uint8)(buttons * 60), (uint8)(clicks * 50));
	}

private:
	void _Show(uint8 red, uint8 green, uint8 blue)
	{
		fColour = rgb_color{red, green, blue, 255};
		SetViewColor(fColour);
		Invalidate();
	}

	rgb_color fColour;
	int32 fPresses;
};


class ColourWindow : public BWindow {
public:
	ColourWindow()
		:
		BWindow(BRect(100, 100, 299, 249), "Pelmora E2E Colour", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_QUIT_ON_WINDOW_CLOSE)
	{
		AddChild(new ColourView(Bounds()));
	}
};


class ColourApp : public BApplication {
public:
	ColourApp()
		:
		BApplication("application/x-vnd.Pelmora-e2e-colour")
	{
	}

	void ReadyToRun() override
	{
		(new ColourWindow())->Show();
	}
};

}	// namespace


int
main()
{
	ColourApp* app = new ColourApp();
	app->Run();
	delete app;
	return 0;
}
