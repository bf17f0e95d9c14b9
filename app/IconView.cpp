/*
 * Copies colour map indexes into an owned bitmap once, then paints it on each draw.
 */
#include "IconView.h"

#include "Icons.h"

#include <Bitmap.h>

IconView::IconView(BRect frame, const uchar* data)
	:
	BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW),
	bitmap(nullptr)
{
	bitmap = new BBitmap(frame.OffsetToCopy(0, 0), B_CMAP8);
	// BRect edges are inclusive: 0 to 23 is 24 pixels.
	int32 length = (frame.IntegerWidth() + 1) * (frame.IntegerHeight() + 1);
	if (length > kIconBytes)
		length = kIconBytes;
	bitmap->SetBits(data, length, 0, B_CMAP8);
}


IconView::~IconView()
{
	delete bitmap;
}


void
IconView::Draw(BRect updateRect)
{
	DrawBitmap(bitmap, BPoint(0, 0));
}
