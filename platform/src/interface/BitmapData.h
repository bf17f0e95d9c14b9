// What a bitmap keeps: its 32-bit store and, when it accepts views, the window that draws into it.
#ifndef _BITMAP_DATA_H
#define _BITMAP_DATA_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include "render/Render.h"

#include <vector>

class BWindow;

namespace BPrivate {

class BitmapData {
public:
	BRect bounds;
	color_space space = B_NO_COLOR_SPACE;
	uint32 flags = 0;
	int32 width = 0;	// in units
	int32 height = 0;
	// Pixels a unit across: the display's scale for a bitmap that accepts views, so that what is
	// drawn into it stays as sharp as on screen; 1 for pictures set with SetBits.
	int32 scale = 1;
	std::vector<uint32> pixels;	// (width × scale) × (height × scale)
	status_t status = B_NO_INIT;
	BWindow* window = nullptr;	// only for bitmaps that accept views; its lock is the bitmap's

	Surface GetSurface()
	{
		Surface s = {pixels.empty() ? nullptr : pixels.data(), width * scale, height * scale,
			width * scale, scale};
		return s;
	}
};

}	// namespace BPrivate

#endif
