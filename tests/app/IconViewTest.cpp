/*
 * Checks the icon pictures first as raw bytes, then as pixels in a real window. Each byte is a
 * colour index, stored row by row, from 0 for full black up to 27 for the background. The picture
 * tests read the arrays directly and need no application. The last test starts one and compares
 * what the display shows with the palette entry of each byte.
 */
#include "IconView.h"
#include "Icons.h"

#include <TestApp.h>

#include <gtest/gtest.h>

#include <HeadlessDisplay.h>
#include <Window.h>

#include <algorithm>
#include <cstring>

namespace {

struct Icon {
	const char* name;
	const uchar* data;
};

const Icon kIcons[] = {
	{"left", left_raw}, {"right", right_raw}, {"cw", cw_raw},
	{"ccw", ccw_raw}, {"fast", fast_raw}, {"drop", drop_raw},
};

// Nothing checks the range here: x and y must both lie in 0 to kIconSize - 1.
uchar
at(const uchar* data, int x, int y)
{
	return data[y * kIconSize + x];
}

// How many pixels of a row are dark (more than half covered).
int
dark_in_row(const uchar* data, int y)
{
	// The limit of 14 splits the range 0 to 27 in half: index 13 counts as dark, 14 does not.
	int count = 0;
	for (int x = 0; x < kIconSize; x++)
		count += at(data, x, y) < 14 ? 1 : 0;
	return count;
}

}	// namespace


TEST(IconViewTest, PicturesAreDarkStrokesOnTheWindowGrey)
{
	for (const Icon& icon : kIcons) {
		int black = 0;
		int edge = 0;
		int background = 0;
		for (int i = 0; i < kIconBytes; i++) {
			ASSERT_LE(icon.data[i], 27) << icon.name << " pixel " << i;
			black += icon.data[i] == 0;
			edge += icon.data[i] > 0 && icon.data[i] < 27;
			background += icon.data[i] == 27;
		}
		EXPECT_GT(black, 40) << icon.name;
		EXPECT_GT(edge, 10) << icon.name << " has no anti-aliased edge";
		EXPECT_GT(background, kIconBytes / 3) << icon.name;
		EXPECT_EQ(27, at(icon.data, 0, 0)) << icon.name;
		EXPECT_EQ(27, at(icon.data, 23, 23)) << icon.name;
	}
}

TEST(IconViewTest, OppositeActionsAreMirrorImages)
{
	for (int y = 0; y < kIconSize; y++) {
		for (int x = 0; x < kIconSize; x++) {
			// Column 0 is paired with the last column, so each row of one picture must read
			// backwards in the other.
			ASSERT_EQ(at(left_raw, x, y), at(right_raw, kIconSize - 1 - x, y)) << x << "," << y;
			ASSERT_EQ(at(cw_raw, x, y), at(ccw_raw, kIconSize - 1 - x, y)) << x << "," << y;
		}
	}
	// Two equal copies of a symmetric picture would pass the loop above, so the pair must also
	// differ.
	EXPECT_NE(0, memcmp(left_raw, right_raw, kIconBytes));
	EXPECT_NE(0, memcmp(cw_raw, ccw_raw, kIconBytes));
}

TEST(IconViewTest, LeftArrowPointsLeft)
{
	// The head is at the left: the tallest dark column lies in the left half.
	int tallest = 0;
	int column = -1;
	for (int x = 0; x < kIconSize; x++) {
		int count = 0;
		for (int y = 0; y < kIconSize; y++)
			count += at(left_raw, x, y) < 14;
		// A tie keeps the leftmost of the tallest columns.
		if (count > tallest) {
			tallest = count;
			column = x;
		}
	}
	EXPECT_LT(column, kIconSize / 2);
}

TEST(IconViewTest, DropEndsOnABarTheFastArrowLacks)
{
	// The drop picture's bar is a wide dark row near the bottom; the fast arrow's bottom is its tip.
	int dropWidest = 0;
	int fastWidest = 0;
	for (int y = 18; y < kIconSize; y++) {
		dropWidest = std::max(dropWidest, dark_in_row(drop_raw, y));
		fastWidest = std::max(fastWidest, dark_in_row(fast_raw, y));
	}
	EXPECT_GE(dropWidest, 16);
	EXPECT_LT(fastWidest, 10);
}

TEST(IconViewTest, DrawsThePictureUnscaledAtItsOrigin)
{
	TestApp app;
	// BRect edges are inclusive, so the view's 8 to 31 spans 24 pixels.
	BWindow* window = new BWindow(BRect(100, 100, 139, 139), "icon", B_TITLED_WINDOW, 0);
	window->AddChild(new IconView(BRect(8, 8, 31, 31), cw_raw));
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());

	const rgb_color* palette = system_colors();
	for (int y = 0; y < kIconSize; y++) {
		for (int x = 0; x < kIconSize; x++) {
			rgb_color pixel = app.Display()->PixelAt(window, x + 8, y + 8);
			ASSERT_EQ(palette[at(cw_raw, x, y)], pixel) << x << "," << y;
		}
	}
	// Quit() needs the window locked, and deletes it together with its child view.
	window->Lock();
	window->Quit();
}
