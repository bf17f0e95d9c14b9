// Views drawing into bitmaps (no window needed): coordinates, clipping, state, drawing modes, line
// arrays, the tree and resizing modes; and text in a window.
#include <Bitmap.h>
#include <HeadlessDisplay.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads a pixel straight from the bitmap's memory as 0xRRGGBB, with the top byte masked off.
// Coordinates are not checked, so callers must stay inside a bitmap whose bounds start at (0, 0).
// It is also used on B_CMAP8 canvases, so those tests rely on such a bitmap storing 32 bits per
// pixel here.
uint32
pixel(const BBitmap& bitmap, int32 x, int32 y)
{
	const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
	// The step from row to row comes from BytesPerRow(), not from the width, because rows may be
	// padded.
	return bits[y * (bitmap.BytesPerRow() / 4) + x] & 0x00ffffff;
}

// Packs a colour the way pixel() returns it, so the two compare directly: rgb(200, 0, 0) is
// 0xc80000.
uint32
rgb(uint8 r, uint8 g, uint8 b)
{
	return (uint32)r << 16 | (uint32)g << 8 | b;
}

// A bitmap that accepts views with one view over all of it.
struct Canvas {
	explicit Canvas(BRect bounds, color_space space = B_RGB32)
		:
		bitmap(bounds, space, true),
		view(new BView(bounds.OffsetToCopy(0, 0), "canvas", B_FOLLOW_NONE, B_WILL_DRAW))
	{
		// The view can draw into the bitmap only once it is attached, and from then on the bitmap
		// owns it.
		bitmap.AddChild(view);
		// The lock is held as long as the canvas lives, so the tests can draw without locking
		// around each call.
		bitmap.Lock();
	}

	// This body runs before the members are destroyed, so the bitmap still exists when it is
	// unlocked.
	~Canvas() { bitmap.Unlock(); }

	BBitmap bitmap;
	// Deleted together with the bitmap; tests must not delete it.
	BView* view;
};

}	// namespace


TEST(ViewTest, ChildDrawsInItsOwnCoordinatesAndOnlyInsideItsFrame)
{
	Canvas canvas(BRect(0, 0, 39, 39));
	canvas.view->SetHighColor(0, 0, 255);
	canvas.view->FillRect(canvas.view->Bounds());

	BView* child = new BView(BRect(10, 12, 19, 21), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	canvas.view->AddChild(child);
	EXPECT_EQ(child->Bounds(), BRect(0, 0, 9, 9));
	EXPECT_EQ(child->Parent(), canvas.view);
	EXPECT_EQ(child->Window(), canvas.view->Window());
	// The child's frame starts at (10, 12), so (1, 2) becomes (1 + 10, 2 + 12) = (11, 14).
	EXPECT_EQ(child->ConvertToParent(BPoint(1, 2)), BPoint(11, 14));
	EXPECT_EQ(child->ConvertFromParent(BPoint(11, 14)), BPoint(1, 2));

	// A fill far bigger than the child touches its 10 x 10 pixels only.
	child->SetHighColor(255, 0, 0);
	child->FillRect(BRect(-100, -100, 100, 100));
	// Every pixel is compared, so a fill that spills over any edge or falls short of it fails, and
	// the message names the place.
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 40; x++) {
			bool inside = x >= 10 && x <= 19 && y >= 12 && y <= 21;
			ASSERT_EQ(pixel(canvas.bitmap, x, y), inside ? rgb(255, 0, 0) : rgb(0, 0, 255))
				<< x << "," << y;
		}
	}

	// The child's (0, 0) is the parent's (10, 12).
	child->SetHighColor(0, 255, 0);
	// With inclusive edges this rectangle is a single pixel, not an empty one.
	child->FillRect(BRect(0, 0, 0, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 10, 12), rgb(0, 255, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 11, 12), rgb(255, 0, 0));
}


