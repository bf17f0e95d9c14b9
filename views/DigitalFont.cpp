/*
 * Draws a string as pen strokes between eleven anchor points per character cell and lets the
 * keyboard edit it. Key presses and SetText change the shared text buffer and then repaint through
 * Draw, which looks up a stroke list for each character and moves the anchors one cell to the
 * right. drawView is either the view itself or a child of an off-screen bitmap, so the same
 * drawing code serves both modes. Setting the character colour or calling ShowCursor only stores
 * state, which a later Draw picks up.
 */
#include "DigitalFont.h"

#include "Pieces.h"

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include <cstring>

namespace {

// Each glyph is a run of anchor pairs, one segment a pair; 'a' stands for anchor 10.
const char* kDash = "34 45";
// The index is c - '0'. For 7, "02 24 47" runs along the top, slants to the centre and drops to
// the bottom middle.
const char* kDigits[10] = {
	"02 03 36 68 85 52",		// 0
	"14 47",					// 1
	"02 25 53 36 68",			// 2
	"02 25 53 58 86",			// 3
	"03 35 25 58",				// 4
	"02 03 35 58 86",			// 5
	"02 03 36 68 85 53",		// 6
	"02 24 47",					// 7
	"02 25 58 86 63 30 35",		// 8
	"02 25 58 30 35"			// 9
};
// Must stay in order from A to Z, as the index is c - 'A'. D rounds its right side through anchors
// 9 and 10.
const char* kLetters[26] = {
	"63 30 02 25 58 35",		// A
	"02 25 58 86 63 30 35",		// B
	"02 30 63 68",				// C
	"63 30 01 19 95 5a a7 76",	// D
	"02 30 63 68 35",			// E
	"02 30 63 35",				// F
	"02 03 36 68 85 54",		// G
	"03 36 25 58 35",			// H
	"01 12 14 47 67 78",		// I
	"25 58 86",					// J
	"03 36 32 38",				// K
	"03 36 68",					// L
	"03 36 04 24 25 58",		// M
	"03 36 04 48 58 25",		// N
	"03 36 02 25 58 68",		// O
	"63 30 02 25 53",			// P
	"03 36 68 85 52 02 48",		// Q
	"03 36 02 25 53 38",		// R
	"02 03 35 58 86",			// S
	"02 14 47",					// T
	"03 36 68 85 52",			// U
	"03 37 75 52",				// V
	"03 36 64 48 85 52",		// W
	"04 42 46 48",				// X
	"04 42 47",					// Y
	"02 24 46 68"				// Z
};

// Gives null for everything else, space and lower-case letters included; callers take that as a
// cell without strokes.
const char*
GlyphFor(unsigned char c)
{
	if (c == '-')
		return kDash;
	if (c >= '0' && c <= '9')
		return kDigits[c - '0'];
	if (c >= 'A' && c <= 'Z')
		return kLetters[c - 'A'];
	return nullptr;
}

int
AnchorIndex(char c)
{
	return c == 'a' ? 10 : c - '0';
}

// Locale-free, and safe for bytes of 128 and above.
unsigned char
ToUpper(unsigned char c)
{
	return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : c;
}

const int32 kLinesPerArray = 255;

// Copies at most size - 1 bytes and always terminates.
void
CopyText(char* to, const char* from, size_t size)
{
	// The terminator is written in every case, so size must be at least 1. A null source gives an
	// empty string.
	size_t i = 0;
	for (; from != nullptr && from[i] != '\0' && i + 1 < size; i++)
		to[i] = from[i];
	to[i] = '\0';
}

}	// namespace


