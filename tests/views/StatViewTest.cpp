/*
 * Checks the statistics panel, which shows one row per piece with a small picture and a bar scaled
 * to the largest counter. Most tests work without a window: they change counters, let Increment or
 * Update repaint the bitmap, and probe single pixels. Row positions are fractions of the height,
 * so BarMiddle supplies a y well inside each bar. The last test checks that attaching and counting
 * also reach the display.
 */
#include "StatView.h"

#include "Pieces.h"
#include "PixelProbe.h"
#include "ViewWindow.h"

#include <gtest/gtest.h>

namespace {

// The panel of the main window: 96 × 123 pixels, bounds (0, 0, 95, 122).
const BRect kFrame(216, 289, 311, 411);
const rgb_color kFace = RGB(180, 180, 180);
const rgb_color kOutline = RGB(120, 120, 120);
const rgb_color kFill = RGB(64, 64, 64);

rgb_color
PieceColor(int id)
{
	return RGB((uint8)kColors[id][0], (uint8)kColors[id][1], (uint8)kColors[id][2]);
}

rgb_color
At(StatView& view, int32 x, int32 y)
{
	return BitmapPixel(view.Bitmap(), x, y);
}

// The bar of row r spans y from top(r) + 4 to h + r × s − 4 with s = 122 / 7, h = 17.
int32
BarMiddle(int r)
{
	const float s = 122.0f / 7;
	// The 4 pixel insets cancel out, leaving 8.5 + r × s, cut to a whole pixel: 25 for row 1, 60
	// for row 3 and 113 for row 6.
	return (int32)((r * s + 4 + 17 + r * s - 4) / 2);
}

}	// namespace


TEST(StatViewTest, RowsArePlacedAtSeventhsOfTheHeight)
{
	StatView view(kFrame, "stats", 7);
	view.Update();
	const float s = 122.0f / 7;
	EXPECT_NEAR(s, 17.43, 0.005);
	// Row 0's bar (27, 4, 95, 13), row 1's (27, 21.43, 95, 30.43).
	EXPECT_EQ(At(view, 27, 4), kOutline);
	EXPECT_EQ(At(view, 27, 13), kOutline);
	EXPECT_EQ(At(view, 95, 8), kOutline);
	EXPECT_EQ(At(view, 60, 4), kOutline);
	// The outline is one pixel thick, so the face covers y 5 to 12.
	EXPECT_EQ(At(view, 60, 5), kFace);
	EXPECT_EQ(At(view, 60, 12), kFace);
	EXPECT_EQ(At(view, 60, 14), BGCOLOR);
	EXPECT_EQ(At(view, 60, 3), BGCOLOR);
	EXPECT_EQ(At(view, 26, 8), BGCOLOR);
	// Row 1 starts at a fractional y, so the probes stay clear of its edges: 26 is well inside the
	// bar and 19 lies in the gap above it.
	EXPECT_EQ(At(view, 60, 26), kFace);
	EXPECT_EQ(At(view, 60, 19), BGCOLOR);
	for (int r = 0; r < 7; r++)
		EXPECT_EQ(At(view, 60, BarMiddle(r)), kFace) << "row " << r;
	// The last bar ends at 17 + 104.57 - 4 = 117.57, above this pixel.
	EXPECT_EQ(At(view, 60, 121), BGCOLOR);
}


TEST(StatViewTest, PiecePicturesAreCentredInTheirRows)
{
	StatView view(kFrame, "stats", 7);
	view.Update();
	// Piece 0 in row 0: 5 × 5 blocks at (5, 4), (10, 4), (5, 9), (10, 9).
	for (auto [x, y] : {std::pair{5, 4}, {10, 4}, {5, 9}, {10, 9}}) {
		// The square spans 9 pixels in an area 19 wide and 17 high, giving margins (19 - 9) / 2 =
		// 5 and (17 - 9) / 2 = 4. The expected edge colours are not clamped, so they rely on piece
		// 0 having channels between 32 and 223.
		EXPECT_EQ(At(view, x + 2, y + 2), PieceColor(0)) << x << ", " << y;
		EXPECT_EQ(At(view, x + 4, y + 2),
			RGB(PieceColor(0).red - 32, PieceColor(0).green - 32, PieceColor(0).blue - 32));
		EXPECT_EQ(At(view, x + 2, y),
			RGB(PieceColor(0).red + 32, PieceColor(0).green + 32, PieceColor(0).blue + 32));
	}
	EXPECT_EQ(At(view, 4, 6), BGCOLOR);
	EXPECT_EQ(At(view, 15, 6), BGCOLOR);
	// Piece 1 in row 1: blocks at x 0, 5, 10, 15 on y 23.
	for (int32 x : {0, 5, 10, 15})
		EXPECT_EQ(At(view, x + 2, 25), PieceColor(1)) << x;
	// One pixel above and one below the blocks, which cover y 23 to 27.
	EXPECT_EQ(At(view, 2, 22), BGCOLOR);
	EXPECT_EQ(At(view, 2, 28), BGCOLOR);
	// Every row shows its own piece's colour somewhere in the picture column.
	const float s = 122.0f / 7;
	for (int r = 0; r < 7; r++) {
		bool found = false;
		// Row 1, for example, is searched from y 17 to 34. The bars start at x 27, so they can't
		// supply a match.
		for (int32 y = (int32)(r * s); y <= (int32)(17 + r * s); y++) {
			for (int32 x = 0; x <= 19; x++)
				found = found || At(view, x, y) == PieceColor(r);
		}
		EXPECT_TRUE(found) << "row " << r;
	}
}