TEST(ViewTest, GrandchildIsClippedByEveryAncestor)
{
	Canvas canvas(BRect(0, 0, 29, 29));
	canvas.view->SetHighColor(0, 0, 0);
	canvas.view->FillRect(canvas.view->Bounds());
	BView* middle = new BView(BRect(5, 5, 14, 14), "middle", B_FOLLOW_NONE, 0);
	// In the canvas `inner` runs from 5 + 5 = 10 to 5 + 24 = 29, well past `middle`, which ends at
	// 14.
	BView* inner = new BView(BRect(5, 5, 24, 24), "inner", B_FOLLOW_NONE, 0);
	canvas.view->AddChild(middle);
	middle->AddChild(inner);
	EXPECT_EQ(canvas.view->FindView("inner"), inner);
	EXPECT_EQ(canvas.bitmap.FindView("inner"), inner);

	inner->SetHighColor(255, 255, 255);
	inner->FillRect(inner->Bounds());
	// inner starts at (10, 10) but middle ends at 14.
	EXPECT_EQ(pixel(canvas.bitmap, 10, 10), rgb(255, 255, 255));
	EXPECT_EQ(pixel(canvas.bitmap, 14, 14), rgb(255, 255, 255));
	// These three lie one pixel outside the visible part, to the right, below and to the left.
	EXPECT_EQ(pixel(canvas.bitmap, 15, 14), rgb(0, 0, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 14, 15), rgb(0, 0, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 9, 10), rgb(0, 0, 0));

	// A hidden view draws nothing, nor do its children.
	middle->Hide();
	// `inner` was not hidden itself; it counts as hidden because its parent is.
	EXPECT_TRUE(inner->IsHidden());
	inner->SetHighColor(255, 0, 0);
	inner->FillRect(inner->Bounds());
	// Still white from the earlier fill: the red one was dropped, not put off until the view is
	// shown.
	EXPECT_EQ(pixel(canvas.bitmap, 10, 10), rgb(255, 255, 255));
	middle->Show();
	EXPECT_FALSE(inner->IsHidden());
}


// The bevelled cell of the well, painted the way the well paints it, in an 8-bit bitmap.
TEST(ViewTest, BevelledCellInAColourMappedBitmapReadsBackExactly)
{
	// The colours checked below are exact results of the arithmetic, not the nearest entries of a
	// 256-colour palette.
	Canvas canvas(BRect(0, 0, 189, 379), B_CMAP8);
	BView* view = canvas.view;
	view->SetHighColor(0, 0, 0, 255);
	view->FillRect(view->Bounds());

	// Edges are inclusive, so the cell is 19 by 19 pixels, with columns 19 to 37 and rows 38 to
	// 56.
	const float x0 = 19, y0 = 38, x1 = x0 + 18, y1 = y0 + 18;
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(200, 0, 0);
	view->FillRect(BRect(x0, y0, x1, y1));
	view->SetHighColor(32, 32, 32, 255);
	// Darkening comes before lightening, and the order shows in the two corners where a dark and a
	// light edge meet. Green there goes 0 - 32, held at 0, then + 32 = 32. The other way round it
	// would go 0 + 32 - 32 = 0.
	view->SetDrawingMode(B_OP_SUBTRACT);
	// The bottom and right edges both start at (x1, y1), so that pixel is darkened twice: 200 - 32
	// - 32 = 136.
	view->StrokeLine(BPoint(x1, y1), BPoint(x0, y1));
	view->StrokeLine(BPoint(x1, y1), BPoint(x1, y0));
	view->SetDrawingMode(B_OP_ADD);
	// The left and top edges share (x0, y0), which is lightened twice: red would reach 200 + 64 =
	// 264 and is held at 255, while green and blue rise to 64.
	view->StrokeLine(BPoint(x0, y0), BPoint(x0, y1));
	view->StrokeLine(BPoint(x0, y0), BPoint(x1, y0));
	view->Sync();

	const BBitmap& b = canvas.bitmap;
	EXPECT_EQ(pixel(b, 28, 47), rgb(200, 0, 0));		// the face
	EXPECT_EQ(pixel(b, 28, 38), rgb(232, 32, 32));		// top edge
	EXPECT_EQ(pixel(b, 19, 47), rgb(232, 32, 32));		// left edge
	EXPECT_EQ(pixel(b, 28, 56), rgb(168, 0, 0));		// bottom edge
	EXPECT_EQ(pixel(b, 37, 47), rgb(168, 0, 0));		// right edge
	EXPECT_EQ(pixel(b, 19, 38), rgb(255, 64, 64));		// top-left, lightened twice
	EXPECT_EQ(pixel(b, 37, 56), rgb(136, 0, 0));		// bottom-right, darkened twice
	// Darkened, then lightened: green and blue were held at 0 before they rose.
	EXPECT_EQ(pixel(b, 37, 38), rgb(200, 32, 32));
	EXPECT_EQ(pixel(b, 19, 56), rgb(200, 32, 32));
	EXPECT_EQ(pixel(b, 18, 47), rgb(0, 0, 0));			// nothing outside the cell
	EXPECT_EQ(pixel(b, 38, 47), rgb(0, 0, 0));
	EXPECT_EQ(pixel(b, 28, 57), rgb(0, 0, 0));
}


