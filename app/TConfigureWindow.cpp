#include "TConfigureWindow.h"

#include "GameMessages.h"
#include "Icons.h"
#include "TLabelTextView.h"
#include "TWindow.h"

#include <Box.h>
#include <Button.h>
#include <Font.h>
#include <Pieces.h>
#include <TPreferences.h>

#include <algorithm>
#include <cctype>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "TConfigureWindow"

TConfigureWindow::TConfigureWindow(BRect frame, TWindow* owner, TPreferences* prefs)
	:
	// TRANSLATORS: the key window's title, as the menu item that opens it: keep the "..." as
	// given.
	BWindow(frame, B_TRANSLATE("Configure Keys..."), B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	owner(owner),
	background(nullptr),
	leftRow(nullptr),
	rightRow(nullptr),
	cwRow(nullptr),
	ccwRow(nullptr),
	fastRow(nullptr),
	dropRow(nullptr),
	prefs(prefs),
	shown{},
	reallyQuit(false)
{
	frame.OffsetTo(0, 0);
	float width = frame.right - frame.left;
	float height = frame.bottom - frame.top;

	background = new BView(frame, "", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(BGCOLOR);
	AddChild(background);

	BRect boxFrame = frame;
	boxFrame.InsetBy(10, 10);
	boxFrame.bottom -= 35;
	BBox* box = new BBox(boxFrame, "", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	// TRANSLATORS: the label in the top edge of the box around the six keys: 161 pixels, from
	// where it starts to the box's right edge.
	box->SetLabel(B_TRANSLATE("Key Configurations:"));
	BFont font;
	box->GetFont(&font);
	font.SetSize(12);
	box->SetFont(&font, B_FONT_ALL);
	box->SetLowColor(BGCOLOR);
	box->SetViewColor(BGCOLOR);
	background->AddChild(box);

	BRect row(0, 0, 130, 23);
	row.OffsetTo(15, 25);
	TLabelTextView** rows[] = {&leftRow, &rightRow, &cwRow, &ccwRow, &fastRow, &dropRow};
	const uchar* icons[] = {left_raw, right_raw, cw_raw, ccw_raw, fast_raw, drop_raw};
	for (int i = 0; i < 6; i++) {
		*rows[i] = new TLabelTextView(row, icons[i]);
		box->AddChild(*rows[i]);
		row.OffsetBy(0, 35);
	}

	BRect buttonFrame(0, 0, 60, 20);
	buttonFrame.OffsetTo(width - 75, height - 35);
	// TRANSLATORS: a button of 61 pixels; its label has 54 pixels inside the frame and bevel.
	BButton* save = new BButton(buttonFrame, "", B_TRANSLATE("Save"), new BMessage(MSG_SAVE_KEYS),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	save->GetFont(&font);
	font.SetSize(12);
	save->SetFont(&font, B_FONT_ALL);
	background->AddChild(save);
	save->MakeDefault(true);

	buttonFrame.OffsetTo(width - 150, height - 35);
	// TRANSLATORS: a button of 61 pixels; its label has 54 pixels inside the frame and bevel.
	BButton* cancel = new BButton(buttonFrame, "", B_TRANSLATE("Cancel"),
		new BMessage(B_QUIT_REQUESTED), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	cancel->GetFont(&font);
	font.SetSize(12);
	cancel->SetFont(&font, B_FONT_ALL);
	background->AddChild(cancel);

	leftRow->SetText((char)prefs->GetInt8(kPrefLeft));
	rightRow->SetText((char)prefs->GetInt8(kPrefRight));
	cwRow->SetText((char)prefs->GetInt8(kPrefCw));
	ccwRow->SetText((char)prefs->GetInt8(kPrefCcw));
	fastRow->SetText((char)prefs->GetInt8(kPrefFast));
	dropRow->SetText((char)prefs->GetInt8(kPrefDrop));
	_Keys(shown);

	reallyQuit = false;
}


TConfigureWindow::~TConfigureWindow()
{
}


TLabelTextView*
TConfigureWindow::RowAt(int32 index) const
{
	TLabelTextView* rows[] = {leftRow, rightRow, cwRow, ccwRow, fastRow, dropRow};
	return index >= 0 && index < 6 ? rows[index] : nullptr;
}


void
TConfigureWindow::_Keys(int8 keys[6]) const
{
	TLabelTextView* rows[] = {leftRow, rightRow, dropRow, fastRow, ccwRow, cwRow};
	for (int i = 0; i < 6; i++)
		keys[i] = rows[i]->Key();
}


bool
TConfigureWindow::KeyUniqueQ(char c)
{
	unsigned char u = (unsigned char)c;
	if (isalpha(u))
		u = (unsigned char)toupper(u);
	int8 key = (int8)u;

	TLabelTextView* rows[] = {leftRow, rightRow, dropRow, fastRow, cwRow, ccwRow};
	for (TLabelTextView* row : rows) {
		if (row->Key() == key)
			return false;
	}
	return true;
}


void
TConfigureWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case MSG_SAVE_KEYS:
		{
			// Keys the player left as they were are no change: another run's set, saved since,
			// stays. Changed ones go as one set, under the store's lock, so the main window's
			// reads never see half a save.
			int8 keys[6];
			_Keys(keys);
			if (!std::equal(keys, keys + 6, shown)) {
				prefs->SetKeyBindings(keys);
				std::copy(keys, keys + 6, shown);
			}
			prefs->Save();
			if (BLooper::IsValid(owner))
				owner->PostMessage(MSG_NEW_KEYS);
			PostMessage(B_QUIT_REQUESTED);
			break;
		}

		case MSG_REALLY_QUIT:
			reallyQuit = true;
			PostMessage(B_QUIT_REQUESTED);
			break;

		default:
			break;
	}
}


bool
TConfigureWindow::QuitRequested()
{
	if (reallyQuit)
		return true;
	Hide();
	return false;
}
