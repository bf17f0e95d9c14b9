// A titled window whose view shows what the last input was, as a colour the tests can read off a
// screenshot: a key press fills it with (first key byte, low byte of the modifiers, 40 × presses,
// or 255 for an auto-repeat), a mouse click with (250, buttons × 60, clicks × 50). It starts grey
// (216, 216, 216).
//
// Closing the window ends the program. With the argument "second" a second window, "Pelmora E2E
// Second", opens beside it, and closing either window ends neither the other nor the program.
#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstring>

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
		int32 repeat = 0;
		if (BMessage* message = Window()->CurrentMessage())
			message->FindInt32("be:key_repeat", &repeat);
		fPresses++;
		_Show((uint8)bytes[0], (uint8)(modifiers & 0xff),
			repeat > 0 ? 255 : (uint8)(fPresses * 40));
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
	ColourWindow(BRect frame, const char* title, bool endsProgram)
		:
		BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE),
		fEndsProgram(endsProgram)
	{
		AddChild(new ColourView(Bounds()));
	}

	bool QuitRequested() override
	{
		if (fEndsProgram)
			be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	bool fEndsProgram;
};


class ColourApp : public BApplication {
public:
	ColourApp(bool second)
		:
		BApplication("application/x-vnd.Pelmora-e2e-colour"),
		fSecond(second)
	{
	}

	void ReadyToRun() override
	{
		(new ColourWindow(BRect(100, 100, 299, 249), "Pelmora E2E Colour",
			!fSecond))->Show();
		if (fSecond)
			(new ColourWindow(BRect(400, 100, 599, 249), "Pelmora E2E Second", false))->Show();
	}

private:
	bool fSecond;
};

}	// namespace


int
main(int argc, char** argv)
{
	ColourApp* app = new ColourApp(argc > 1 && std::strcmp(argv[1], "second") == 0);
	app->Run();
	delete app;
	return 0;
}
