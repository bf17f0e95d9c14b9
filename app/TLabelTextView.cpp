/*
 * Sets a picture beside a bordered key field and passes key reads and writes on to that field; the
 * row keeps no copy of the key.
 */
#include "TLabelTextView.h"

#include "IconView.h"
#include "TTextView.h"

#include <Box.h>
#include <Pieces.h>

TLabelTextView::TLabelTextView(BRect frame, const uchar* iconData)
	:
	BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW),
	textView(nullptr)
{
	float w = frame.right - frame.left;
	float h = frame.bottom - frame.top;

	AddChild(new IconView(BRect(0, 0, 23, 23), iconData));

	BRect boxFrame(30, 0, w, h);
	boxFrame.InsetBy(2, 2);
	BBox* box = new BBox(boxFrame, "", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	AddChild(box);

	// The field is the box's child, so its rectangle restarts at the origin: a row 130 wide gives
	// a box from 32 to 128 and a field from 1 to 95.
	BRect field = boxFrame.OffsetToCopy(0, 0);
	field.InsetBy(1, 1);
	textView = new TTextView(field, field);
	textView->SetAlignment(B_ALIGN_CENTER);
	box->AddChild(textView);

	SetViewColor(BGCOLOR);
}


TLabelTextView::~TLabelTextView()
{
}


int8
TLabelTextView::Key()
{
	return textView->Key();
}


void
TLabelTextView::SetText(char c)
{
	textView->SetText(c);
}
