// The rasteriser on surfaces of 2 and 3 pixels a unit: every drawing equals the same drawing at
// one pixel a unit with each pixel made a whole block.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace BPrivate {
namespace {

constexpr int32 kUnits = 24;

// A surface of kUnits × kUnits units at `scale` pixels a unit.
class UnitSurface {
public:
	// Scale multiplies both sides, so the buffer grows with its square: 24 × 24 pixels at scale 1,
	// 72 × 72 at scale 3.
	explicit UnitSurface(int32 scale, uint32 fill = 0xff203040u)
		: fPixels((size_t)kUnits * scale * kUnits * scale, fill), fScale(scale) {}

	Surface Get()
	{
		// Width, height and row step are given in pixels, and the scale goes along with them so
		// that drawing calls can keep using units.
		const int32 side = kUnits * fScale;
		return Surface{fPixels.data(), side, side, side, fScale};
	}
	// Takes pixels, not units. At scale 2 a row holds 48 pixels, so pixel (5, 1) is element 53.
	uint32 At(int32 x, int32 y) const { return fPixels[(size_t)y * kUnits * fScale + x]; }
	int32 Scale() const { return fScale; }

private:
	std::vector<uint32> fPixels;
	int32 fScale;
};

// A picture of scale 1 or more for the copies: stripes and a dot, so that any slip shows.
UnitSurface
picture(int32 scale)
{
	UnitSurface source(scale, 0xff000000u);
	ClipRect all = {0, 0, kUnits - 1, kUnits - 1};
	fill_rect(source.Get(), all, BRect(0, 0, 7, 3), state_with(make_color(250, 10, 10)));
	fill_rect(source.Get(), all, BRect(2, 4, 3, 9), state_with(make_color(10, 250, 10)));
	// Rectangle edges are inclusive, so equal corners still fill one unit, which is the dot.
	fill_rect(source.Get(), all, BRect(6, 6, 6, 6), state_with(make_color(10, 10, 250)));
	return source;
}

// One drawing, run once at scale 1 and once enlarged. It must depend on nothing but the surface it
// is given, or the two results could not be compared.
struct ScaledCase {
	const char* name;
	std::function<void(const Surface&)> draw;
};

// The clip is in units, so the same one serves each scale.
const ClipRect kAll = {0, 0, kUnits - 1, kUnits - 1};

// Fills a square, then darkens its bottom and right edges and lightens its left and top ones.
// Adding and subtracting build up, so a pixel that one stroke touches twice comes out different
// from one touched once, which a plain copy would hide. The strokes also share corners, where
// their effects combine.
void
bevelled_cell(const Surface& s, float x0, float y0)
{
	// The second case starts at (14, -9) and so reaches (32, 9), past the right and top edges of
	// the 24 units.
	const float x1 = x0 + 18, y1 = y0 + 18;
	fill_rect(s, kAll, BRect(x0, y0, x1, y1), state_with(make_color(200, 0, 0)));
	DrawState dark = state_with(make_color(32, 32, 32), B_OP_SUBTRACT);
	stroke_line(s, kAll, BPoint(x1, y1), BPoint(x0, y1), dark, dark.high);
	stroke_line(s, kAll, BPoint(x1, y1), BPoint(x1, y0), dark, dark.high);
	DrawState light = state_with(make_color(32, 32, 32), B_OP_ADD);
	stroke_line(s, kAll, BPoint(x0, y0), BPoint(x0, y1), light, light.high);
	stroke_line(s, kAll, BPoint(x0, y0), BPoint(x1, y0), light, light.high);
}

const ScaledCase kCases[] = {
	{"BevelledCell", [](const Surface& s) { bevelled_cell(s, 2, 3); }},
	{"BevelledCellHalfOutside", [](const Surface& s) { bevelled_cell(s, 14, -9); }},
	{"BlendedFill", [](const Surface& s) {
		fill_rect(s, kAll, BRect(1, 1, 20, 12), state_with(make_color(0, 0, 0), B_OP_BLEND));
	}},
	{"PatternedFill", [](const Surface& s) {
		DrawState state = state_with(make_color(255, 255, 0));
		// A mixed pattern uses both colours, so the low one is set as well. The pattern has to
		// advance by unit, not by pixel, for the blocks to match.
		state.low = make_color(0, 0, 90);
		state.pattern = B_MIXED_COLORS;
		fill_rect(s, kAll, BRect(3, 2, 17, 19), state);
	}},
	{"FrameOfPenOne", [](const Surface& s) {
		stroke_rect(s, kAll, BRect(2, 2, 21, 15), state_with(make_color(90, 90, 90)));
	}},
	{"FrameOfPenThreeAdded", [](const Surface& s) {
		stroke_rect(s, kAll, BRect(4, 4, 19, 19), state_with(make_color(60, 0, 0), B_OP_ADD, 3));
	}},
	{"SlantedLine", [](const Surface& s) {
		DrawState state = state_with(make_color(255, 255, 255));
		stroke_line(s, kAll, BPoint(1, 20), BPoint(22, 3), state, state.high);
	}},
	{"SegmentStrokesOfPenThree", [](const Surface& s) {
		// Part of a segment-font glyph: round caps and joins, a slanted stroke.
		DrawState state = state_with(make_color(0, 0, 0), B_OP_COPY, 3);
		state.cap = B_ROUND_CAP;
		state.join = B_ROUND_JOIN;
		stroke_line(s, kAll, BPoint(4, 5), BPoint(14, 5), state, state.high);
		stroke_line(s, kAll, BPoint(14, 5), BPoint(9, 15), state, state.high);
		// Ends at y 25, beyond the last unit, 23, so the round cap is cut by the clip.
		stroke_line(s, kAll, BPoint(9, 15), BPoint(9, 25), state, state.high);
	}},
	{"ClippedLineAndFill", [](const Surface& s) {
		const ClipRect clip = {5, 6, 15, 12};
		DrawState state = state_with(make_color(0, 200, 200));
		stroke_line(s, clip, BPoint(0, 9), BPoint(23, 9), state, state.high);
		stroke_line(s, clip, BPoint(0, 0), BPoint(23, 23), state, state.high);
		// Of rows 11 to 23 only 11 and 12 lie inside the clip, and of the columns only 5 to 15.
		fill_rect(s, clip, BRect(0, 11, 23, 23), state_with(make_color(9, 9, 9)));
	}},
	{"PictureOfOnePixelAUnit", [](const Surface& s) {
		UnitSurface source = picture(1);
		// The source keeps scale 1 whatever the target has, so each of its pixels must spread over
		// a whole block.
		draw_surface(s, kAll, source.Get(), BRect(0, 0, 9, 9), BRect(3, 3, 12, 12), B_OP_COPY);
	}},
	{"PictureOfTheSameScale", [](const Surface& s) {
		UnitSurface source = picture(s.scale);
		draw_surface(s, kAll, source.Get(), BRect(0, 0, 9, 9), BRect(5, 2, 14, 11), B_OP_COPY);
	}},
	{"PictureEnlargedAndAdded", [](const Surface& s) {
		UnitSurface source = picture(s.scale);
		// Eight units onto sixteen: each source unit covers 2 × 2 target units.
		draw_surface(s, kAll, source.Get(), BRect(0, 0, 7, 7), BRect(1, 1, 16, 16), B_OP_ADD);
	}},
	{"PictureReducedOver", [](const Surface& s) {
		UnitSurface source = picture(1);
		// Ten units onto five, so source units have to be dropped or merged in the same way at
		// each scale.
		draw_surface(s, kAll, source.Get(), BRect(0, 0, 9, 9), BRect(0, 10, 4, 14), B_OP_OVER);
	}},
	{"PictureOntoItself", [](const Surface& s) {
		fill_rect(s, kAll, BRect(0, 0, 5, 5), state_with(make_color(1, 2, 250)));
		// Source and target are the same pixels and overlap in units 3 to 9. A copy that ran in
		// the wrong order would read units it had already overwritten.
		draw_surface(s, kAll, s, BRect(0, 0, 9, 9), BRect(3, 3, 12, 12), B_OP_COPY);
	}},
};

class ScaledRenderTest : public ::testing::TestWithParam<std::tuple<ScaledCase, int32>> {};

TEST_P(ScaledRenderTest, EveryPixelIsItsUnitAtScaleOne)
{
	const ScaledCase& c = std::get<0>(GetParam());
	const int32 n = std::get<1>(GetParam());
	// Both surfaces start with the same fill, so pixels the drawing should leave alone are
	// compared too.
	UnitSurface one(1);
	UnitSurface scaled(n);
	c.draw(one.Get());
	c.draw(scaled.Get());
	int32 wrong = 0;
	for (int32 y = 0; y < kUnits * n; y++) {
		for (int32 x = 0; x < kUnits * n; x++) {
			// Integer division finds the unit: at scale 3, pixel (7, 5) belongs to unit (2, 1).
			// The count goes up only on a mismatch, and the first five are printed while the rest
			// are still counted.
			if (scaled.At(x, y) != one.At(x / n, y / n) && wrong++ < 5) {
				ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
					<< scaled.At(x, y) << ", its unit " << one.At(x / n, y / n);
			}
		}
	}
	EXPECT_EQ(0, wrong);
}

INSTANTIATE_TEST_SUITE_P(Drawings, ScaledRenderTest,
	::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(2, 3, 4)),
	[](const ::testing::TestParamInfo<std::tuple<ScaledCase, int32>>& info) {
		// Gives names such as SlantedLineAtScale3. Test names must be unique and made of letters,
		// digits and underscores, so the names in kCases have to keep to that.
		return std::string(std::get<0>(info.param).name) + "AtScale"
			+ std::to_string(std::get<1>(info.param));
	});

}	// namespace
}	// namespace BPrivate
