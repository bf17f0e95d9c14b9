// Where the whole-window scale comes from, which source wins, bad values, and the fit to the screen.
#include "interface/server/DisplayScale.h"

#include <gtest/gtest.h>

namespace BPrivate {
namespace {

struct ScaleCase {
	const char* name;
	const char* pelmoraScale;
	const char* gdkScale;
	const char* xftDpi;
	int32 usableHeight;
	int32 expected;
};

class DisplayScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DisplayScaleTest, ChoosesTheFirstGoodSourceThatFits)
{
	const ScaleCase& c = GetParam();
	ScaleSources sources = {c.pelmoraScale, c.gdkScale, c.xftDpi};
	EXPECT_EQ(c.expected, choose_display_scale(sources, c.usableHeight));
}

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
	ScaleCase{"UnknownHeightKeepsTheScale", "3", nullptr, nullptr, 0, 3}),
	[](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

struct ResourceCase {
	const char* name;
	const char* database;
	const char* expected;
};

class XResourceTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(XResourceTest, FindsTheValueOfItsName)
{
	const ResourceCase& c = GetParam();
	EXPECT_EQ(c.expected, find_x_resource(c.database, "Xft.dpi"));
}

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

}	// namespace
}	// namespace BPrivate
