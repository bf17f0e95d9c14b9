/*
 * Builds a small panel from standard views, a caption above a bordered box with right-aligned
 * text, and SetValue later replaces that text with a number.
 */
#include "TStringView.h"

#include "Pieces.h"

#include <Box.h>
#include <Font.h>
#include <StringView.h>

#include <cstdio>
#include <cstring>

namespace {

const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;

void
SetFontSize(BView* view, float size)
{
	BFont font;
	view->GetFont(&font);
	font.SetSize(size);
	view->SetFont(&font, B_FONT_ALL);
}

}	// namespace


TStringView::TStringView(BRect frame, const char* name, const char* label)
	:
	BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
{
	frame.OffsetTo(B_ORIGIN);
	const float w = frame.right;
	const float h = frame.bottom;
	const float half = h / 2;

	SetViewColor(BGCOLOR);
	SetLowColor(BGCOLOR);

	// With a height of 40, the label spans 0 to 21 and the box 22 to 40, so they do not overlap.
	labelView = new BStringView(BRect(0, 0, w, h - half + 1), "", label, kFollowLeftTop,
		B_WILL_DRAW);
	SetFontSize(labelView, 12);
	AddChild(labelView);

	box = new BBox(BRect(0, half + 2, w, h), "", kFollowLeftTop,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	AddChild(box);

	BRect valueFrame = box->Bounds();
	valueFrame.OffsetTo(B_ORIGIN);
	valueFrame.InsetBy(1, 1);
	valueView = new BStringView(valueFrame, "", "", kFollowLeftTop, B_WILL_DRAW);
	SetFontSize(valueView, 12);
	valueView->SetAlignment(B_ALIGN_RIGHT);
	box->AddChild(valueView);
}


// The child views are deleted by BView's own destructor.
TStringView::~TStringView()
{
}


void
TStringView::SetValue(int value)
{
	// The longest 32-bit value, -2147483648, takes 12 bytes with its terminator.
	char number[16];
	snprintf(number, sizeof(number), "%d", value);
	const char* shown = valueView->Text();
	// Setting the text causes a redraw, so an unchanged number is left alone.
	if (shown == nullptr || strcmp(shown, number) != 0)
		valueView->SetText(number);
}
