/*
 * Paints the icon from twelve grid blocks, scaling each to whole pixels and giving it a light top
 * and left edge and a dark bottom and right one. Pixels under no block stay 0, fully transparent.
 */
#include "AppIcon.h"

#include <algorithm>
#include <cmath>

const char* const kDesktopEntry = "com.vorlund.Pelmora";
const int32 kWindowIconSizes[] = {16, 22, 24, 32, 48, 64};
const int32 kWindowIconSizeCount = sizeof(kWindowIconSizes) / sizeof(kWindowIconSizes[0]);

namespace {

struct IconCell {
	int x;
	int y;
	uint8 red;
	uint8 green;
	uint8 blue;
};

// The bent piece, the square and the bar of the game's colours, on a 4 × 4 grid.
const IconCell kCells[] = {
	{0, 1, 192, 93, 70}, {0, 2, 192, 93, 70}, {0, 3, 192, 93, 70}, {1, 1, 192, 93, 70},
	{1, 2, 61, 89, 133}, {2, 2, 61, 89, 133}, {1, 3, 61, 89, 133}, {2, 3, 61, 89, 133},
	{3, 0, 179, 91, 204}, {3, 1, 179, 91, 204}, {3, 2, 179, 91, 204}, {3, 3, 179, 91, 204},
};
const int kBevel = 32;

// Halves to even, as the generator's rounding does, so both draw the same pixels.
int
round_even(double value)
{
	return (int)std::nearbyint(value);
}

uint32
component(int value)
{
	// Keeps a bevelled channel within its eight bits; a sum above 255 would spill into the
	// neighbouring channel when shifted.
	return (uint32)std::clamp(value, 0, 255);
}

}	// namespace


std::vector<uint32>
DrawAppIcon(int32 size)
{
	// A size of zero or less gives an empty vector, and the loops below then write nothing.
	std::vector<uint32> pixels((size_t)std::max<int32>(size, 0) * std::max<int32>(size, 0), 0);
	const double cell = size / 4.0;
	const int edge = std::max(1, round_even(size / 32.0));
	for (const IconCell& c : kCells) {
		const int x0 = round_even(c.x * cell);
		const int y0 = round_even(c.y * cell);
		// A block ends one pixel before the next one starts, so rounding leaves no gap or overlap:
		// at size 22 a cell is 5.5, and the columns start at 0, 6, 11 and 16.
		const int x1 = round_even((c.x + 1) * cell) - 1;
		const int y1 = round_even((c.y + 1) * cell) - 1;
		for (int y = y0; y <= y1 && y < size; y++) {
			for (int x = x0; x <= x1 && x < size; x++) {
				int d = 0;
				if (x - x0 < edge || y - y0 < edge)
					d += kBevel;
				// Where a light and a dark edge cross, at the top right and bottom left corners,
				// the two cancel to the plain colour.
				if (x1 - x < edge || y1 - y < edge)
					d -= kBevel;
				pixels[(size_t)y * size + x] = 0xff000000u | component(c.red + d) << 16
					| component(c.green + d) << 8 | component(c.blue + d);
			}
		}
	}
	return pixels;
}
