/*
 * Checks the next-piece preview by reading pixels back from the bitmap it paints, mostly without a
 * window. Helpers compare one bevelled block with its expected face and edge colours, and require
 * black everywhere outside a given set of blocks. The tests use them to pin down centring, the
 * switched-off state, redundant switches and ids without a piece. The last test reads the headless
 * display instead, to show that changes get as far as the window.
 */
#include "NextView.h"

#include "Pieces.h"
#include "PixelProbe.h"
#include "ViewWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The preview of the main window: frame (1, 1, 94, 94) in its box, bounds (0, 0, 93, 93).
const BRect kFrame(1, 1, 94, 94);
const rgb_color kBlack = RGB(0, 0, 0);

rgb_color
PieceColor(int id)
{
	return RGB((uint8)kColors[id][0], (uint8)kColors[id][1], (uint8)kColors[id][2]);
}

// Clamped like a saturating add: 240 + 32 gives 255, where the bare cast would wrap to 16.
uint8
Lighter(int v) { return (uint8)std::min(255, v + 32); }

// Clamped at zero: 20 - 32 gives 0, not the 244 a wrapped cast would give.
uint8
Darker(int v) { return (uint8)std::max(0, v - 32); }

// Checks a 19 × 19 block with its top-left corner at (left, top).
void
ExpectBlock(NextView& view, int32 left, int32 top, int id)
{
	SCOPED_TRACE(testing::Message() << "block at " << left << ", " << top);
	const rgb_color face = PieceColor(id);
	const BBitmap* b = view.Bitmap();
	// Edges are probed at their midpoints, away from the corners where lightened and darkened
	// strokes meet.
	EXPECT_EQ(BitmapPixel(b, left + 9, top + 9), face);
	EXPECT_EQ(BitmapPixel(b, left + 9, top),
		RGB(Lighter(face.red), Lighter(face.green), Lighter(face.blue)));
	EXPECT_EQ(BitmapPixel(b, left, top + 9),
		RGB(Lighter(face.red), Lighter(face.green), Lighter(face.blue)));
	EXPECT_EQ(BitmapPixel(b, left + 9, top + 18),
		RGB(Darker(face.red), Darker(face.green), Darker(face.blue)));
	EXPECT_EQ(BitmapPixel(b, left + 18, top + 9),
		RGB(Darker(face.red), Darker(face.green), Darker(face.blue)));
}

// Every pixel not inside one of the blocks is black.
void
ExpectBlackOutside(NextView& view, const std::set<std::pair<int32, int32>>& blocks)
{
	for (int32 y = 0; y <= 93; y++) {
		for (int32 x = 0; x <= 93; x++) {
			bool inside = false;
			for (const auto& [left, top] : blocks) {
				if (x >= left && x <= left + 18 && y >= top && y <= top + 18)
					inside = true;
			}
			if (!inside) {
				ASSERT_EQ(BitmapPixel(view.Bitmap(), x, y), kBlack) << x << ", " << y;
			}
		}
	}
}

}	// namespace


TEST(NextViewTest, StartsBlackWithNoPiece)
{
	NextView view(kFrame);
	EXPECT_STREQ(view.Name(), "nextview");
	EXPECT_EQ(view.Piece(), -1);
	EXPECT_TRUE(view.DrawNextQ());
	EXPECT_EQ(view.ViewColor(), kBlack);
	ExpectBlackOutside(view, {});
}


TEST(NextViewTest, BarIsCentredWithTheOddPixelToTheBottom)
{
	NextView view(kFrame);
	view.SetNextPiece(1);
	// Four blocks of 19 pixels span 75 from first to last coordinate, so the left margin is (93 -
	// 75) / 2 = 9. Vertically (93 - 18) / 2 = 37.5 is cut to 37, leaving 37 rows above and 38
	// below.
	for (int32 left : {9, 28, 47, 66})
		ExpectBlock(view, left, 37, 1);
	ExpectBlackOutside(view, {{9, 37}, {28, 37}, {47, 37}, {66, 37}});
}