DigitalFont::DigitalFont(BRect frame, const char* name, const char* initialText, bool offscreenMode)
	:
	BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW | B_PULSE_NEEDED | B_NAVIGABLE),
	offscreenBitmap(nullptr),
	drawView(this),
	charColor(make_color(0, 0, 0, 255)),
	backgroundColor(BGCOLOR),
	charWidth(10),
	charHeight(20),
	cursorShown(false),
	offscreen(offscreenMode),
	blinkCount(0)
{
	// Kept as given (no upper-casing), but never past the buffer.
	CopyText(text, initialText, sizeof(text));

	// Anchors 0 to 8 form a 3 by 3 grid, row by row from the top left; 9 and 10 lie on the right
	// edge at heights 5 and 15.
	const float w = 10, h = 20;
	anchors[0].Set(0, 0);
	anchors[1].Set(w / 2, 0);
	anchors[2].Set(w, 0);
	anchors[3].Set(0, h / 2);
	anchors[4].Set(w / 2, h / 2);
	anchors[5].Set(w, h / 2);
	anchors[6].Set(0, h);
	anchors[7].Set(w / 2, h);
	anchors[8].Set(w, h);
	anchors[9].Set(w, h / 4);
	anchors[10].Set(w, h * 3 / 4);

	frame.OffsetTo(B_ORIGIN);
	if (offscreen) {
		offscreenBitmap = new BBitmap(frame, B_CMAP8, true, false);
		drawView = new BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW);
		offscreenBitmap->AddChild(drawView);
	}
	SetViewColor(BGCOLOR);
}


DigitalFont::~DigitalFont()
{
	// Deleting the bitmap also deletes the drawView attached to it. Without a bitmap, drawView is
	// this view and must not be deleted here.
	delete offscreenBitmap;
}


void
DigitalFont::AttachedToWindow()
{
}


void
DigitalFont::Draw(BRect updateRect)
{
	// A view inside a bitmap may be drawn to only while the bitmap is locked.
	if (offscreen && !offscreenBitmap->Lock())
		return;

	drawView->SetPenSize(3.0);
	drawView->SetLineMode(B_ROUND_CAP, B_ROUND_JOIN, 10.0);
	drawView->SetDrawingMode(B_OP_COPY);
	drawView->SetHighColor(backgroundColor);
	drawView->FillRect(Bounds(), B_SOLID_HIGH);
	drawView->SetHighColor(charColor);

	BPoint points[11];
	for (int i = 0; i < 11; i++)
		points[i] = anchors[i] + BPoint(4, 5);
	// At a width of 10 each cell takes 15, which leaves a gap of 5.
	const float advance = 1.5f * charWidth;

	// A long text needs more lines than one array holds; a full array is sent and a new one begun.
	int32 linesInArray = 0;
	drawView->BeginLineArray(kLinesPerArray);
	for (const char* p = text; *p != '\0'; p++) {
		const char* glyph = GlyphFor((unsigned char)*p);
		// Reads two characters at a time without checking the second, so a glyph string must hold
		// whole pairs.
		for (const char* s = glyph; s != nullptr && *s != '\0';) {
			if (*s == ' ') {
				s++;
				continue;
			}
			if (linesInArray == kLinesPerArray) {
				drawView->EndLineArray();
				drawView->BeginLineArray(kLinesPerArray);
				linesInArray = 0;
			}
			drawView->AddLine(points[AnchorIndex(s[0])], points[AnchorIndex(s[1])], charColor);
			linesInArray++;
			s += 2;
		}
		// Runs for characters without a glyph too, which is how a space leaves its gap.
		for (int i = 0; i < 11; i++)
			points[i].x += advance;
	}
	drawView->EndLineArray();

	// The block sits in the cell after the last character: for two characters at width 10, x is 4
	// + 2 * 15 = 34. Each Draw flips its colour, whatever caused the repaint, and the unsigned
	// addition lets the count wrap without signed overflow.
	if (cursorShown) {
		const int32 length = (int32)strlen(text);
		const int32 count = blinkCount;
		blinkCount = (int32)((uint32)blinkCount + 1);
		BRect cursor(0, 0, charWidth, charHeight);
		cursor.OffsetBy(4, 5);
		cursor.OffsetBy(length * charWidth * 1.5f, 0);
		drawView->SetHighColor((count & 1) != 0 ? charColor : backgroundColor);
		drawView->FillRect(cursor, B_SOLID_HIGH);
	}
	// The strokes must have reached the bitmap before it is unlocked and copied to the window.
	drawView->Sync();

	if (offscreen) {
		offscreenBitmap->Unlock();
		if (Window() != nullptr)
			DrawBitmapAsync(offscreenBitmap);
	}
}