TEST(ViewTest, BlendFadesTowardsBlackByHalves)
{
	Canvas canvas(BRect(0, 0, 9, 9), B_CMAP8);
	BView* view = canvas.view;
	view->SetHighColor(200, 100, 17);
	view->FillRect(view->Bounds());
	view->SetDrawingMode(B_OP_BLEND);
	view->SetHighColor(0, 0, 0);
	// Each step halves the channels and drops the fraction: 17 gives 8, 4, 2, 1, and 25 gives 12.
	const uint32 expected[] = {rgb(100, 50, 8), rgb(50, 25, 4), rgb(25, 12, 2), rgb(12, 6, 1)};
	for (uint32 want : expected) {
		// Each fill blends black with what the previous one left, so the rounding adds up from
		// step to step.
		view->FillRect(view->Bounds());
		EXPECT_EQ(pixel(canvas.bitmap, 5, 5), want);
	}
}


TEST(ViewTest, StateStartsAsOnBeOSAndIsKept)
{
	// The view is attached to nothing, so these values come from the view itself, without a window
	// or bitmap.
	BView view(BRect(0, 0, 9, 9), "v", B_FOLLOW_NONE, 0);
	EXPECT_EQ(view.HighColor(), make_color(0, 0, 0));
	EXPECT_EQ(view.LowColor(), make_color(255, 255, 255));
	EXPECT_EQ(view.ViewColor(), make_color(255, 255, 255));
	EXPECT_EQ(view.DrawingMode(), B_OP_COPY);
	EXPECT_EQ(view.PenSize(), 1.0f);
	EXPECT_EQ(view.PenLocation(), BPoint(0, 0));
	BFont font;
	view.GetFont(&font);
	EXPECT_EQ(font, *be_plain_font);

	view.SetPenSize(3);
	view.SetLineMode(B_ROUND_CAP, B_ROUND_JOIN, 10);
	view.MovePenTo(4, 5);
	// Relative to the pen: (4, 5) moves to (5, 6).
	view.MovePenBy(1, 1);
	EXPECT_EQ(view.PenSize(), 3.0f);
	EXPECT_EQ(view.LineCapMode(), B_ROUND_CAP);
	EXPECT_EQ(view.LineJoinMode(), B_ROUND_JOIN);
	EXPECT_EQ(view.PenLocation(), BPoint(5, 6));

	// Drawing outside any window or bitmap does nothing, and moves the pen as usual.
	view.StrokeLine(BPoint(8, 8));
	EXPECT_EQ(view.PenLocation(), BPoint(8, 8));
	EXPECT_EQ(view.Window(), nullptr);
}


TEST(ViewTest, LineArrayDrawsEveryLineAtTheEndInItsOwnColour)
{
	Canvas canvas(BRect(0, 0, 19, 19));
	BView* view = canvas.view;
	view->SetHighColor(0, 0, 0);
	view->FillRect(view->Bounds());
	// The number is the count of lines announced, not a limit.
	view->BeginLineArray(2);
	view->AddLine(BPoint(0, 0), BPoint(19, 0), make_color(255, 0, 0));
	view->AddLine(BPoint(0, 5), BPoint(19, 5), make_color(0, 255, 0));
	// More lines than announced are drawn too.
	view->AddLine(BPoint(0, 10), BPoint(19, 10), make_color(0, 0, 255));
	// Lines are only collected until EndLineArray, so the canvas is still black here.
	EXPECT_EQ(pixel(canvas.bitmap, 3, 0), rgb(0, 0, 0));	// nothing before the end
	view->EndLineArray();
	EXPECT_EQ(pixel(canvas.bitmap, 3, 0), rgb(255, 0, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 19, 5), rgb(0, 255, 0));
	EXPECT_EQ(pixel(canvas.bitmap, 0, 10), rgb(0, 0, 255));
	// With a pen size of 1 the line at row 0 does not touch row 1.
	EXPECT_EQ(pixel(canvas.bitmap, 3, 1), rgb(0, 0, 0));

	// The view's pen size applies: a 3-pixel pen covers the rows on both sides.
	view->SetPenSize(3);
	// Centred on row 15, the pen covers rows 14 to 16, so row 18 stays black.
	view->BeginLineArray(1);
	view->AddLine(BPoint(5, 15), BPoint(14, 15), make_color(255, 255, 255));
	view->EndLineArray();
	EXPECT_EQ(pixel(canvas.bitmap, 9, 14), rgb(255, 255, 255));
	EXPECT_EQ(pixel(canvas.bitmap, 9, 16), rgb(255, 255, 255));
	EXPECT_EQ(pixel(canvas.bitmap, 9, 18), rgb(0, 0, 0));

	// Lines added outside a line array are ignored.
	view->AddLine(BPoint(0, 19), BPoint(19, 19), make_color(255, 0, 0));
	// Ending an array that was never begun draws nothing either, so the line at row 19 is lost.
	view->EndLineArray();
	EXPECT_EQ(pixel(canvas.bitmap, 5, 19), rgb(0, 0, 0));
}


