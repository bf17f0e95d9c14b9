// The rasteriser: drawing modes, rectangles, lines, surface copies, clipping.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BPrivate {
namespace {

using PixelSet = std::set<std::pair<int32, int32>>;

// Goes through pixel_for_color, so the expected values follow the surface's own byte order. Pixels
// are opaque unless an alpha is given.
uint32
rgb(uint8 r, uint8 g, uint8 b, uint8 a = 255)
{
	return pixel_for_color(make_color(r, g, b, a));
}

::testing::AssertionResult
SameColor(rgb_color expected, rgb_color actual)
{
	// Compares red, green and blue only; a difference in alpha passes unnoticed.
	if (expected.red == actual.red && expected.green == actual.green
		&& expected.blue == actual.blue)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "expected (" << int(expected.red) << ", "
		<< int(expected.green) << ", " << int(expected.blue) << ") got (" << int(actual.red) << ", "
		<< int(actual.green) << ", " << int(actual.blue) << ")";
}

struct ModeCase {
	const char* name;
	drawing_mode mode;
	uint32 destination;
	rgb_color color;
	uint32 expected;
};

class ApplyModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ApplyModeTest, ComputesEachComponentAndClamps)
{
	const ModeCase& c = GetParam();
	EXPECT_EQ(c.expected, apply_mode(c.destination, c.color, c.mode))
		<< std::hex << "got " << apply_mode(c.destination, c.color, c.mode);
}

