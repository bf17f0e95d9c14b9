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
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> pixels;
	status_t status = B_NO_INIT;
	BWindow* window = nullptr;	// only for bitmaps that accept views; its lock is the bitmap's

	Surface GetSurface()
	{
		Surface s = {pixels.empty() ? nullptr : pixels.data(), width, height, width};
		return s;
	}
};

}	// namespace BPrivate

#endif