TEST(ViewTest, DrawBitmapCopiesAtThePenOrAtAPoint)
{
	BBitmap source(BRect(0, 0, 2, 1), B_RGB32);
	// Two rows of three pixels, without padding. The top byte of each word is the part that
	// pixel() masks off, so 0xff010203 reads back as 0x010203.
	const uint32 words[6] = {0xff010203, 0xff040506, 0xff070809, 0xff0a0b0c, 0xff0d0e0f,
		0xff101112};
	source.SetBits(words, sizeof(words), 0, B_RGB32);

	Canvas canvas(BRect(0, 0, 9, 9));
	canvas.view->SetHighColor(0, 0, 0);
	canvas.view->FillRect(canvas.view->Bounds());
	// No place is given, so the bitmap goes to the pen, which is still at (0, 0).
	canvas.view->DrawBitmap(&source);
	EXPECT_EQ(pixel(canvas.bitmap, 0, 0), 0x010203u);
	EXPECT_EQ(pixel(canvas.bitmap, 2, 1), 0x101112u);
	EXPECT_EQ(pixel(canvas.bitmap, 3, 0), 0u);

	// Three columns from 7 and two rows from 8 end exactly at (9, 9), the last pixel of the
	// canvas.
	canvas.view->DrawBitmap(&source, BPoint(7, 8));
	EXPECT_EQ(pixel(canvas.bitmap, 7, 8), 0x010203u);
	EXPECT_EQ(pixel(canvas.bitmap, 9, 9), 0x101112u);

	canvas.view->MovePenTo(4, 4);
	canvas.view->DrawBitmapAsync(&source);
	// One to the right of the pen is the second source pixel of the top row. It is read without a
	// Sync() in between, so the test needs the drawing to be done when the call returns.
	EXPECT_EQ(pixel(canvas.bitmap, 5, 4), 0x040506u);
	canvas.view->DrawBitmap(nullptr);	// nothing, no crash
}


struct ResizeCase {
	uint32 mode;
	BRect expected;	// after the parent (0, 0, 99, 99) grows by (20, 10)
};

class ResizingModeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizingModeTest, ChildFollowsItsParentsEdges)
{
	BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(10, 20, 29, 39), "child", GetParam().mode, 0);
	// The child must be in the tree before the parent grows, since it is the parent's change of
	// size that moves it.
	parent.AddChild(child);
	parent.ResizeBy(20, 10);
	EXPECT_EQ(parent.Bounds(), BRect(0, 0, 119, 109));
	EXPECT_EQ(child->Frame(), GetParam().expected);
}

// The parent grows by 20 to the right and 10 downwards. An edge that follows the right or bottom
// side moves by the full amount: with B_FOLLOW_ALL_SIDES, right goes from 29 to 49 and bottom from
// 39 to 49. Following only the right and bottom shifts the whole child to (30, 30). Centring
// shifts it by half, (10, 5), to (20, 25).
INSTANTIATE_TEST_SUITE_P(Modes, ResizingModeTest, testing::Values(
	ResizeCase{B_FOLLOW_NONE, BRect(10, 20, 29, 39)},
	ResizeCase{B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 20, 29, 39)},
	ResizeCase{B_FOLLOW_ALL_SIDES, BRect(10, 20, 49, 49)},
	ResizeCase{B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 30, 49, 49)},
	ResizeCase{B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 20, 49, 39)},
	ResizeCase{B_FOLLOW_TOP_BOTTOM | B_FOLLOW_LEFT, BRect(10, 20, 29, 49)},
	ResizeCase{B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 25, 39, 44)}));


