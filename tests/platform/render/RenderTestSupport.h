// Tiny surfaces for the rasteriser's and the font engine's tests.
#ifndef _RENDER_TEST_SUPPORT_H
#define _RENDER_TEST_SUPPORT_H

#include "render/Render.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace BPrivate {

// The pixels lie row by row with no gap, so the width also serves as the row step. Get hands out a
// pointer into fPixels, so the object must outlive every Surface taken from it.
class TestSurface {
public:
	TestSurface(int32 width, int32 height, uint32 fill = 0xff000000u)
		: fPixels((size_t)width * height, fill), fWidth(width), fHeight(height) {}

	Surface Get() { return Surface{fPixels.data(), fWidth, fHeight, fWidth}; }
	// Clip edges are inclusive: a surface of 4 × 3 gives 0, 0, 3, 2.
	ClipRect All() const { return ClipRect{0, 0, fWidth - 1, fHeight - 1}; }
	// Coordinates are not checked; x equal to the width would land on the first pixel of the next
	// row.
	uint32 At(int32 x, int32 y) const { return fPixels[(size_t)y * fWidth + x]; }
	rgb_color ColorAt(int32 x, int32 y) const { return color_for_pixel(At(x, y)); }
	void Set(int32 x, int32 y, uint32 p) { fPixels[(size_t)y * fWidth + x] = p; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

	// The pixels that differ from `background`.
	std::set<std::pair<int32, int32>> Marked(uint32 background = 0xff000000u) const
	{
		std::set<std::pair<int32, int32>> marked;
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++) {
				// The whole 32-bit value is compared, so a pixel whose alpha alone changed counts
				// as marked.
				if (At(x, y) != background)
					marked.insert({x, y});
			}
		}
		return marked;
	}

	// Rows as text, '#' for a pixel that differs from `background`, for readable failures.
	std::string Picture(uint32 background = 0xff000000u) const
	{
		std::string picture;
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++)
				picture += At(x, y) != background ? '#' : '.';
			picture += '\n';
		}
		return picture;
	}

private:
	std::vector<uint32> fPixels;
	int32 fWidth;
	int32 fHeight;
};

inline DrawState
state_with(rgb_color high, drawing_mode mode = B_OP_COPY, float penSize = 1)
{
	// Whatever isn't passed in, such as pattern, low colour, cap and join, keeps its default;
	// callers change it on the returned copy.
	DrawState state = default_draw_state();
	state.high = high;
	state.mode = mode;
	state.penSize = penSize;
	return state;
}

}	// namespace BPrivate

#endif
