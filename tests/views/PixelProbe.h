// Reading back what the views painted into their off-screen bitmaps.
#ifndef PIXEL_PROBE_H
#define PIXEL_PROBE_H

#include <Bitmap.h>
#include <GraphicsDefs.h>

#include <ostream>

// Bits() holds B_RGB32 pixels: blue, green, red, alpha.
inline rgb_color
BitmapPixel(const BBitmap* bitmap, int32 x, int32 y)
{
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	const uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
	return make_color(p[2], p[1], p[0], p[3]);
}

inline rgb_color
RGB(uint8 red, uint8 green, uint8 blue)
{
	return make_color(red, green, blue, 255);
}

inline void
PrintTo(const rgb_color& color, std::ostream* os)
{
	*os << "(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ")";
}

#endif