TEST(ViewTest, RemovedAndDeletedViewsLeaveTheTree)
{
	BView root(BRect(0, 0, 9, 9), "root", B_FOLLOW_NONE, 0);
	BView* a = new BView(BRect(0, 0, 1, 1), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(0, 0, 1, 1), "b", B_FOLLOW_NONE, 0);
	BView* c = new BView(BRect(0, 0, 1, 1), "c", B_FOLLOW_NONE, 0);
	root.AddChild(a);
	root.AddChild(c);
	// The second argument names the sibling to go in front of, so the order becomes a, b, c.
	root.AddChild(b, c);	// before c
	ASSERT_EQ(root.CountChildren(), 3);
	EXPECT_EQ(root.ChildAt(1), b);
	EXPECT_EQ(a->NextSibling(), b);
	EXPECT_EQ(c->PreviousSibling(), b);
	EXPECT_EQ(root.ChildAt(3), nullptr);

	// The second call finds no parent and reports false, without harm.
	EXPECT_TRUE(b->RemoveSelf());
	EXPECT_FALSE(b->RemoveSelf());
	EXPECT_EQ(b->Parent(), nullptr);
	EXPECT_EQ(root.CountChildren(), 2);
	// Once removed, the view belongs to the caller; `root` would no longer delete it.
	delete b;

	delete a;	// a view deleted while in a tree leaves it
	EXPECT_EQ(root.CountChildren(), 1);
	EXPECT_EQ(root.ChildAt(0), c);
	root.AddChild(c);	// already a child: ignored
	EXPECT_EQ(root.CountChildren(), 1);
}


TEST(ViewTest, TextLandsOnItsBaselineInAWindow)
{
	TestApp app;
	BWindow* window = new BWindow(BRect(0, 0, 99, 49), "text", B_TITLED_WINDOW, 0);
	class TextView : public BView {
	public:
		TextView() : BView(BRect(0, 0, 99, 49), "t", B_FOLLOW_ALL, B_WILL_DRAW) {}
		// Called from the window's thread. It keeps the pen position and the string width in
		// members, so the test can compare them later.
		void Draw(BRect) override
		{
			BFont font(be_bold_font);
			font.SetSize(24);
			// Without antialiasing there are no grey edge pixels that could blur where a letter
			// begins or ends.
			font.SetFlags(B_DISABLE_ANTIALIASING);
			// Must come before DrawString and StringWidth, which both use the view's current font.
			SetFont(&font);
			SetHighColor(0, 0, 0);
			DrawString("HI", BPoint(10, 30));
			penAfter = PenLocation();
			width = StringWidth("HI");
		}
		BPoint penAfter;
		float width = 0;
	};
	TextView* view = new TextView;
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	// The start values lie outside the window, so the first dark pixel replaces them. If no text
	// is drawn, bottom stays at -1 and the check against 29 fails.
	int32 top = 100, bottom = -1, left = 100;
	for (int32 y = 0; y < 50; y++) {
		for (int32 x = 0; x < 100; x++) {
			rgb_color c = app.Display()->PixelAt(window, x, y);
			if (c.red < 128) {
				top = std::min(top, y);
				bottom = std::max(bottom, y);
				left = std::min(left, x);
			}
		}
	}
	// Capitals stand on the baseline: their lowest row is the one just above it.
	EXPECT_EQ(bottom, 29);
	// With the lowest row at 29, a top between 10 and 14 means letters 16 to 20 rows high for a
	// font of size 24.
	EXPECT_GE(top, 10);
	EXPECT_LE(top, 14);
	EXPECT_GE(left, 10);
	EXPECT_LE(left, 13);
	// The lock protects the members that Draw writes, and Quit needs it as well. Quit also deletes
	// the window with its view, so the reads have to come first.
	window->Lock();
	EXPECT_GT(view->width, 20);
	// Drawing a string moves the pen right by the string's width and leaves it on the baseline.
	EXPECT_FLOAT_EQ(view->penAfter.x, 10 + view->width);
	EXPECT_FLOAT_EQ(view->penAfter.y, 30);
	window->Quit();
}
