// The system colour map and the nearest-entry lookup.
#include <GraphicsDefs.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(PaletteTest, MatchesTheSystemMapFile)
{
	std::ifstream in(PELMORA_SHARED_DIR "/system-palette.txt");
	if (!in)
		GTEST_SKIP() << "the colour map file is not there";
	const rgb_color* colors = system_colors();
	int entries = 0;
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		std::istringstream fields(line);
		// Read as ints, since extraction into a uint8 would take a single character and not a
		// number.
		int index, red, green, blue, alpha;
		ASSERT_TRUE(fields >> index >> red >> green >> blue >> alpha) << line;
		ASSERT_GE(index, 0);
		ASSERT_LT(index, 256);
		EXPECT_EQ(red, colors[index].red) << index;
		EXPECT_EQ(green, colors[index].green) << index;
		EXPECT_EQ(blue, colors[index].blue) << index;
		EXPECT_EQ(alpha, colors[index].alpha) << index;
		entries++;
	}
	EXPECT_EQ(256, entries);
}

TEST(PaletteTest, EveryEntryMapsToAnEntryOfItsColour)
{
	const rgb_color* colors = system_colors();
	// Leaves out entry 255, the transparent one, which has its own test.
	for (int i = 0; i < 255; i++) {
		uint8 index = index_for_color(colors[i]);
		// A colour may occur more than once in the map, so colours are compared and not indices. A
		// repeated colour must give an index no later than the entry's own.
		EXPECT_EQ(colors[i], colors[index]) << i;
		EXPECT_LE(index, i);
	}
}

struct NearestCase {
	rgb_color color;
	rgb_color expected;
};

class PaletteNearestTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(PaletteNearestTest, FindsTheClosestEntry)
{
	const NearestCase& c = GetParam();
	EXPECT_EQ(c.expected, system_colors()[index_for_color(c.color)]);
}

// A grey of 3 is 3 away from 0 and 5 away from 8, so it goes down; 5 is 3 away from 8 and goes up.
// The cases with alpha 0 show that alpha does not affect the match.
INSTANTIATE_TEST_SUITE_P(Colours, PaletteNearestTest, ::testing::Values(
	NearestCase{{3, 3, 3, 255}, {0, 0, 0, 255}},
	NearestCase{{5, 5, 5, 255}, {8, 8, 8, 255}},
	NearestCase{{255, 255, 255, 0}, {255, 255, 255, 255}},
	NearestCase{{216, 216, 216, 0}, {216, 216, 216, 255}},
	NearestCase{{92, 92, 92, 255}, {88, 88, 88, 255}}));

TEST(PaletteTest, TransparentColourKeepsItsMeaning)
{
	EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, index_for_color(B_TRANSPARENT_COLOR));
	// The entry itself must be transparent, or the lookup above would lead to a visible colour.
	EXPECT_EQ(0, system_colors()[B_TRANSPARENT_MAGIC_CMAP8].alpha);
	// White is an ordinary entry, never the transparent one.
	EXPECT_NE(B_TRANSPARENT_MAGIC_CMAP8, index_for_color(make_color(255, 255, 255)));
}

}	// namespace
