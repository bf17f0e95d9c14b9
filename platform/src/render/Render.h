// The software rasteriser and the font engine. They draw into plain 32-bit surfaces and know
// nothing of windows or views; BView translates its coordinates and clipping before calling here.
#ifndef _PELMORA_RENDER_H
#define _PELMORA_RENDER_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <algorithm>

namespace BPrivate {

// A 32-bit drawing surface: B_RGB32 words 0xAARRGGBB (bytes B, G, R, A in memory), row after row.
// Drawing coordinates are units; a unit is `scale` × `scale` pixels (HiDPI), so the surface is
// width / scale units wide. Outside text every unit is drawn as one whole block of pixels.
struct Surface {
	uint32* pixels;
	int32 width;	// in pixels
	int32 height;
	int32 stride;	// in pixels
	int32 scale = 1;

	int32 UnitWidth() const { return width / scale; }
	int32 UnitHeight() const { return height / scale; }
};

// A clipping rectangle in surface units, all four edges included. Empty when right < left.
struct ClipRect {
	int32 left, top, right, bottom;
};

// What a drawing call takes from the view's state.
struct DrawState {
	rgb_color high;
	rgb_color low;
	drawing_mode mode;
	float penSize;	// <= 1: one-pixel lines; above: round caps and joins (the cap/join fields are kept)
	cap_mode cap;
	join_mode join;
	float miterLimit;
	::pattern pattern;	// 8x8: set bits take the high colour, clear bits the low colour
};

// Coordinates are surface units (the caller has already translated view coordinates).
// A coordinate names the unit whose top-left corner it is; fractional values are rounded to the
// nearest whole pixel (halves up) before filling, so BRect(0, 0, 18, 18) fills 19 x 19 pixels.
void fill_rect(const Surface& s, const ClipRect& clip, BRect r, const DrawState& state);
void stroke_rect(const Surface& s, const ClipRect& clip, BRect r, const DrawState& state);
// Both end points are included. `color` overrides the high colour (line arrays give each line its own).
// A pen wider than 1 covers every pixel whose coordinate lies within penSize / 2 of the segment,
// edge included (pen 3 is three pixels wide, and its caps and joins are round); the end points
// are not rounded then. Every pixel is drawn once per call, so the arithmetic modes are exact.
void stroke_line(const Surface& s, const ClipRect& clip, BPoint a, BPoint b, const DrawState& state,
	rgb_color color);
// Copies src's `source` rectangle to `destination` (scaled when the sizes differ, nearest
// neighbour; a source of a lower scale than the destination comes out in blocks), in `mode`:
// B_OP_COPY copies; B_OP_OVER skips source pixels whose alpha is 0; ADD/SUBTRACT/BLEND/MIN/MAX per
// component with the source pixel as the colour.
void draw_surface(const Surface& dst, const ClipRect& clip, const Surface& src, BRect source,
	BRect destination, drawing_mode mode);

// The pixel word of a colour, and back.
inline uint32 pixel_for_color(rgb_color c)
{
	return (uint32)c.alpha << 24 | (uint32)c.red << 16 | (uint32)c.green << 8 | c.blue;
}

inline rgb_color color_for_pixel(uint32 p)
{
	rgb_color c = {(uint8)(p >> 16), (uint8)(p >> 8), (uint8)p, (uint8)(p >> 24)};
	return c;
}

inline uint8
clamp_component(int32 v)
{
	return (uint8)std::clamp(v, 0, 255);
}

// One pixel through a drawing mode: copy, over (= copy for a solid colour), add (per component, at
// most 255), subtract (at least 0), blend (average, (a + b) / 2 truncated), min, max, invert,
// alpha (the colour's alpha covers what is there); the result's alpha is 255. Inline, so that
// loops over one mode lose the switch.
inline uint32
apply_mode(uint32 destination, rgb_color color, drawing_mode mode)
{
	int32 dr = (destination >> 16) & 0xff;
	int32 dg = (destination >> 8) & 0xff;
	int32 db = destination & 0xff;
	int32 r = color.red;
	int32 g = color.green;
	int32 b = color.blue;
	switch (mode) {
		case B_OP_ADD:
			r += dr; g += dg; b += db;
			break;
		case B_OP_SUBTRACT:
			r = dr - r; g = dg - g; b = db - b;
			break;
		case B_OP_BLEND:
			r = (dr + r) / 2; g = (dg + g) / 2; b = (db + b) / 2;
			break;
		case B_OP_MIN:
			r = std::min(dr, r); g = std::min(dg, g); b = std::min(db, b);
			break;
		case B_OP_MAX:
			r = std::max(dr, r); g = std::max(dg, g); b = std::max(db, b);
			break;
		case B_OP_INVERT:
			r = 255 - dr; g = 255 - dg; b = 255 - db;
			break;
		case B_OP_ALPHA:
			// The colour's own alpha says how much of it covers what is there.
			r = dr + (r - dr) * color.alpha / 255;
			g = dg + (g - dg) * color.alpha / 255;
			b = db + (b - db) * color.alpha / 255;
			break;
		case B_OP_COPY:
		case B_OP_OVER:
		case B_OP_ERASE:
		case B_OP_SELECT:
		default:
			break;
	}
	return 0xff000000u | (uint32)clamp_component(r) << 16 | (uint32)clamp_component(g) << 8
		| clamp_component(b);
}

// Far enough out that no surface reaches it, small enough that sums of two stay in int32.
constexpr float kCoordinateLimit = 1 << 28;

// The pixel a coordinate names: the nearest whole pixel, halves up. Coordinates beyond the limit
// (and NaN) are held at it. Done by hand: std::floor is a library call on the baseline x86-64,
// and this runs several times in every drawing call.
inline int32
pixel_coordinate(float v)
{
	if (!(v > -kCoordinateLimit))
		v = -kCoordinateLimit;
	else if (v > kCoordinateLimit)
		v = kCoordinateLimit;
	v += 0.5f;
	const int32 truncated = (int32)v;
	return truncated - ((float)truncated > v ? 1 : 0);
}

// Default drawing state of a new view: black on white, copy, one-pixel pen, solid high.
DrawState default_draw_state();

class FontEngine {
public:
	static FontEngine& Default();	// thread-safe; faces are found lazily, once, with fontconfig
	float StringWidth(const BFont& font, const char* string, int32 length);	// advances + kerning
	void GetHeight(const BFont& font, font_height* height);
	// Sizes above 1000 pixels are measured exactly but drawn with 1000-pixel glyphs.
	// Draws `length` bytes of UTF-8 with the baseline's left end at `origin`; returns the advance.
	// On a surface of scale N the glyphs are rendered at N times the size; positions, the clip and
	// the advance stay in units.
	// Text ends at the first NUL within `length`; malformed UTF-8 shows replacement glyphs.
	// Anti-aliased coverage blends the colour over what is there (modes COPY/OVER); with
	// B_DISABLE_ANTIALIASING glyphs are one-bit and each covered pixel goes through `mode`.
	float DrawString(const Surface& s, const ClipRect& clip, const BFont& font, const char* string,
		int32 length, BPoint origin, rgb_color color, drawing_mode mode);

	// Faces are looked up with this fontconfig configuration file instead of the system's
	// (nullptr: the system's); forgets every face found so far. For tests of the fallbacks.
	void SetConfigFileForTesting(const char* path);
	// Whether a face was found for `font` (loading it if needed).
	bool HasFace(const BFont& font);
	// Whether the face found for `font` carries pair kerning.
	bool HasKerning(const BFont& font);
	// Whether the face found for `font` has a glyph of its own for the Unicode `character`.
	bool HasGlyph(const BFont& font, uint32 character);
	// The pixels DrawString would cover at scale 1, unclipped (an invalid rect for no ink).
	BRect InkBounds(const BFont& font, const char* string, int32 length, BPoint origin);

	~FontEngine();

private:
	FontEngine();
	FontEngine(const FontEngine&) = delete;
	FontEngine& operator=(const FontEngine&) = delete;

	struct Data;
	Data* fData;
};

}	// namespace BPrivate

#endif
