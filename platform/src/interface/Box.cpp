// BBox: an etched, plain or no border around its children, with an optional label in its top edge.
#include <Box.h>

#include "ControlColors.h"

#include <cmath>

using namespace BPrivate;

namespace {

// Where the label starts, and the gap it leaves in the line on either side.
const float kLabelInset = 10;
const float kLabelGap = 2;

}	// namespace


BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
	:
	BView(frame, name, resizingMode, flags),
	fBorder(border),
	fHasLabel(false)
{
}


BBox::~BBox()
{
}


void
BBox::AttachedToWindow()
{
	// A box is part of the panel it sits on.
	if (Parent() != nullptr) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	BView::AttachedToWindow();
}


void
BBox::Draw(BRect)
{
	BRect rect = Bounds();
	font_height fh;
	GetFontHeight(&fh);
	float labelWidth = 0;
	if (fHasLabel) {
		// The top line runs through the middle of the label's height.
		rect.top = std::floor((std::ceil(fh.ascent) + std::ceil(fh.descent)) / 2);
		labelWidth = std::ceil(StringWidth(fLabel.c_str()));
	}

	switch (fBorder) {
		case B_FANCY_BORDER:
		{
			// An etched groove: a shadow line with a lit line inside it on the top and left, and
			// the reverse on the bottom and right.
			BeginLineArray(8);
			AddLine(BPoint(rect.left, rect.top), BPoint(rect.right - 1, rect.top), kShadowEdge);
			AddLine(BPoint(rect.left, rect.top), BPoint(rect.left, rect.bottom - 1), kShadowEdge);
			AddLine(BPoint(rect.left + 1, rect.top + 1), BPoint(rect.right - 2, rect.top + 1),
				kLightEdge);
			AddLine(BPoint(rect.left + 1, rect.top + 1), BPoint(rect.left + 1, rect.bottom - 2),
				kLightEdge);
			AddLine(BPoint(rect.left, rect.bottom), BPoint(rect.right, rect.bottom), kLightEdge);
			AddLine(BPoint(rect.right, rect.top), BPoint(rect.right, rect.bottom), kLightEdge);
			AddLine(BPoint(rect.left + 1, rect.bottom - 1), BPoint(rect.right - 1, rect.bottom - 1),
				kShadowEdge);
			AddLine(BPoint(rect.right - 1, rect.top + 1), BPoint(rect.right - 1, rect.bottom - 1),
				kShadowEdge);
			EndLineArray();
			break;
		}
		case B_PLAIN_BORDER:
			SetHighColor(kShadowEdge);
			StrokeRect(rect);
			break;
		case B_NO_BORDER:
			break;
	}

	if (fHasLabel) {
		// The label interrupts the top line.
		float x = kLabelInset;
		SetHighColor(ViewColor());
		FillRect(BRect(x - kLabelGap, rect.top, x + labelWidth + kLabelGap - 1, rect.top + 1));
		SetHighColor(kTextColor);
		SetLowColor(ViewColor());
		DrawString(fLabel.c_str(), BPoint(x, std::ceil(fh.ascent)));
	}
}


void
BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}


border_style
BBox::Border() const
{
	return fBorder;
}


void
BBox::SetLabel(const char* label)
{
	bool hasLabel = label != nullptr;
	std::string text = hasLabel ? label : "";
	if (hasLabel == fHasLabel && text == fLabel)
		return;
	fHasLabel = hasLabel;
	fLabel = text;
	Invalidate();
}


const char*
BBox::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}