TEST(NextViewTest, SquareIsCentred)
{
	NextView view(kFrame);
	view.SetNextPiece(0);
	// Two blocks span 37, and (93 - 37) / 2 = 28 on both axes.
	for (auto [left, top] : {std::pair{28, 28}, {47, 28}, {28, 47}, {47, 47}})
		ExpectBlock(view, left, top, 0);
	ExpectBlackOutside(view, {{28, 28}, {47, 28}, {28, 47}, {47, 47}});
}


TEST(NextViewTest, EveryPieceFitsAndIsCentred)
{
	NextView view(kFrame);
	for (int id = 0; id < kPieceCount; id++) {
		view.SetNextPiece(id);
		// The coloured pixels' box is centred: the margins differ by at most one pixel.
		int32 minX = 100, maxX = -1, minY = 100, maxY = -1;
		for (int32 y = 0; y <= 93; y++) {
			for (int32 x = 0; x <= 93; x++) {
				if (BitmapPixel(view.Bitmap(), x, y) != kBlack) {
					minX = std::min(minX, x);
					maxX = std::max(maxX, x);
					minY = std::min(minY, y);
					maxY = std::max(maxY, y);
				}
			}
		}
		SCOPED_TRACE(id);
		// minX is the left margin and 93 - maxX the right one, so the difference must be 0 or 1,
		// never negative. For the bar's height it is 93 - 55 - 37 = 1.
		EXPECT_GE(93 - maxX - minX, 0);
		EXPECT_LE(93 - maxX - minX, 1);
		EXPECT_GE(93 - maxY - minY, 0);
		EXPECT_LE(93 - maxY - minY, 1);
	}
}


TEST(NextViewTest, SwitchedOffShowsTheGreySquareAndKeepsThePiece)
{
	NextView view(kFrame);
	view.SetDrawNext(false);
	view.SetNextPiece(4);
	EXPECT_EQ(view.Piece(), 4);
	for (int32 y = 0; y <= 93; y += 3) {
		for (int32 x = 0; x <= 93; x += 3)
			ASSERT_EQ(BitmapPixel(view.Bitmap(), x, y), BGCOLOR) << x << ", " << y;
	}
	// Clearing while switched off must leave the grey in place.
	view.Clear();
	EXPECT_EQ(BitmapPixel(view.Bitmap(), 46, 46), BGCOLOR);

	// Clear forgot the piece, so one is set again before switching on. Set while hidden, it must
	// appear without another SetNextPiece.
	view.SetNextPiece(1);
	view.SetDrawNext(true);
	ExpectBlock(view, 28, 37, 1);
	view.Clear();
	EXPECT_EQ(view.Piece(), -1);
	ExpectBlackOutside(view, {});
}


TEST(NextViewTest, SwitchToTheSameValueDoesNotRender)
{
	NextView view(kFrame);
	view.SetNextPiece(2);
	// Taken after the piece was drawn, so only renders caused by the switch count. The preview
	// starts switched on, which makes the first call a no-op.
	const int32 renders = view.RenderCount();
	view.SetDrawNext(true);
	EXPECT_EQ(view.RenderCount(), renders);
	view.SetDrawNext(false);
	EXPECT_EQ(view.RenderCount(), renders + 1);
	view.SetDrawNext(false);
	EXPECT_EQ(view.RenderCount(), renders + 1);
}


TEST(NextViewTest, IdOutsideTheTableDrawsNothing)
{
	NextView view(kFrame);
	view.SetNextPiece(7);
	ExpectBlackOutside(view, {});
	view.SetNextPiece(-3);
	ExpectBlackOutside(view, {});
}


TEST(NextViewOnScreenTest, ChangesReachTheWindowAtOnce)
{
	NextView* view = new NextView(BRect(20, 30, 113, 123));
	OnScreen screen(view);
	// With the lock held the window's thread can't dispatch messages, so the pixels read below
	// must come from the calls themselves.
	BAutolock lock(screen.window);
	view->SetNextPiece(1);
	// View origin, plus the bar's first block at (9, 37), plus 9 to its centre: (38, 76) in the
	// window.
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 20 + 9 + 9, 30 + 37 + 9), PieceColor(1));
	view->SetDrawNext(false);
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 20 + 9 + 9, 30 + 37 + 9), BGCOLOR);
	view->SetDrawNext(true);
	view->Clear();
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 20 + 9 + 9, 30 + 37 + 9), kBlack);
}
