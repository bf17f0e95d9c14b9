// Where the whole-window scale comes from, which source wins, bad values, and the fit to the screen.
#include "interface/server/DisplayScale.h"

#include <gtest/gtest.h>

namespace BPrivate {
namespace {

// Runs tables of inputs through three functions: one chooses a whole-number window scale, one
// finds a value in X resource text, and one tells whether X11 output is shown crisp. Each row
// becomes a test of its own, named by the row's first field, and the rows share no state. The
// scale rows show the order of sources: own variable, output scale, GDK, then Xft dpi. The chosen
// scale is then lowered if the screen is too low for it.
struct ScaleCase {
	// Becomes part of the test's name, so it must be unique in its table and made of letters,
	// digits or underscores.
	const char* name;
	// Null means not set. Values outside 1 to 4 or with trailing junk are passed over for the next
	// source, while blanks around a number are accepted.
	const char* pelmoraScale;
	// Unlike the own variable, a number above four is cut to four, not passed over: "7" gives 4.
	const char* gdkScale;
	// Divided by 96 and rounded, then held to 1 to 4: 150 / 96 = 1.56 gives 2, 143.5 / 96 = 1.49
	// gives 1, and 960 gives 10, cut to 4.
	const char* xftDpi;
	// Pixels when outputScale is 0, logical units otherwise. 0 means unknown and lowers nothing.
	int32 usableHeight;
	int32 expected;
	// 0 means that no output scale is known. It comes last with a default so that the rows without
	// one can leave it out.
	int32 outputScale = 0;
};

class DisplayScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DisplayScaleTest, ChoosesTheFirstGoodSourceThatFits)
{
	const ScaleCase& c = GetParam();
	ScaleSources sources = {c.pelmoraScale, c.gdkScale, c.xftDpi, c.outputScale};
	EXPECT_EQ(c.expected, choose_display_scale(sources, c.usableHeight));
}

// The fit needs 480 units of height: at 1040 pixels a scale of 4 would need 1920 and 3 would need
// 1440, so 2 is left, needing 960. A scale equal to the output's needs just 480 logical units, so
// 2 on output 2 holds at 480 and drops at 479. Any other scale s needs 480 * s logical units: 3 on
// output 2 at 800 drops to 2. Scale 1 is kept even on a screen too low for it.
INSTANTIATE_TEST_SUITE_P(Sources, DisplayScaleTest, ::testing::Values(
	ScaleCase{"NothingSaid", nullptr, nullptr, nullptr, 2100, 1},
	ScaleCase{"OwnVariable", "3", nullptr, nullptr, 2100, 3},
	ScaleCase{"OwnVariableBeforeGdk", "1", "2", "192", 2100, 1},
	ScaleCase{"GdkBeforeXft", nullptr, "2", "288", 2100, 2},
	ScaleCase{"XftDpi192", nullptr, nullptr, "192", 2100, 2},
	ScaleCase{"XftDpi96", nullptr, nullptr, "96", 2100, 1},
	ScaleCase{"XftDpiRoundsUp", nullptr, nullptr, "150", 2100, 2},
	ScaleCase{"XftDpiRoundsDown", nullptr, nullptr, "143.5", 2100, 1},
	ScaleCase{"XftDpiNeverBelowOne", nullptr, nullptr, "20", 2100, 1},
	ScaleCase{"XftDpiAtMostFour", nullptr, nullptr, "960", 2100, 4},
	ScaleCase{"GdkAtMostFour", nullptr, "7", nullptr, 2100, 4},
	ScaleCase{"OwnVariableAboveFourPassedOver", "5", "2", nullptr, 2100, 2},
	ScaleCase{"OwnVariableZeroPassedOver", "0", nullptr, "192", 2100, 2},
	ScaleCase{"OwnVariableNotANumber", "two", nullptr, nullptr, 2100, 1},
	ScaleCase{"OwnVariableTrailingJunk", "2x", "3", nullptr, 2100, 3},
	ScaleCase{"OwnVariableEmpty", "", "2", nullptr, 2100, 2},
	ScaleCase{"OwnVariableBlanksAround", " 2 ", nullptr, nullptr, 2100, 2},
	ScaleCase{"GdkNegative", nullptr, "-2", "192", 2100, 2},
	ScaleCase{"GdkHuge", nullptr, "99999999999999999999", nullptr, 2100, 1},
	ScaleCase{"XftDpiNotANumber", nullptr, nullptr, "high", 2100, 1},
	ScaleCase{"XftDpiInfinite", nullptr, nullptr, "inf", 2100, 1},
	ScaleCase{"LoweredToFit1080", "4", nullptr, nullptr, 1040, 2},
	ScaleCase{"FitsExactly", "2", nullptr, nullptr, 960, 2},
	ScaleCase{"OnePixelShort", "2", nullptr, nullptr, 959, 1},
	ScaleCase{"SmallScreenKeepsOne", nullptr, nullptr, nullptr, 300, 1},
	ScaleCase{"UnknownHeightKeepsTheScale", "3", nullptr, nullptr, 0, 3},
	// Wayland: the output's scale, the fit in logical units.
	ScaleCase{"OutputScale", nullptr, nullptr, nullptr, 1600, 2, 2},
	ScaleCase{"OutputScaleBeforeGdkAndXft", nullptr, "3", "288", 1600, 2, 2},
	ScaleCase{"OwnVariableBeforeOutputScale", "1", nullptr, nullptr, 1600, 1, 2},
	ScaleCase{"OutputScaleAtMostFour", nullptr, nullptr, nullptr, 4000, 4, 6},
	ScaleCase{"OutputScaleOne", nullptr, "2", nullptr, 1600, 1, 1},
	ScaleCase{"Laptop1280x800LogicalKeepsTwo", nullptr, nullptr, nullptr, 800, 2, 2},
	ScaleCase{"Output3At720LogicalKeepsThree", nullptr, nullptr, nullptr, 720, 3, 3},
	ScaleCase{"OutputScaleFitsExactly", nullptr, nullptr, nullptr, 480, 2, 2},
	ScaleCase{"OutputScaleOneLogicalShort", nullptr, nullptr, nullptr, 479, 1, 2},
	// Another scale than the output's is enlarged by the compositor: a pixel a logical unit.
	ScaleCase{"OwnThreeOnOutputTwoLoweredToTwo", "3", nullptr, nullptr, 800, 2, 2},
	ScaleCase{"OwnTwoOnOutputOneLoweredToFit", "2", nullptr, nullptr, 800, 1, 1},
	ScaleCase{"OwnTwoOnOutputOneFits", "2", nullptr, nullptr, 960, 2, 1}),
	[](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

struct ResourceCase {
	const char* name;
	// May be null, which expects the same result as a database without the name.
	const char* database;
	const char* expected;
};

class XResourceTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(XResourceTest, FindsTheValueOfItsName)
{
	const ResourceCase& c = GetParam();
	EXPECT_EQ(c.expected, find_x_resource(c.database, "Xft.dpi"));
}

// The name must match in full up to the colon, so Xft.dpiScale does not count, and a line without
// a colon is ignored. Blanks and tabs around name and value are dropped.
INSTANTIATE_TEST_SUITE_P(Databases, XResourceTest, ::testing::Values(
	ResourceCase{"AsXrdbWritesIt", "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", "192"},
	ResourceCase{"LastLineWithoutNewline", "Xcursor.size:\t48\nXft.dpi:\t144", "144"},
	ResourceCase{"BlanksAround", "  Xft.dpi :  96  \n", "96"},
	ResourceCase{"Missing", "Xft.antialias:\t1\n", ""},
	ResourceCase{"LongerNameIsAnother", "Xft.dpiScale:\t2\n", ""},
	ResourceCase{"NoColon", "Xft.dpi 192\n", ""},
	ResourceCase{"Empty", "", ""},
	ResourceCase{"None", nullptr, ""}),
	[](const ::testing::TestParamInfo<ResourceCase>& info) { return std::string(info.param.name); });

// Whether XWayland shows the game crisp, which keeps a plain start on X11 in a Wayland session.
struct CrispCase {
	const char* name;
	const char* gdkScale;
	const char* xftDpi;
	int32 screenHeight;	// XWayland's screen
	int32 outputScale;
	int32 outputHeight;	// the output's own pixels
	bool expected;
};

class X11CrispTest : public ::testing::TestWithParam<CrispCase> {};

TEST_P(X11CrispTest, NeedsTheOutputsPixelsAndItsScaleSaid)
{
	const CrispCase& c = GetParam();
	// The own variable is always "3" here and must not count as the session stating its scale: the
	// row OneToOneSaysNothing has it too and still expects false.
	ScaleSources x11 = {"3", c.gdkScale, c.xftDpi};
	EXPECT_EQ(c.expected, x11_shown_crisp(x11, c.screenHeight, c.outputScale, c.outputHeight));
}

// Scale 1 is crisp. Above that, XWayland's screen must be as high as the output's own pixels, and
// GDK or Xft must state the output's scale: 192 / 96 = 2 suits output 2 but not output 3. A screen
// of 800 on an output of 1600 is enlarged, so it fails whatever the dpi says.
INSTANTIATE_TEST_SUITE_P(Sessions, X11CrispTest, ::testing::Values(
	CrispCase{"ScaleOneAlways", nullptr, nullptr, 768, 1, 768, true},
	CrispCase{"GnomeOneToOneWithXftDpi", nullptr, "192", 1600, 2, 1600, true},
	CrispCase{"GnomeOneToOneWithGdkScale", "2", nullptr, 1600, 2, 1600, true},
	CrispCase{"OneToOneSaysNothing", nullptr, nullptr, 1600, 2, 1600, false},
	CrispCase{"OneToOneSaysAnotherScale", nullptr, "192", 2400, 3, 2400, false},
	CrispCase{"EnlargedLogicalScreen", nullptr, nullptr, 800, 2, 1600, false},
	CrispCase{"EnlargedEvenWithXftDpi", nullptr, "192", 800, 2, 1600, false},
	CrispCase{"FractionalLogicalScreen", nullptr, "144", 1066, 2, 1600, false},
	CrispCase{"UnknownOutputHeight", nullptr, "192", 1600, 2, 0, false}),
	[](const ::testing::TestParamInfo<CrispCase>& info) { return std::string(info.param.name); });

}	// namespace
}	// namespace BPrivate
