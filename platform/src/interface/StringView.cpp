// BStringView: one line of static text, left, centred or right in the view.
#include <StringView.h>

#include "ControlColors.h"

#include <cmath>

using namespace BPrivate;

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != nullptr ? text : ""),
	fAlign(B_ALIGN_LEFT)
{
}


BStringView::~BStringView()
{
}


void
BStringView::AttachedToWindow()
{
	// Static text sits on its parent's background.
	if (Parent() != nullptr) {
		// The colour is copied once, on attachment; a later change of the parent's colour does not
		// reach this view. Without a parent the view keeps its own colours.
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	BView::AttachedToWindow();
}


void
BStringView::Draw(BRect)
{
	if (fText.empty())
		return;
	BRect bounds = Bounds();
	float width = StringWidth(fText.c_str());
	float x = bounds.left;
	switch (fAlign) {
		case B_ALIGN_LEFT:
			break;
		case B_ALIGN_CENTER:
			// Adding 0.5 before floor rounds to the nearest pixel. In a view 100 pixels wide
			// (Width() is 99), text 40 wide starts at 30.
			x = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2 + 0.5f);
			break;
		case B_ALIGN_RIGHT:
			x = std::floor(bounds.right + 1 - width + 0.5f);
			break;
	}
	// The baseline lies the font's ascent below the top.
	font_height fh;
	GetFontHeight(&fh);
	SetLowColor(ViewColor());
	DrawString(fText.c_str(), BPoint(x, bounds.top + std::ceil(fh.ascent)));
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	font_height fh;
	font.GetHeight(&fh);
	// A view's Width() is one less than its pixel columns: text 40.3 wide needs 41 columns, so the
	// answer is 40.
	if (width != nullptr)
		*width = std::ceil(font.StringWidth(fText.c_str())) - 1;
	if (height != nullptr)
		*height = std::ceil(fh.ascent) + std::ceil(fh.descent) + std::ceil(fh.leading) - 1;
}


void
BStringView::SetText(const char* text)
{
	// Null counts as empty text, and setting the same text again causes no redraw.
	std::string newText = text != nullptr ? text : "";
	if (newText == fText)
		return;
	fText = newText;
	Invalidate();
}


const char*
BStringView::Text() const
{
	// The pointer is into the view's own string and may go stale at the next SetText.
	return fText.c_str();
}


void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


alignment
BStringView::Alignment() const
{
	return fAlign;
}