void
DigitalFont::KeyDown(const char* bytes, int32 numBytes)
{
	for (int32 i = 0; bytes != nullptr && i < numBytes; i++) {
		const unsigned char c = (unsigned char)bytes[i];
		size_t length = strlen(text);
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
			|| c == '-' || c == ' ') {
			// Once 511 characters are held, further ones are dropped.
			if (length < (size_t)kTextSize - 1) {
				text[length] = (char)ToUpper(c);
				text[length + 1] = '\0';
			}
		} else if (c == B_BACKSPACE) {
			if (length > 0)
				text[length - 1] = '\0';
		} else if (c == B_ENTER) {
			if (Window() != nullptr)
				Window()->PostMessage(B_QUIT_REQUESTED);
		}
	}
	Redraw();
}


void
DigitalFont::Pulse()
{
	if (cursorShown)
		Redraw();
}


// The text changes even without a window; only the repaint needs one. The lock is taken before the
// copy so that the window's thread does not draw a half-changed string.
void
DigitalFont::SetText(const char* newText)
{
	BWindow* window = Window();
	const bool locked = window != nullptr && window->Lock();
	CopyText(text, newText, sizeof(text));
	for (char* p = text; *p != '\0'; p++)
		*p = (char)ToUpper((unsigned char)*p);
	if (locked) {
		Draw(BRect(0, 0, 0, 0));
		window->Unlock();
	}
}


char*
DigitalFont::GetText()
{
	return text;
}


// Keeps the low eight bits of each part, so 256 becomes 0, and leaves alpha as it was.
void
DigitalFont::SetCharColor(int red, int green, int blue)
{
	charColor.red = (uint8)(red & 0xff);
	charColor.green = (uint8)(green & 0xff);
	charColor.blue = (uint8)(blue & 0xff);
}


void
DigitalFont::SetCharColor(rgb_color color)
{
	charColor = color;
}


void
DigitalFont::SetBackgroundColor(int red, int green, int blue)
{
	backgroundColor.red = (uint8)(red & 0xff);
	backgroundColor.green = (uint8)(green & 0xff);
	backgroundColor.blue = (uint8)(blue & 0xff);
	ApplyBackground();
}


void
DigitalFont::SetBackgroundColor(rgb_color color)
{
	backgroundColor = color;
	ApplyBackground();
}


void
DigitalFont::ShowCursor()
{
	cursorShown = true;
}


void
DigitalFont::SetCharSize(float width, float height)
{
	charWidth = width;
	charHeight = height;
	Redraw();
}


// Halves the number of non-space characters: "34 45" has four, so the dash has two segments.
int32
DigitalFont::SegmentCount(unsigned char c)
{
	const char* glyph = GlyphFor(c);
	if (glyph == nullptr)
		return 0;
	int32 count = 0;
	for (const char* s = glyph; *s != '\0'; s++) {
		if (*s != ' ')
			count++;
	}
	return count / 2;
}


void
DigitalFont::ApplyBackground()
{
	if (offscreen && !offscreenBitmap->Lock())
		return;
	drawView->SetViewColor(backgroundColor);
	drawView->SetLowColor(backgroundColor);
	if (offscreen)
		offscreenBitmap->Unlock();
}


// Draw needs the window locked. The lock nests, so calls from KeyDown and Pulse, where the
// window's thread already holds it, do not block.
void
DigitalFont::Redraw()
{
	BWindow* window = Window();
	if (window == nullptr || !window->Lock())
		return;
	Draw(BRect(0, 0, 0, 0));
	window->Unlock();
}