TEST(StatViewTest, AllZeroCountersShowPlainBars)
{
	StatView view(kFrame, "stats", 7);
	view.Update();
	for (int r = 0; r < 7; r++) {
		// With no largest count to divide by, the bars must stay empty. The outline columns 27 and
		// 95 are left out.
		for (int32 x = 28; x <= 94; x++)
			ASSERT_EQ(At(view, x, BarMiddle(r)), kFace) << "row " << r << " x " << x;
	}
}


TEST(StatViewTest, BarsAreProportionalToTheLargestCount)
{
	StatView view(kFrame, "stats", 7);
	for (int i = 0; i < 3; i++)
		view.Increment(0);
	for (int i = 0; i < 6; i++)
		view.Increment(1);
	EXPECT_EQ(view.CounterAt(0), 3);
	EXPECT_EQ(view.CounterAt(1), 6);

	// Row 0 runs from 27 to 27 + 68 × 3 / 6 = 61; row 1 fills the whole bar; row 2 has none.
	const int32 y0 = BarMiddle(0), y1 = BarMiddle(1), y2 = BarMiddle(2);
	EXPECT_EQ(At(view, 27, y0), kFill);
	EXPECT_EQ(At(view, 60, y0), kFill);
	EXPECT_EQ(At(view, 61, y0), kFill);
	EXPECT_EQ(At(view, 63, y0), kFace);
	// A partial fill leaves the right outline visible, while row 1's full bar paints over it.
	EXPECT_EQ(At(view, 95, y0), kOutline);
	EXPECT_EQ(At(view, 27, y1), kFill);
	EXPECT_EQ(At(view, 95, y1), kFill);
	EXPECT_EQ(At(view, 61, 4), kFill);	// the fill covers the top outline
	for (int32 x = 28; x <= 94; x++)
		ASSERT_EQ(At(view, x, y2), kFace) << x;
}


TEST(StatViewTest, OutOfRangeIncrementIsIgnored)
{
	StatView view(kFrame, "stats", 7);
	view.Update();
	// An ignored index must not even repaint, which the unchanged update count shows.
	const int32 updates = view.UpdateCount();
	for (int index : {7, -1, 100, -2147483647 - 1})
		view.Increment(index);
	EXPECT_EQ(view.UpdateCount(), updates);
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(view.CounterAt(i), 0);
	view.Increment(6);
	EXPECT_EQ(view.UpdateCount(), updates + 1);
	EXPECT_EQ(view.CounterAt(6), 1);
	// A single count is also the largest, so it fills the whole bar.
	EXPECT_EQ(At(view, 90, BarMiddle(6)), kFill);
}


TEST(StatViewTest, ResetWaitsForTheNextUpdate)
{
	StatView view(kFrame, "stats", 7);
	view.Increment(2);
	const int32 y = BarMiddle(2);
	EXPECT_EQ(At(view, 90, y), kFill);
	// Reset clears the counters only. The bitmap keeps the old bar until Update paints again.
	view.Reset();
	EXPECT_EQ(view.CounterAt(2), 0);
	EXPECT_EQ(At(view, 90, y), kFill);
	view.Update();
	EXPECT_EQ(At(view, 90, y), kFace);
	// The pictures stay.
	EXPECT_EQ(At(view, 7, 6), PieceColor(0));
}


TEST(StatViewTest, FewerCountersThanRowsReadAsZero)
{
	StatView view(kFrame, "stats", 2);
	view.Increment(1);
	// The panel still draws seven rows, but index 2 has no counter: the increment is dropped and
	// the row reads as zero.
	view.Increment(2);
	EXPECT_EQ(view.CounterAt(1), 1);
	EXPECT_EQ(view.CounterAt(2), 0);
	EXPECT_EQ(At(view, 90, BarMiddle(1)), kFill);
	EXPECT_EQ(At(view, 90, BarMiddle(2)), kFace);
	// A negative count gives no counters, and both calls below must cope with that.
	StatView none(kFrame, "stats", -5);
	none.Increment(0);
	none.Update();
	EXPECT_EQ(none.CountCounters(), 0);
}


TEST(StatViewOnScreenTest, AttachingAndIncrementsDrawAtOnce)
{
	// The same 95 by 122 extent as kFrame, so the row positions above apply once shifted by 10.
	StatView* view = new StatView(BRect(10, 10, 105, 132), "stats", 7);
	OnScreen screen(view);
	BAutolock lock(screen.window);
	EXPECT_TRUE(view->PiecesDrawnQ());
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 7, 10 + 6), PieceColor(0));
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 60, 10 + BarMiddle(3)), kFace);
	view->Increment(3);
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 60, 10 + BarMiddle(3)), kFill);
}