// Sums and differences stop at 255 and 0: 200 + 100 gives 255, and 50 - 100 gives 0. Blend halves
// and drops the fraction, so 255 and 0 give 127. In the alpha case 51 / 255 is a fifth: red is 255
// / 5 = 51 and blue keeps 200 * 4 / 5 = 160. Apart from that case the colour's alpha has no say,
// and the results are opaque even where an operand had alpha 0.
INSTANTIATE_TEST_SUITE_P(Modes, ApplyModeTest, ::testing::Values(
	ModeCase{"CopyIsOpaque", B_OP_COPY, rgb(1, 2, 3), make_color(10, 20, 30, 0), rgb(10, 20, 30)},
	ModeCase{"OverSolid", B_OP_OVER, rgb(1, 2, 3), make_color(10, 20, 30), rgb(10, 20, 30)},
	ModeCase{"AddClamps", B_OP_ADD, rgb(200, 10, 255), make_color(100, 20, 1), rgb(255, 30, 255)},
	ModeCase{"AddIgnoresAlpha", B_OP_ADD, rgb(1, 2, 3, 0), make_color(1, 1, 1, 0), rgb(2, 3, 4)},
	ModeCase{"SubtractClamps", B_OP_SUBTRACT, rgb(50, 100, 0), make_color(100, 30, 1),
		rgb(0, 70, 0)},
	ModeCase{"BlendAverages", B_OP_BLEND, rgb(10, 20, 30), make_color(30, 40, 50), rgb(20, 30, 40)},
	ModeCase{"BlendTruncates", B_OP_BLEND, rgb(255, 0, 3), make_color(0, 1, 0), rgb(127, 0, 1)},
	ModeCase{"MinPerComponent", B_OP_MIN, rgb(10, 200, 30), make_color(20, 100, 30),
		rgb(10, 100, 30)},
	ModeCase{"MaxPerComponent", B_OP_MAX, rgb(10, 200, 30), make_color(20, 100, 30),
		rgb(20, 200, 30)},
	ModeCase{"InvertIgnoresColor", B_OP_INVERT, rgb(0, 100, 255), make_color(9, 9, 9),
		rgb(255, 155, 0)},
	ModeCase{"AlphaComposites", B_OP_ALPHA, rgb(0, 0, 200), make_color(255, 0, 0, 51),
		rgb(51, 0, 160)}),
	[](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(FillRectTest, FillsBothCornersIncluded)
{
	TestSurface s(24, 24);
	fill_rect(s.Get(), s.All(), BRect(2, 3, 20, 21), state_with(make_color(200, 0, 0)));
	PixelSet marked = s.Marked();
	// Columns 2 to 20 and rows 3 to 21 are 19 each, because both edges belong to the rectangle.
	EXPECT_EQ(19u * 19u, marked.size());
	EXPECT_EQ(rgb(200, 0, 0), s.At(2, 3));
	EXPECT_EQ(rgb(200, 0, 0), s.At(20, 21));
	EXPECT_EQ(0xff000000u, s.At(1, 3));
	EXPECT_EQ(0xff000000u, s.At(21, 21));
	EXPECT_EQ(0xff000000u, s.At(20, 22));
}

struct RoundCase {
	BRect rect;
	int32 left, top, right, bottom;	// the pixels filled; right < left for none
};

class FillRectRoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(FillRectRoundingTest, RoundsToNearestPixelHalvesUp)
{
	const RoundCase& c = GetParam();
	TestSurface s(30, 30);
	fill_rect(s.Get(), s.All(), c.rect, state_with(make_color(255, 255, 255)));
	PixelSet expected;
	// With right below left the loops do not run, so such a case expects an empty surface.
	for (int32 y = c.top; y <= c.bottom; y++)
		for (int32 x = c.left; x <= c.right; x++)
			expected.insert({x, y});
	EXPECT_EQ(expected, s.Marked()) << s.Picture();
}

// Each edge is rounded by itself: 17.43 goes to 17, 2.5 to 3, 20.5 to 21 and 4.49 to 4. Emptiness
// is decided after rounding: 5.4 to 5.2 becomes 5 to 5 and fills one pixel, while 6 to 5 stays
// inverted and fills none. Negative edges are cut at the surface.
INSTANTIATE_TEST_SUITE_P(Fractions, FillRectRoundingTest, ::testing::Values(
	RoundCase{BRect(17.43f, 2.5f, 20.5f, 4.49f), 17, 3, 21, 4},
	RoundCase{BRect(0.2f, 0.7f, 3.6f, 3.4f), 0, 1, 4, 3},
	RoundCase{BRect(4, 5, 14, 25), 4, 5, 14, 25},
	RoundCase{BRect(5.4f, 5, 5.2f, 5), 5, 5, 5, 5},
	RoundCase{BRect(6, 6, 5, 6), 0, 0, -1, -1},
	RoundCase{BRect(-3.7f, -2, 1.2f, 0.4f), 0, 0, 1, 0}));

TEST(FillRectTest, KeepsInsideTheClip)
{
	TestSurface s(10, 10);
	// Left, top, right and bottom, all inclusive: 4 columns by 2 rows.
	ClipRect clip = {2, 3, 5, 4};
	fill_rect(s.Get(), clip, BRect(0, 0, 9, 9), state_with(make_color(1, 1, 1)));
	PixelSet expected;
	for (int32 y = 3; y <= 4; y++)
		for (int32 x = 2; x <= 5; x++)
			expected.insert({x, y});
	EXPECT_EQ(expected, s.Marked());
}

TEST(FillRectTest, ClipBeyondTheSurfaceAndOddInputAreSafe)
{
	TestSurface s(4, 4);
	ClipRect wide = {-100, -100, 100, 100};
	// Neither the clip nor the rectangle fits the surface, and 1e30 does not fit an int32, so the
	// edges must be limited before they are used as pixel indices.
	fill_rect(s.Get(), wide, BRect(-1e30f, -1e30f, 1e30f, 1e30f), state_with(make_color(1, 1, 1)));
	EXPECT_EQ(16u, s.Marked().size());

	TestSurface t(4, 4);
	float nan = std::numeric_limits<float>::quiet_NaN();
	fill_rect(t.Get(), t.All(), BRect(nan, 0, 3, 3), state_with(make_color(1, 1, 1)));
	// Right is less than left, so this clip holds no pixels.
	ClipRect empty = {3, 0, 2, 3};
	fill_rect(t.Get(), empty, BRect(0, 0, 3, 3), state_with(make_color(1, 1, 1)));
	// The size looks valid but there are no pixels behind it, so the fill has to notice the null
	// pointer before writing.
	Surface none = {nullptr, 4, 4, 4};
	fill_rect(none, t.All(), BRect(0, 0, 3, 3), state_with(make_color(1, 1, 1)));
	EXPECT_TRUE(t.Marked().empty());
}

TEST(FillRectTest, ArithmeticModesWorkOnWhatIsThere)
{
	// Three pixels start alike and each gets its own mode, so a fill that spilled sideways would
	// spoil a neighbour's result.
	TestSurface s(3, 1, rgb(200, 50, 10));
	fill_rect(s.Get(), s.All(), BRect(0, 0, 0, 0), state_with(make_color(100, 100, 100), B_OP_ADD));
	fill_rect(s.Get(), s.All(), BRect(1, 0, 1, 0),
		state_with(make_color(100, 100, 100), B_OP_SUBTRACT));
	fill_rect(s.Get(), s.All(), BRect(2, 0, 2, 0), state_with(make_color(0, 0, 0), B_OP_BLEND));
	EXPECT_EQ(rgb(255, 150, 110), s.At(0, 0));
	EXPECT_EQ(rgb(100, 0, 0), s.At(1, 0));
	EXPECT_EQ(rgb(100, 25, 5), s.At(2, 0));
}

TEST(FillRectTest, PatternsTakeHighAndLowColours)
{
	TestSurface s(8, 2, rgb(9, 9, 9));
	DrawState state = state_with(make_color(255, 255, 255));
	state.low = make_color(0, 0, 255);
	state.pattern = B_MIXED_COLORS;
	fill_rect(s.Get(), s.All(), BRect(0, 0, 7, 1), state);
	// The mixed pattern is a checkerboard: even columns take the high colour in the first row and
	// odd ones in the second. In copy mode the other pixels are painted with the low colour.
	for (int32 x = 0; x < 8; x++) {
		EXPECT_EQ(x % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 255), s.At(x, 0)) << x;
		EXPECT_EQ(x % 2 == 1 ? rgb(255, 255, 255) : rgb(0, 0, 255), s.At(x, 1)) << x;
	}

	// In over mode the low colour of a pattern lets what is there show through.
	TestSurface t(8, 1, rgb(9, 9, 9));
	state.mode = B_OP_OVER;
	fill_rect(t.Get(), t.All(), BRect(0, 0, 7, 0), state);
	for (int32 x = 0; x < 8; x++)
		EXPECT_EQ(x % 2 == 0 ? rgb(255, 255, 255) : rgb(9, 9, 9), t.At(x, 0)) << x;
}

TEST(FillRectTest, InvertAndEraseFollowThePattern)
{
	TestSurface s(8, 1, rgb(0, 100, 255));
	// Invert uses neither colour. Where the pattern is high, (0, 100, 255) becomes (255, 155, 0);
	// elsewhere the pixel is left alone.
	DrawState state = state_with(make_color(1, 2, 3), B_OP_INVERT);
	state.low = make_color(7, 7, 7);
	state.pattern = B_MIXED_COLORS;
	fill_rect(s.Get(), s.All(), BRect(0, 0, 7, 0), state);
	for (int32 x = 0; x < 8; x++)
		EXPECT_EQ(x % 2 == 0 ? rgb(255, 155, 0) : rgb(0, 100, 255), s.At(x, 0)) << x;

	TestSurface t(8, 1, rgb(9, 9, 9));
	// Erase paints the low colour where the pattern is high and leaves the other pixels, so the
	// high colour never appears.
	state.mode = B_OP_ERASE;
	fill_rect(t.Get(), t.All(), BRect(0, 0, 7, 0), state);
	for (int32 x = 0; x < 8; x++)
		EXPECT_EQ(x % 2 == 0 ? rgb(7, 7, 7) : rgb(9, 9, 9), t.At(x, 0)) << x;
}

TEST(FillRectTest, SolidLowFillsWithTheLowColour)
{
	TestSurface s(3, 3);
	DrawState state = state_with(make_color(255, 255, 255));
	state.low = make_color(10, 20, 30);
	// This pattern picks the low colour at every pixel, so the white high colour must not show.
	state.pattern = B_SOLID_LOW;
	fill_rect(s.Get(), s.All(), BRect(0, 0, 2, 2), state);
	EXPECT_EQ(rgb(10, 20, 30), s.At(1, 1));
}

// The bevelled cell as the well draws it, from the rasteriser's own calls.
TEST(BevelTest, RedCellHasLightTopLeftAndDarkBottomRight)
{
	TestSurface s(21, 21);
	// The cell covers 1 to 19 both ways, which leaves a one-pixel border on all sides to catch
	// strokes that reach too far.
	const int32 x0 = 1, y0 = 1, x1 = x0 + 18, y1 = y0 + 18;
	fill_rect(s.Get(), s.All(), BRect(x0, y0, x1, y1), state_with(make_color(200, 0, 0)));
	DrawState bevel = state_with(make_color(32, 32, 32), B_OP_SUBTRACT);
	rgb_color amount = make_color(32, 32, 32);
	stroke_line(s.Get(), s.All(), BPoint(x1, y1), BPoint(x0, y1), bevel, amount);
	stroke_line(s.Get(), s.All(), BPoint(x1, y1), BPoint(x1, y0), bevel, amount);
	// The dark edges must come before the light ones. At the corners they share, green goes 0 -
	// 32, held at 0, and then + 32 = 32; the other order would end at 0.
	bevel.mode = B_OP_ADD;
	stroke_line(s.Get(), s.All(), BPoint(x0, y0), BPoint(x0, y1), bevel, amount);
	stroke_line(s.Get(), s.All(), BPoint(x0, y0), BPoint(x1, y0), bevel, amount);

	EXPECT_TRUE(SameColor(make_color(200, 0, 0), s.ColorAt(10, 10)));
	EXPECT_TRUE(SameColor(make_color(232, 32, 32), s.ColorAt(10, y0)));
	EXPECT_TRUE(SameColor(make_color(232, 32, 32), s.ColorAt(x0, 10)));
	EXPECT_TRUE(SameColor(make_color(168, 0, 0), s.ColorAt(10, y1)));
	EXPECT_TRUE(SameColor(make_color(168, 0, 0), s.ColorAt(x1, 10)));
	// Both light lines include this corner, so it is raised twice: 200 + 64 is held at 255 and the
	// others reach 64. The opposite corner is lowered twice, to 136.
	EXPECT_TRUE(SameColor(make_color(255, 64, 64), s.ColorAt(x0, y0)));
	EXPECT_TRUE(SameColor(make_color(136, 0, 0), s.ColorAt(x1, y1)));
	// Darkened, then lightened.
	EXPECT_TRUE(SameColor(make_color(200, 32, 32), s.ColorAt(x1, y0)));
	EXPECT_TRUE(SameColor(make_color(200, 32, 32), s.ColorAt(x0, y1)));
	// Nothing outside the square.
	EXPECT_EQ(0xff000000u, s.At(x0 - 1, y0 - 1));
	EXPECT_EQ(0xff000000u, s.At(x1 + 1, y1 + 1));
	// The strokes stay on pixels that the fill had already marked, so the count is still that of
	// the cell.
	EXPECT_EQ(19u * 19u, s.Marked().size());
}

struct LineCase {
	const char* name;
	BPoint a, b;
	PixelSet expected;
};

class ThinLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ThinLineTest, IncludesBothEndPoints)
{
	const LineCase& c = GetParam();
	// Each line is drawn both ways and must mark the same pixels, so ties may not depend on the
	// direction.
	for (int direction = 0; direction < 2; direction++) {
		TestSurface s(8, 8);
		BPoint from = direction == 0 ? c.a : c.b;
		BPoint to = direction == 0 ? c.b : c.a;
		// The state's high colour equals the black background, so pixels show up only if the
		// separate line colour is used.
		stroke_line(s.Get(), s.All(), from, to, state_with(make_color(0, 0, 0)),
			make_color(255, 255, 255));
		EXPECT_EQ(c.expected, s.Marked()) << (direction ? "reversed\n" : "\n") << s.Picture();
	}
}

