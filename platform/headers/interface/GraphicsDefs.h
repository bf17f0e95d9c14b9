// Colours, colour spaces, patterns and drawing modes.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <SupportDefs.h>

#include <cstring>

// Defines the small value types and constants that drawing code shares: 8-byte fill patterns,
// 8-bit RGBA colours, and the enums for pixel formats, drawing modes and line ends. The structs
// are plain data, compared by the operators beside them, and system_colors() and index_for_color()
// translate between colours and 8-bit map indices.
struct pattern {
	uint8 data[8];
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};

inline bool operator==(const pattern& a, const pattern& b)
{
	return std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	// Leaving out the last argument resets alpha to 255 instead of keeping the old value.
	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
		{ red = r; green = g; blue = b; alpha = a; return *this; }
};

// Two colours are equal when red, green and blue are; alpha plays no part.
inline bool operator==(const rgb_color& a, const rgb_color& b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool operator!=(const rgb_color& a, const rgb_color& b)
{
	return !(a == b);
}

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	rgb_color c = {red, green, blue, alpha};
	return c;
}

// Since == ignores alpha, an opaque colour of 0x77, 0x74, 0x77 also compares equal to this one;
// test alpha as well where the difference matters.
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
inline constexpr rgb_color B_TRANSPARENT_32_BIT = B_TRANSPARENT_COLOR;
inline constexpr uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;	// the same as a B_RGB32 pixel
inline constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
inline constexpr uint8 B_TRANSPARENT_8_BIT = 0xff;

// The values are bit combinations: 0x2000 added to B_RGB32 (0x0008) gives B_RGBA32 (0x2008), and a
// further 0x1000 gives B_RGBA32_BIG (0x3008).
enum color_space {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_RGB24 = 0x0003,
	B_RGB16 = 0x0005,
	B_RGB15 = 0x0010,
	B_RGBA15 = 0x2010,
	B_CMAP8 = 0x0004,
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008
};

enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA
};

enum cap_mode {
	B_ROUND_CAP = 0,
	B_BUTT_CAP = 1,
	B_SQUARE_CAP = 2
};

enum join_mode {
	B_ROUND_JOIN = 0,
	B_MITER_JOIN = 1,
	B_BEVEL_JOIN = 2,
	B_BUTT_JOIN = 3,
	B_SQUARE_JOIN = 4
};

#define B_DEFAULT_MITER_LIMIT 10.0F

// The 256-entry B_CMAP8 system colour map.
const rgb_color* system_colors();
uint8 index_for_color(rgb_color color);	// the nearest entry

#endif
