/*
 * Builds a modal window with the splash picture and a default button, and turns a controller's
 * south or start press into the same quit request the button sends. Closing destroys the window,
 * and its destructor posts MSG_ABOUT_DISMISSED so that the application can show a hidden main
 * window again.
 */
#include "AboutWindow.h"

#include "GameMessages.h"
#include "SplashView.h"

#include <Application.h>
#include <Button.h>
#include <Message.h>
#include <Font.h>
#include <Pieces.h>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "AboutWindow"

AboutWindow::AboutWindow(BRect frame)
	:
	// TRANSLATORS: the about box's title, as the menu item that opens it: keep the "..." as
	// given.
	BWindow(frame, B_TRANSLATE("About Pelmora..."), B_MODAL_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE)
{
	// Child views are placed from the window's own corner, so the frame's screen position is
	// dropped.
	BRect bounds = frame.OffsetToCopy(0, 0);
	BView* background = new BView(bounds, "", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(BGCOLOR);
	AddChild(background);

	background->AddChild(new SplashView(BRect(0, 0, 399, 199)));

	// TRANSLATORS: the about box's button; it grows with its label.
	BButton* button = new BButton(BRect(0, 0, 0, 0), "okButton", B_TRANSLATE("OK"),
		new BMessage(B_QUIT_REQUESTED), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	button->ResizeToPreferred();
	BRect buttonBounds = button->Bounds();
	// The label sets the button's width, so the place is worked out after sizing: in bounds 399
	// wide, a button 75 wide starts at 314, leaving 10 to the right.
	button->MoveTo(bounds.Width() - buttonBounds.Width() - 10,
		bounds.Height() - buttonBounds.Height() - 10);

	BFont font;
	button->GetFont(&font);
	font.SetSize(12);
	button->SetFont(&font, B_FONT_ALL);

	background->AddChild(button);
	button->MakeDefault(true);
}


AboutWindow::~AboutWindow()
{
	if (be_app != nullptr)
		be_app->PostMessage(MSG_ABOUT_DISMISSED);
}


void
AboutWindow::MessageReceived(BMessage* message)
{
	int32 button;
	if (message->what == B_CONTROLLER_BUTTON_DOWN && message->FindInt32("button", &button) == B_OK
		&& (button == B_CONTROLLER_SOUTH || button == B_CONTROLLER_START)) {
		PostMessage(B_QUIT_REQUESTED);
		return;
	}
	BWindow::MessageReceived(message);
}
