// BTextView: a field that shows its text in its font, colour and alignment, vertically centred on
// one line of its text rectangle. Plain insertion and backspace are all the editing it does itself.
#include <TextView.h>

#include "ControlColors.h"

#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BPrivate;

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BTextView(frame, name, textRect, nullptr, nullptr, resizingMode, flags)
{
}


// Without an initial font be_plain_font is copied, so it must exist by then; without a colour the
// text gets kTextColor.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fTextRect(textRect),
	fFont(initialFont != nullptr ? *initialFont : *be_plain_font),
	fColor(initialColor != nullptr ? *initialColor : kTextColor),
	fAlign(B_ALIGN_LEFT),
	fEditable(true),
	fSelectable(true)
{
	// Draw measures with fFont while DrawString uses the view's font, so the two must be kept
	// equal or the text and caret would be misplaced.
	BView::SetFont(&fFont);
}


BTextView::~BTextView()
{
}


void
BTextView::AttachedToWindow()
{
	BView::SetFont(&fFont);
	BView::AttachedToWindow();
}


void
BTextView::Draw(BRect)
{
	BRect rect = fTextRect;
	// An invalid text rectangle stands for the whole view.
	if (!rect.IsValid())
		rect = Bounds();

	font_height fh;
	fFont.GetHeight(&fh);
	float ascent = std::ceil(fh.ascent);
	float lineHeight = ascent + std::ceil(fh.descent);
	// The line is centred, with the + 1 turning Height() into pixel rows. A top of 2, a Height()
	// of 19, an ascent of 11 and a descent of 3 give 2 + floor((20 - 14) / 2) + 11 = 16.
	float baseline = rect.top + std::floor((rect.Height() + 1 - lineHeight) / 2) + ascent;
	float width = fFont.StringWidth(fText.c_str());
	float x = rect.left;
	switch (fAlign) {
		case B_ALIGN_LEFT:
			break;
		case B_ALIGN_CENTER:
			x = std::floor(rect.left + (rect.Width() + 1 - width) / 2 + 0.5f);
			break;
		case B_ALIGN_RIGHT:
			// Text 40 wide against a right edge of 99 starts at 60 and fills columns 60 to 99.
			x = std::floor(rect.right + 1 - width + 0.5f);
			break;
	}

	if (!fText.empty()) {
		SetHighColor(fColor);
		SetLowColor(ViewColor());
		DrawString(fText.c_str(), BPoint(x, baseline));
	}

	if (!IsFocus())
		return;
	// The focused field: framed in navigation blue, with a caret when it takes typing.
	SetHighColor(kFocusColor);
	StrokeRect(Bounds());
	// The caret stands after the end of the text, where Insert appends. Text too long for the view
	// leaves it at the right edge.
	if (fEditable) {
		// Inside the focus frame, whatever the alignment.
		float caret = std::clamp(x + std::ceil(width) + (fText.empty() ? 0 : 1), Bounds().left + 2,
			Bounds().right - 2);
		SetHighColor(fColor);
		StrokeLine(BPoint(caret, baseline - ascent + 1), BPoint(caret, baseline + std::ceil(fh.descent) - 1));
	}
}


void
BTextView::MouseDown(BPoint where)
{
	if (fEditable || fSelectable)
		MakeFocus(true);
}


void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	// Keys the field does not handle go to the base class.
	if (!fEditable || bytes == nullptr || numBytes <= 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	uint8 first = (uint8)bytes[0];
	if (first == B_BACKSPACE) {
		if (!fText.empty()) {
			// Back over one whole UTF-8 character.
			size_t end = fText.size() - 1;
			// UTF-8 continuation bytes have the form 10xxxxxx. For "é", bytes 0xc3 0xa9, `end`
			// starts on 0xa9 and steps back to 0xc3, so both go together.
			while (end > 0 && ((uint8)fText[end] & 0xc0) == 0x80)
				end--;
			Delete((int32)end, (int32)fText.size());
		}
		return;
	}
	// `first` is unsigned, so the lead bytes of multibyte characters pass this test, while control
	// codes such as the arrows do not. The bytes are copied because they need not end in a zero.
	if (first >= 0x20 && first != B_DELETE) {
		std::string text(bytes, (size_t)numBytes);
		Insert(text.c_str());
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


void
BTextView::MakeFocus(bool focus)
{
	// Also called on the view that loses the focus, after the window has moved it on.
	BView::MakeFocus(focus);
	// The base class has updated the window's focus by now, so the next Draw sees the right
	// IsFocus().
	Invalidate();
}


void
BTextView::Pulse()
{
	BView::Pulse();
}


void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != nullptr ? (int32)std::char_traits<char>::length(text) : 0, runs);
}


// The text runs are ignored: the whole field has one font and colour. Null or a length of zero or
// less empties it.
void
BTextView::SetText(const char* text, int32 length, const text_run_array*)
{
	std::string newText;
	if (text != nullptr && length > 0) {
		// Never read past the end of a shorter string than `length` claims.
		newText.assign(text, strnlen(text, (size_t)length));
	}
	if (newText == fText)
		return;
	fText = newText;
	Invalidate();
}


const char*
BTextView::Text() const
{
	return fText.c_str();
}


int32
BTextView::TextLength() const
{
	return (int32)fText.size();
}


// There is no insertion point: text goes at the end.
void
BTextView::Insert(const char* text, const text_run_array*)
{
	if (text == nullptr || text[0] == '\0')
		return;
	fText += text;
	Invalidate();
}


void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	int32 length = (int32)fText.size();
	// Offsets count bytes and are forced into the text. With 5 bytes, Delete(3, 99) removes the
	// last two, while Delete(4, 2) has its end raised to 4 and removes nothing.
	startOffset = std::clamp(startOffset, (int32)0, length);
	endOffset = std::clamp(endOffset, startOffset, length);
	if (startOffset == endOffset)
		return;
	fText.erase((size_t)startOffset, (size_t)(endOffset - startOffset));
	Invalidate();
}


// A null font or colour leaves that part unchanged; `mode` goes on to BFont::SetTo.
void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	if (font != nullptr)
		fFont.SetTo(*font, mode);
	if (color != nullptr)
		fColor = *color;
	BView::SetFont(&fFont);
	Invalidate();
}


void
BTextView::GetFontAndColor(BFont* font, rgb_color* color) const
{
	if (font != nullptr)
		*font = fFont;
	if (color != nullptr)
		*color = fColor;
}


void
BTextView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


alignment
BTextView::Alignment() const
{
	return fAlign;
}


void
BTextView::SetTextRect(BRect rect)
{
	if (rect == fTextRect)
		return;
	fTextRect = rect;
	Invalidate();
}


BRect
BTextView::TextRect() const
{
	return fTextRect;
}


void
BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	Invalidate();
}


bool
BTextView::IsEditable() const
{
	return fEditable;
}


void
BTextView::MakeSelectable(bool selectable)
{
	// Nothing drawn depends on this, so no redraw is needed; MouseDown reads it.
	fSelectable = selectable;
}


bool
BTextView::IsSelectable() const
{
	return fSelectable;
}