// The longer axis moves one pixel at a time and the other is rounded, halves up. "Shallow" is at y
// = 2 / 4 = 0.5 when x is 2 and so moves to row 1 there; "Steep" does the same with the axes
// swapped. Fractional ends are rounded first: 0.6 to 1 and 3.5 to 4.
INSTANTIATE_TEST_SUITE_P(Lines, ThinLineTest, ::testing::Values(
	LineCase{"Horizontal", BPoint(1, 2), BPoint(5, 2), {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
	LineCase{"Vertical", BPoint(3, 0), BPoint(3, 3), {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
	LineCase{"Diagonal", BPoint(0, 0), BPoint(3, 3), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
	LineCase{"AntiDiagonal", BPoint(4, 0), BPoint(1, 3), {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
	LineCase{"SinglePoint", BPoint(6, 6), BPoint(6, 6), {{6, 6}}},
	LineCase{"Shallow", BPoint(0, 0), BPoint(4, 1), {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
	LineCase{"Steep", BPoint(1, 0), BPoint(2, 4), {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}}},
	LineCase{"FractionalEndsRound", BPoint(0.6f, 1.4f), BPoint(3.5f, 1.2f),
		{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}),
	[](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ThinLineTest, EachPixelIsDrawnOnceInArithmeticModes)
{
	TestSurface s(10, 10);
	stroke_line(s.Get(), s.All(), BPoint(0, 0), BPoint(9, 6),
		state_with(make_color(0, 0, 0), B_OP_ADD), make_color(100, 100, 100));
	// A pixel visited twice would hold 200. The count of 10 is one pixel for each column from 0 to
	// 9.
	for (const auto& [x, y] : s.Marked())
		EXPECT_EQ(rgb(100, 100, 100), s.At(x, y)) << x << "," << y;
	EXPECT_EQ(10u, s.Marked().size());
}

TEST(ThinLineTest, LevelAndUprightLinesGoThroughEachMode)
{
	const uint32 background = rgb(100, 150, 200);
	const rgb_color color = make_color(120, 30, 60);
	// Inside the 12 by 12 surface on all sides, so pixels drawn beyond the clip would be seen.
	const ClipRect clip = {2, 1, 9, 8};
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER, B_OP_ADD, B_OP_SUBTRACT, B_OP_BLEND, B_OP_MIN,
			B_OP_MAX}) {
		SCOPED_TRACE(mode);
		// In over mode the line simply writes its colour; the other modes are expected to give
		// what apply_mode computes for one pixel.
		const uint32 expected = mode == B_OP_OVER ? rgb(120, 30, 60)
			: apply_mode(background, color, mode);
		TestSurface s(12, 12, background);
		// Drawn from the far end, reaching out of the clip at both ends.
		stroke_line(s.Get(), clip, BPoint(11, 3), BPoint(-5, 3), state_with(color, mode), color);
		stroke_line(s.Get(), clip, BPoint(6, 20), BPoint(6, -3), state_with(color, mode), color);
		// Level and upright lines outside the clip across their length draw nothing.
		stroke_line(s.Get(), clip, BPoint(0, 10), BPoint(11, 10), state_with(color, mode), color);
		stroke_line(s.Get(), clip, BPoint(0, 0), BPoint(0, 11), state_with(color, mode), color);

		// What is left after clipping: row 3 from column 2 to 9 and column 6 from row 1 to 8,
		// meeting at (6, 3).
		PixelSet drawn;
		for (int32 x = 2; x <= 9; x++)
			drawn.insert({x, 3});
		for (int32 y = 1; y <= 8; y++)
			drawn.insert({6, y});
		EXPECT_EQ(drawn, s.Marked(background)) << s.Picture(background);
		for (const auto& [x, y] : drawn) {
			// The crossing is drawn twice, once by each line.
			uint32 want = x == 6 && y == 3
				? (mode == B_OP_OVER ? expected : apply_mode(expected, color, mode)) : expected;
			EXPECT_EQ(want, s.At(x, y)) << x << "," << y;
		}
	}

	// A pattern alternates the high and the low colour along the line.
	TestSurface s(8, 1, rgb(10, 10, 10));
	// In add mode the low colour takes part as well: high pixels become 10 + 5 and low ones 10 +
	// 1. Over mode would have skipped the low ones.
	DrawState mixed = state_with(make_color(5, 5, 5), B_OP_ADD);
	mixed.low = make_color(1, 1, 1);
	mixed.pattern = B_MIXED_COLORS;
	stroke_line(s.Get(), s.All(), BPoint(0, 0), BPoint(7, 0), mixed, make_color(5, 5, 5));
	for (int32 x = 0; x < 8; x++)
		EXPECT_EQ(x % 2 == 0 ? rgb(15, 15, 15) : rgb(11, 11, 11), s.At(x, 0)) << x;
}

TEST(ThinLineTest, ClipsWithoutWalkingTheWholeLine)
{
	TestSurface s(10, 10);
	ClipRect clip = {2, 0, 4, 9};
	// The line spans two billion pixels, so it has to be cut to the clip before stepping starts or
	// the test would take far too long.
	stroke_line(s.Get(), clip, BPoint(-1e9f, 5), BPoint(1e9f, 5), state_with(make_color(0, 0, 0)),
		make_color(255, 255, 255));
	PixelSet expected = {{2, 5}, {3, 5}, {4, 5}};
	EXPECT_EQ(expected, s.Marked());

	// The clipped part of a slanted line keeps the pixels it has unclipped.
	TestSurface whole(10, 10), part(10, 10);
	stroke_line(whole.Get(), whole.All(), BPoint(0, 1), BPoint(9, 7),
		state_with(make_color(0, 0, 0)), make_color(255, 255, 255));
	// Stepping that started afresh from a rounded point at the clip's edge could shift the slope
	// by a pixel. Comparing with the uncut line catches that.
	stroke_line(part.Get(), ClipRect{3, 2, 7, 9}, BPoint(0, 1), BPoint(9, 7),
		state_with(make_color(0, 0, 0)), make_color(255, 255, 255));
	PixelSet inside;
	for (const auto& p : whole.Marked())
		if (p.first >= 3 && p.first <= 7 && p.second >= 2)
			inside.insert(p);
	EXPECT_EQ(inside, part.Marked());
}

TEST(ThickLineTest, PenThreeShortSegment)
{
	TestSurface s(9, 7);
	stroke_line(s.Get(), s.All(), BPoint(2, 3), BPoint(5, 3),
		state_with(make_color(0, 0, 0), B_OP_COPY, 3), make_color(255, 255, 255));
	// The picture has one text row for each pixel row, with '#' for marked pixels. The pen covers
	// one pixel either side of row 3 and also reaches one column past each end, so 2 to 5 becomes
	// 1 to 6.
	EXPECT_EQ(
		".........\n"
		".........\n"
		".######..\n"
		".######..\n"
		".######..\n"
		".........\n"
		".........\n", s.Picture());
}

TEST(ThickLineTest, PenThreeDiagonalHasRoundEnds)
{
	TestSurface s(8, 8);
	stroke_line(s.Get(), s.All(), BPoint(2, 2), BPoint(5, 5),
		state_with(make_color(0, 0, 0), B_OP_COPY, 3), make_color(255, 255, 255));
	// A square cap would reach the pixels beyond the end points' corners ((0, 2), (7, 5), ...).
	EXPECT_EQ(
		"........\n"
		".###....\n"
		".####...\n"
		".#####..\n"
		"..#####.\n"
		"...####.\n"
		"....###.\n"
		"........\n", s.Picture());
}

TEST(ThickLineTest, WidePenCapIsADisc)
{
	TestSurface s(11, 11);
	// With both ends equal the line has no length, so only the cap is seen. The offset (1, 3) is
	// 3.16 away and inside, while (2, 3) is 3.61 away and outside.
	stroke_line(s.Get(), s.All(), BPoint(5, 5), BPoint(5, 5),
		state_with(make_color(0, 0, 0), B_OP_COPY, 7), make_color(255, 255, 255));
	// Radius 3.5: the pixel centres within 3.5 of the point.
	EXPECT_EQ(
		"...........\n"
		"...........\n"
		"....###....\n"
		"...#####...\n"
		"..#######..\n"
		"..#######..\n"
		"..#######..\n"
		"...#####...\n"
		"....###....\n"
		"...........\n"
		"...........\n", s.Picture());
}

TEST(ThickLineTest, LineColourOverridesTheHighColour)
{
	TestSurface s(6, 6);
	stroke_line(s.Get(), s.All(), BPoint(1, 2), BPoint(4, 2),
		state_with(make_color(1, 2, 3), B_OP_COPY, 3), make_color(40, 50, 60));
	EXPECT_EQ(rgb(40, 50, 60), s.At(2, 2));
	// This pixel lies in the cap, beyond the line's first point, so the caps must use the line
	// colour too.
	EXPECT_EQ(rgb(40, 50, 60), s.At(0, 1));
}

TEST(ThickLineTest, ClipsAndSurvivesHugePens)
{
	TestSurface s(6, 6);
	ClipRect clip = {0, 0, 2, 5};
	stroke_line(s.Get(), clip, BPoint(0, 2), BPoint(5, 2),
		state_with(make_color(0, 0, 0), B_OP_COPY, 3), make_color(255, 255, 255));
	PixelSet expected;
	// The pen's rows 1 to 3 survive, cut at the clip's last column, 2.
	for (int32 y = 1; y <= 3; y++)
		for (int32 x = 0; x <= 2; x++)
			expected.insert({x, y});
	EXPECT_EQ(expected, s.Marked());

	TestSurface t(4, 4);
	// A width of 1e30 cannot be held as an integer, yet it must still cover the surface's 16
	// pixels.
	stroke_line(t.Get(), t.All(), BPoint(2, 2), BPoint(2, 2),
		state_with(make_color(0, 0, 0), B_OP_COPY, 1e30f), make_color(255, 255, 255));
	EXPECT_EQ(16u, t.Marked().size());
}

TEST(StrokeRectTest, OnePixelFrameDrawsEachPixelOnce)
{
	TestSurface s(7, 6);
	// The sides share their corners. In add mode a corner drawn by two sides would hold 100 and
	// not 50.
	stroke_rect(s.Get(), s.All(), BRect(1, 1, 5, 4), state_with(make_color(50, 50, 50), B_OP_ADD));
	EXPECT_EQ(
		".......\n"
		".#####.\n"
		".#...#.\n"
		".#...#.\n"
		".#####.\n"
		".......\n", s.Picture());
	for (const auto& [x, y] : s.Marked())
		EXPECT_EQ(rgb(50, 50, 50), s.At(x, y)) << x << "," << y;
}

TEST(StrokeRectTest, ThickPenIsCentredOnTheEdges)
{
	TestSurface s(10, 10);
	// The pen reaches one pixel to each side of the edges: the outer square is 1 to 8, and the
	// hole left inside is 4 to 5.
	stroke_rect(s.Get(), s.All(), BRect(2, 2, 7, 7), state_with(make_color(9, 9, 9), B_OP_ADD, 3));
	EXPECT_EQ(
		"..........\n"
		".########.\n"
		".########.\n"
		".########.\n"
		".###..###.\n"
		".###..###.\n"
		".########.\n"
		".########.\n"
		".########.\n"
		"..........\n", s.Picture());
	for (const auto& [x, y] : s.Marked())
		EXPECT_EQ(rgb(9, 9, 9), s.At(x, y)) << x << "," << y;
}

TEST(StrokeRectTest, TooSmallForAHoleIsSolid)
{
	TestSurface s(5, 5);
	// Two columns leave nothing between the left and right edges. All 6 pixels are filled, and add
	// mode shows that none is filled twice.
	stroke_rect(s.Get(), s.All(), BRect(1, 1, 2, 3), state_with(make_color(9, 9, 9), B_OP_ADD));
	EXPECT_EQ(6u, s.Marked().size());
	for (const auto& [x, y] : s.Marked())
		EXPECT_EQ(rgb(9, 9, 9), s.At(x, y));
}

TEST(DrawSurfaceTest, CopyKeepsThePixelsAndTheirAlpha)
{
	TestSurface src(3, 2);
	src.Set(0, 0, rgb(1, 2, 3));
	src.Set(1, 0, rgb(4, 5, 6, 0));
	src.Set(2, 1, rgb(7, 8, 9, 128));
	TestSurface dst(6, 5, rgb(99, 99, 99));
	// Both rectangles are 3 by 2, so pixels map one to one, moved by 2 across and 3 down.
	draw_surface(dst.Get(), dst.All(), src.Get(), BRect(0, 0, 2, 1), BRect(2, 3, 4, 4), B_OP_COPY);
	EXPECT_EQ(rgb(1, 2, 3), dst.At(2, 3));
	EXPECT_EQ(rgb(4, 5, 6, 0), dst.At(3, 3));
	EXPECT_EQ(rgb(7, 8, 9, 128), dst.At(4, 4));
	// This source pixel was never set. Copy mode still writes its black over the destination, as
	// it skips nothing.
	EXPECT_EQ(0xff000000u, dst.At(2, 4));
	EXPECT_EQ(rgb(99, 99, 99), dst.At(1, 3));
	EXPECT_EQ(rgb(99, 99, 99), dst.At(5, 4));
	EXPECT_EQ(rgb(99, 99, 99), dst.At(2, 2));
}

TEST(DrawSurfaceTest, OverSkipsTransparentSourcePixels)
{
	TestSurface src(2, 1);
	src.Set(0, 0, rgb(10, 10, 10, 0));
	// An alpha of 7 is not used for blending: any pixel that is not fully transparent is copied
	// whole and ends up opaque.
	src.Set(1, 0, rgb(20, 20, 20, 7));
	TestSurface dst(2, 1, rgb(99, 99, 99));
	draw_surface(dst.Get(), dst.All(), src.Get(), BRect(0, 0, 1, 0), BRect(0, 0, 1, 0), B_OP_OVER);
	EXPECT_EQ(rgb(99, 99, 99), dst.At(0, 0));
	EXPECT_EQ(rgb(20, 20, 20), dst.At(1, 0));
}

TEST(DrawSurfaceTest, ArithmeticModesUseTheSourcePixel)
{
	TestSurface src(4, 1);
	// The source has alpha 0, which over mode would skip; the arithmetic modes must use its colour
	// all the same.
	for (int32 x = 0; x < 4; x++)
		src.Set(x, 0, rgb(100, 100, 100, 0));
	TestSurface dst(4, 1, rgb(200, 50, 10));
	drawing_mode modes[] = {B_OP_ADD, B_OP_SUBTRACT, B_OP_BLEND, B_OP_MIN};
	for (int32 x = 0; x < 4; x++) {
		// Each pass draws a single column with its own mode, so the four results stay apart.
		draw_surface(dst.Get(), dst.All(), src.Get(), BRect(x, 0, x, 0), BRect(x, 0, x, 0),
			modes[x]);
	}
	EXPECT_EQ(rgb(255, 150, 110), dst.At(0, 0));
	EXPECT_EQ(rgb(100, 0, 0), dst.At(1, 0));
	EXPECT_EQ(rgb(150, 75, 55), dst.At(2, 0));
	EXPECT_EQ(rgb(100, 50, 10), dst.At(3, 0));
}

TEST(DrawSurfaceTest, ScalesWhenSizesDiffer)
{
	TestSurface src(2, 2);
	src.Set(0, 0, rgb(1, 0, 0));
	src.Set(1, 0, rgb(2, 0, 0));
	src.Set(0, 1, rgb(3, 0, 0));
	src.Set(1, 1, rgb(4, 0, 0));
	TestSurface up(4, 4);
	// Doubling turns each source pixel into a 2 by 2 block, so the source index is x / 2 and y /
	// 2, rounded down.
	draw_surface(up.Get(), up.All(), src.Get(), BRect(0, 0, 1, 1), BRect(0, 0, 3, 3), B_OP_COPY);
	for (int32 y = 0; y < 4; y++)
		for (int32 x = 0; x < 4; x++)
			EXPECT_EQ(src.At(x / 2, y / 2), up.At(x, y)) << x << "," << y;

	TestSurface down(1, 1);
	draw_surface(down.Get(), down.All(), up.Get(), BRect(0, 0, 3, 3), BRect(0, 0, 0, 0),
		B_OP_COPY);
	// Shrinking takes one source pixel, here the top left, and does not average: red would
	// otherwise be between 1 and 4.
	EXPECT_EQ(rgb(1, 0, 0), down.At(0, 0));
}

TEST(DrawSurfaceTest, ClipsToDestinationAndSource)
{
	TestSurface src(3, 3, rgb(5, 5, 5));
	TestSurface dst(6, 6);
	// Column 3 is inside this clip, so its staying empty is due to the source's edge and not to
	// the clip.
	ClipRect clip = {0, 0, 3, 5};
	// The source reaches past its own surface by one column; that column draws nothing.
	draw_surface(dst.Get(), clip, src.Get(), BRect(1, 0, 3, 2), BRect(1, 1, 3, 3), B_OP_COPY);
	PixelSet expected = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}};
	EXPECT_EQ(expected, dst.Marked());

	// A source rectangle with right before left draws nothing; the checks below would not find row
	// 3 untouched at column 0 if it spilled.
	draw_surface(dst.Get(), dst.All(), src.Get(), BRect(0, 0, -1, 2), BRect(0, 0, 2, 2),
		B_OP_COPY);
	draw_surface(dst.Get(), dst.All(), src.Get(), BRect(0, 0, 2, 2), BRect(-1e30f, 0, 1e30f, 2),
		B_OP_COPY);
	// A destination far larger than any surface still maps every drawn pixel into the source.
	for (int32 y = 0; y < 3; y++)
		for (int32 x = 0; x < 6; x++)
			EXPECT_EQ(rgb(5, 5, 5), dst.At(x, y)) << x << "," << y;
	// Column 0 of row 3 was outside the first copy too, so black here means that the wide one
	// stopped at row 2.
	EXPECT_EQ(0xff000000u, dst.At(0, 3));
}

TEST(DrawSurfaceTest, SourceBeforeItsSurfaceDrawsNothingThere)
{
	TestSurface src(3, 3);
	for (int32 y = 0; y < 3; y++)
		for (int32 x = 0; x < 3; x++)
			src.Set(x, y, rgb(x + 1, y + 1, 0));
	// Adding 1 to both coordinates gives every source pixel its own colour, none of them the black
	// of the background.
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER, B_OP_ADD}) {
		TestSurface dst(6, 6);
		draw_surface(dst.Get(), dst.All(), src.Get(), BRect(-1, -1, 1, 1), BRect(3, 3, 5, 5), mode);
		PixelSet expected = {{4, 4}, {5, 4}, {4, 5}, {5, 5}};
		EXPECT_EQ(expected, dst.Marked()) << mode;
		// The missing first row and column are cut off and the rest is not moved up: source (0, 0)
		// still lands at (4, 4), one in from the destination's corner.
		EXPECT_EQ(rgb(1, 1, 0), dst.At(4, 4)) << mode;
		EXPECT_EQ(rgb(2, 2, 0), dst.At(5, 5)) << mode;
	}
}

TEST(DrawSurfaceTest, CopyOntoItselfReadsTheOriginal)
{
	TestSurface s(4, 1);
	for (int32 x = 0; x < 4; x++)
		s.Set(x, 0, rgb(x + 1, 0, 0));
	// Source and destination overlap by two pixels. Copying from left to right in place would read
	// pixels already overwritten and spread the first value, 1, over the whole row.
	draw_surface(s.Get(), s.All(), s.Get(), BRect(0, 0, 2, 0), BRect(1, 0, 3, 0), B_OP_COPY);
	EXPECT_EQ(rgb(1, 0, 0), s.At(0, 0));
	EXPECT_EQ(rgb(1, 0, 0), s.At(1, 0));
	EXPECT_EQ(rgb(2, 0, 0), s.At(2, 0));
	EXPECT_EQ(rgb(3, 0, 0), s.At(3, 0));
}

}	// namespace
}	// namespace BPrivate
