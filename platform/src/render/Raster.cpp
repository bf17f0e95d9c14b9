// Rectangles, lines, surface copies and the drawing modes.
#include "render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace BPrivate {

namespace {

bool
is_finite(float v)
{
	return std::isfinite(v);
}

// The clip rectangle limited to the surface; false when nothing can be drawn.
bool
effective_clip(const Surface& s, const ClipRect& clip, ClipRect* out)
{
	if (s.pixels == nullptr || s.width <= 0 || s.height <= 0 || s.stride < s.width || s.scale < 1)
		return false;
	out->left = std::max<int32>(clip.left, 0);
	out->top = std::max<int32>(clip.top, 0);
	out->right = std::min<int32>(clip.right, s.UnitWidth() - 1);
	out->bottom = std::min<int32>(clip.bottom, s.UnitHeight() - 1);
	return out->left <= out->right && out->top <= out->bottom;
}

inline uint32*
pixel_at(const Surface& s, int32 x, int32 y)
{
	return s.pixels + (size_t)y * (size_t)s.stride + (size_t)x;
}

inline bool
pattern_bit(const ::pattern& p, int32 x, int32 y)
{
	return (p.data[y & 7] >> (7 - (x & 7))) & 1;
}

bool
is_solid_high(const ::pattern& p)
{
	return p == B_SOLID_HIGH;
}

// Puts the pixel at `p` of the pattern's unit (x, y) through the view's drawing mode. The high
// colour is `high` (a line array's own colour where given).
inline void
plot_pixel(uint32* p, int32 x, int32 y, rgb_color high, const DrawState& state)
{
	if (state.mode == B_OP_COPY && is_solid_high(state.pattern)) {
		*p = pixel_for_color(high) | 0xff000000u;
		return;
	}
	bool set = pattern_bit(state.pattern, x, y);
	switch (state.mode) {
		case B_OP_OVER:
			// The low colour of a pattern is transparent.
			if (set)
				*p = apply_mode(*p, high, B_OP_COPY);
			return;
		case B_OP_ERASE:
			// Erasing paints the pattern's set bits in the low colour.
			if (set)
				*p = apply_mode(*p, state.low, B_OP_COPY);
			return;
		case B_OP_INVERT:
			if (set)
				*p = apply_mode(*p, high, B_OP_INVERT);
			return;
		case B_OP_SELECT:
		{
			// Swaps the high and the low colour where the pattern is set.
			if (!set)
				return;
			rgb_color there = color_for_pixel(*p);
			if (there == high)
				*p = apply_mode(*p, state.low, B_OP_COPY);
			else if (there == state.low)
				*p = apply_mode(*p, high, B_OP_COPY);
			return;
		}
		default:
			*p = apply_mode(*p, set ? high : state.low, state.mode);
			return;
	}
}

// One unit: a pixel, or a block of scale × scale pixels.
inline void
plot(const Surface& s, int32 x, int32 y, rgb_color high, const DrawState& state)
{
	if (s.scale == 1) {
		plot_pixel(pixel_at(s, x, y), x, y, high, state);
		return;
	}
	for (int32 j = 0; j < s.scale; j++) {
		uint32* p = pixel_at(s, x * s.scale, y * s.scale + j);
		for (int32 i = 0; i < s.scale; i++)
			plot_pixel(p + i, x, y, high, state);
	}
}

// Sixteen bytes a store: the compiler leaves a plain fill loop of unknown length scalar.
void
fill_words(uint32* p, int32 count, uint32 word)
{
	typedef uint32 Quad __attribute__((vector_size(16)));
	const Quad quad = {word, word, word, word};
	int32 i = 0;
	for (; i + 4 <= count; i += 4)
		std::memcpy(p + i, &quad, sizeof quad);
	for (; i < count; i++)
		p[i] = word;
}

template<drawing_mode Mode>
inline void
mode_run(uint32* p, ptrdiff_t step, int32 count, rgb_color color)
{
	for (int32 i = 0; i < count; i++, p += step)
		*p = apply_mode(*p, color, Mode);
}

// Whether `solid_run` can draw for this state: a solid pattern in a mode that treats every
// pixel alike.
bool
has_solid_run(const DrawState& state)
{
	if (!is_solid_high(state.pattern))
		return false;
	switch (state.mode) {
		case B_OP_COPY:
		case B_OP_OVER:
		case B_OP_ADD:
		case B_OP_SUBTRACT:
		case B_OP_BLEND:
		case B_OP_MIN:
		case B_OP_MAX:
			return true;
		default:
			return false;
	}
}

// `count` pixels `step` words apart from `first`, in the solid high colour: what plot does for
// each of them, without looking at the pattern again. Only where has_solid_run says so.
void
solid_run(uint32* first, ptrdiff_t step, int32 count, rgb_color high, drawing_mode mode)
{
	switch (mode) {
		case B_OP_ADD:
			mode_run<B_OP_ADD>(first, step, count, high);
			return;
		case B_OP_SUBTRACT:
			mode_run<B_OP_SUBTRACT>(first, step, count, high);
			return;
		case B_OP_BLEND:
			mode_run<B_OP_BLEND>(first, step, count, high);
			return;
		case B_OP_MIN:
			mode_run<B_OP_MIN>(first, step, count, high);
			return;
		case B_OP_MAX:
			mode_run<B_OP_MAX>(first, step, count, high);
			return;
		default:
		{
			const uint32 word = apply_mode(0, high, B_OP_COPY);
			if (step == 1)
				fill_words(first, count, word);
			else {
				for (int32 i = 0; i < count; i++, first += step)
					*first = word;
			}
			return;
		}
	}
}

void
fill_box(const Surface& s, const ClipRect& c, int32 l, int32 t, int32 r, int32 b, rgb_color high,
	const DrawState& state)
{
	l = std::max(l, c.left);
	t = std::max(t, c.top);
	r = std::min(r, c.right);
	b = std::min(b, c.bottom);
	if (l > r)
		return;
	const bool solid = has_solid_run(state);
	if (solid && s.scale > 1) {
		const int32 n = s.scale;
		for (int32 y = t * n; y < (b + 1) * n; y++)
			solid_run(pixel_at(s, l * n, y), 1, (r - l + 1) * n, high, state.mode);
		return;
	}
	for (int32 y = t; y <= b; y++) {
		if (solid)
			solid_run(pixel_at(s, l, y), 1, r - l + 1, high, state.mode);
		else {
			for (int32 x = l; x <= r; x++)
				plot(s, x, y, high, state);
		}
	}
}

// One-pixel line: for each step along the major axis the minor coordinate is the nearest pixel
// to the true line (halves towards the far end). Computed directly from the step so that only the
// part inside the clip is walked, however long the line.
void
thin_line(const Surface& s, const ClipRect& c, int32 x0, int32 y0, int32 x1, int32 y1,
	rgb_color color, const DrawState& state)
{
	// Walked from the end with the lower major coordinate, so that a line and its reverse
	// cover the same pixels.
	bool xMajor = std::llabs((int64)x1 - x0) >= std::llabs((int64)y1 - y0);
	if ((xMajor && x1 < x0) || (!xMajor && y1 < y0)) {
		std::swap(x0, x1);
		std::swap(y0, y1);
	}
	int64 dx = (int64)x1 - x0;
	int64 dy = (int64)y1 - y0;
	int64 major = xMajor ? dx : dy;
	int64 minor = xMajor ? dy : dx;
	int64 length = std::llabs(major);
	int64 majorStep = major < 0 ? -1 : 1;
	int64 minorStep = minor < 0 ? -1 : 1;
	int64 minorLength = std::llabs(minor);
	int64 majorStart = xMajor ? x0 : y0;
	int64 minorStart = xMajor ? y0 : x0;
	int64 clipLow = xMajor ? c.left : c.top;
	int64 clipHigh = xMajor ? c.right : c.bottom;

	// The range of steps whose major coordinate lies inside the clip.
	int64 first = 0;
	int64 last = length;
	if (majorStep > 0) {
		first = std::max(first, clipLow - majorStart);
		last = std::min(last, clipHigh - majorStart);
	} else {
		first = std::max(first, majorStart - clipHigh);
		last = std::min(last, majorStart - clipLow);
	}
	if (minorLength == 0 && first <= last) {
		// Level and upright lines, the bevels of every block: one run.
		int64 x = xMajor ? majorStart + majorStep * first : minorStart;
		int64 y = xMajor ? minorStart : majorStart + majorStep * first;
		bool inside = xMajor ? (y >= c.top && y <= c.bottom) : (x >= c.left && x <= c.right);
		if (!inside)
			return;
		ptrdiff_t step = majorStep * (xMajor ? 1 : (ptrdiff_t)s.stride);
		if (has_solid_run(state) && s.scale > 1) {
			const int64 end = (xMajor ? x : y) + majorStep * (last - first);
			const int64 low = std::min((xMajor ? x : y), end);
			const int64 high = std::max((xMajor ? x : y), end);
			if (xMajor)
				fill_box(s, c, (int32)low, (int32)y, (int32)high, (int32)y, color, state);
			else
				fill_box(s, c, (int32)x, (int32)low, (int32)x, (int32)high, color, state);
			return;
		}
		if (has_solid_run(state)) {
			solid_run(pixel_at(s, (int32)x, (int32)y), step, (int32)(last - first + 1), color,
				state.mode);
			return;
		}
	}
	for (int64 i = first; i <= last; i++) {
		int64 offset = length == 0 ? 0 : (2 * i * minorLength + length) / (2 * length);
		int64 a = majorStart + majorStep * i;
		int64 b = minorStart + minorStep * offset;
		int64 x = xMajor ? a : b;
		int64 y = xMajor ? b : a;
		if (x < c.left || x > c.right || y < c.top || y > c.bottom)
			continue;
		plot(s, (int32)x, (int32)y, color, state);
	}
}

// The pixels whose centre lies within half the pen of the segment: round caps, and round joins
// where segments meet.
void
thick_line(const Surface& s, const ClipRect& c, BPoint a, BPoint b, rgb_color color,
	const DrawState& state)
{
	double radius = std::min<double>(state.penSize, kCoordinateLimit) / 2;
	double ax = std::clamp<double>(a.x, -kCoordinateLimit, kCoordinateLimit);
	double ay = std::clamp<double>(a.y, -kCoordinateLimit, kCoordinateLimit);
	double bx = std::clamp<double>(b.x, -kCoordinateLimit, kCoordinateLimit);
	double by = std::clamp<double>(b.y, -kCoordinateLimit, kCoordinateLimit);
	int64 left = std::max<int64>((int64)std::ceil(std::min(ax, bx) - radius), c.left);
	int64 right = std::min<int64>((int64)std::floor(std::max(ax, bx) + radius), c.right);
	int64 top = std::max<int64>((int64)std::ceil(std::min(ay, by) - radius), c.top);
	int64 bottom = std::min<int64>((int64)std::floor(std::max(ay, by) + radius), c.bottom);
	double dx = bx - ax;
	double dy = by - ay;
	double lengthSquared = dx * dx + dy * dy;
	double inverse = lengthSquared > 0 ? 1 / lengthSquared : 0;
	// A little slack so that pixels exactly on the edge are not lost to rounding.
	double limit = radius * radius + 1e-6;
	for (int64 y = top; y <= bottom; y++) {
		double py = y - ay;
		for (int64 x = left; x <= right; x++) {
			double px = x - ax;
			double t = (px * dx + py * dy) * inverse;
			t = t < 0 ? 0 : (t > 1 ? 1 : t);
			double ex = px - t * dx;
			double ey = py - t * dy;
			if (ex * ex + ey * ey <= limit)
				plot(s, (int32)x, (int32)y, color, state);
		}
	}
}

// One source pixel put through the mode of a surface copy.
inline void
copy_pixel(uint32* out, uint32 p, drawing_mode mode)
{
	switch (mode) {
		case B_OP_COPY:
			*out = p;
			break;
		case B_OP_OVER:
		case B_OP_ERASE:
		case B_OP_SELECT:
			if ((p >> 24) != 0)
				*out = p | 0xff000000u;
			break;
		default:
			*out = apply_mode(*out, color_for_pixel(p), mode);
			break;
	}
}

// draw_surface where a scale is not 1. Rectangles are units, edges included: `source` of src,
// `destination` and the visible part `area` of dst. Each destination pixel takes the source unit
// its unit comes from (nearest neighbour), and within it the pixel at the same place, so equal
// scales copy pixel for pixel and a source of scale 1 comes out in whole blocks.
void
draw_scaled_surface(const Surface& dst, const Surface& src, ClipRect source, ClipRect destination,
	ClipRect area, drawing_mode mode)
{
	const int64 dn = dst.scale;
	const int64 sn = src.scale;
	const int64 sw = source.right - source.left + 1;
	const int64 sh = source.bottom - source.top + 1;
	const int64 dw = destination.right - destination.left + 1;
	const int64 dh = destination.bottom - destination.top + 1;
	const bool scaled = sw != dw || sh != dh;
	if (!scaled && sn == dn && mode == B_OP_COPY) {
		// A picture of the window's own scale, as every off-screen image is: whole pixel rows.
		int64 x0 = std::max<int64>(area.left, destination.left - source.left);
		int64 x1 = std::min<int64>(area.right,
			destination.left - source.left + src.UnitWidth() - 1);
		if (x0 > x1)
			return;
		for (int64 y = area.top * dn; y < (area.bottom + 1) * dn; y++) {
			int64 sy = y + (source.top - destination.top) * dn;
			if (sy < 0 || sy >= (int64)src.UnitHeight() * sn)
				continue;
			const uint32* first = src.pixels + (size_t)sy * (size_t)src.stride
				+ (size_t)((x0 - destination.left + source.left) * sn);
			std::copy(first, first + (x1 - x0 + 1) * dn,
				pixel_at(dst, (int32)(x0 * dn), (int32)y));
		}
		return;
	}
	for (int64 y = area.top * dn; y < (area.bottom + 1) * dn; y++) {
		const int64 uy = y / dn;
		int64 sy = source.top + (scaled ? (uy - destination.top) * sh / dh : uy - destination.top);
		if (sy < 0 || sy >= src.UnitHeight())
			continue;
		sy = sy * sn + (y % dn) * sn / dn;
		const uint32* row = src.pixels + (size_t)sy * (size_t)src.stride;
		uint32* out = pixel_at(dst, 0, (int32)y);
		for (int64 x = area.left * dn; x < (area.right + 1) * dn; x++) {
			const int64 ux = x / dn;
			int64 sx = source.left
				+ (scaled ? (ux - destination.left) * sw / dw : ux - destination.left);
			if (sx < 0 || sx >= src.UnitWidth())
				continue;
			copy_pixel(out + x, row[sx * sn + (x % dn) * sn / dn], mode);
		}
	}
}

}	// namespace

DrawState
default_draw_state()
{
	DrawState state;
	state.high = make_color(0, 0, 0);
	state.low = make_color(255, 255, 255);
	state.mode = B_OP_COPY;
	state.penSize = 1;
	state.cap = B_BUTT_CAP;
	state.join = B_MITER_JOIN;
	state.miterLimit = B_DEFAULT_MITER_LIMIT;
	state.pattern = B_SOLID_HIGH;
	return state;
}

void
fill_rect(const Surface& s, const ClipRect& clip, BRect r, const DrawState& state)
{
	ClipRect c;
	if (!effective_clip(s, clip, &c))
		return;
	if (!is_finite(r.left) || !is_finite(r.top) || !is_finite(r.right) || !is_finite(r.bottom))
		return;
	int32 l = pixel_coordinate(r.left);
	int32 t = pixel_coordinate(r.top);
	int32 rr = pixel_coordinate(r.right);
	int32 b = pixel_coordinate(r.bottom);
	if (rr < l || b < t)
		return;
	fill_box(s, c, l, t, rr, b, state.high, state);
}

void
stroke_rect(const Surface& s, const ClipRect& clip, BRect r, const DrawState& state)
{
	ClipRect c;
	if (!effective_clip(s, clip, &c))
		return;
	if (!is_finite(r.left) || !is_finite(r.top) || !is_finite(r.right) || !is_finite(r.bottom)
		|| !is_finite(state.penSize))
		return;
	int32 l = pixel_coordinate(r.left);
	int32 t = pixel_coordinate(r.top);
	int32 rr = pixel_coordinate(r.right);
	int32 b = pixel_coordinate(r.bottom);
	if (rr < l || b < t)
		return;

	// The pen is centred on the edges; each pixel of the frame is drawn once, so the arithmetic
	// modes do not hit the corners twice.
	int32 inner = 0;
	int32 outer = 0;
	if (state.penSize > 1) {
		int32 width = std::min(pixel_coordinate(state.penSize), 1 << 20);
		outer = width / 2;
		inner = width - 1 - outer;
	}
	int32 ol = l - outer, ot = t - outer, orr = rr + outer, ob = b + outer;
	int32 il = l + inner, it = t + inner, ir = rr - inner, ib = b - inner;
	if (ir - il < 2 || ib - it < 2) {
		// No hole left inside: the frame is solid.
		fill_box(s, c, ol, ot, orr, ob, state.high, state);
		return;
	}
	fill_box(s, c, ol, ot, orr, it, state.high, state);
	fill_box(s, c, ol, ib, orr, ob, state.high, state);
	fill_box(s, c, ol, it + 1, il, ib - 1, state.high, state);
	fill_box(s, c, ir, it + 1, orr, ib - 1, state.high, state);
}

void
stroke_line(const Surface& s, const ClipRect& clip, BPoint a, BPoint b, const DrawState& state,
	rgb_color color)
{
	ClipRect c;
	if (!effective_clip(s, clip, &c))
		return;
	if (!is_finite(a.x) || !is_finite(a.y) || !is_finite(b.x) || !is_finite(b.y)
		|| !is_finite(state.penSize))
		return;
	if (state.penSize > 1) {
		thick_line(s, c, a, b, color, state);
		return;
	}
	thin_line(s, c, pixel_coordinate(a.x), pixel_coordinate(a.y), pixel_coordinate(b.x),
		pixel_coordinate(b.y), color, state);
}

void
draw_surface(const Surface& dst, const ClipRect& clip, const Surface& src, BRect source,
	BRect destination, drawing_mode mode)
{
	ClipRect c;
	if (!effective_clip(dst, clip, &c))
		return;
	if (src.pixels == nullptr || src.width <= 0 || src.height <= 0 || src.stride < src.width
		|| src.scale < 1)
		return;
	for (float v : {source.left, source.top, source.right, source.bottom, destination.left,
			destination.top, destination.right, destination.bottom}) {
		if (!is_finite(v))
			return;
	}
	int64 sl = pixel_coordinate(source.left), st = pixel_coordinate(source.top);
	int64 sw = (int64)pixel_coordinate(source.right) - sl + 1;
	int64 sh = (int64)pixel_coordinate(source.bottom) - st + 1;
	int64 dl = pixel_coordinate(destination.left), dt = pixel_coordinate(destination.top);
	int64 dw = (int64)pixel_coordinate(destination.right) - dl + 1;
	int64 dh = (int64)pixel_coordinate(destination.bottom) - dt + 1;
	if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
		return;

	int64 left = std::max<int64>(c.left, dl);
	int64 top = std::max<int64>(c.top, dt);
	int64 right = std::min<int64>(c.right, dl + dw - 1);
	int64 bottom = std::min<int64>(c.bottom, dt + dh - 1);
	if (left > right || top > bottom)
		return;

	// Copying a surface onto itself reads from a snapshot, so overlapping areas come out whole.
	Surface from = src;
	std::vector<uint32> snapshot;
	if (src.pixels == dst.pixels) {
		snapshot.assign(src.pixels, src.pixels + (size_t)src.stride * (size_t)(src.height - 1)
			+ (size_t)src.width);
		from.pixels = snapshot.data();
	}

	bool scaled = sw != dw || sh != dh;
	if (src.scale != 1 || dst.scale != 1) {
		draw_scaled_surface(dst, from, {(int32)sl, (int32)st, (int32)(sl + sw - 1),
			(int32)(st + sh - 1)}, {(int32)dl, (int32)dt, (int32)(dl + dw - 1),
			(int32)(dt + dh - 1)}, {(int32)left, (int32)top, (int32)right, (int32)bottom}, mode);
		return;
	}
	if (!scaled && mode == B_OP_COPY) {
		// The common case, a picture to the screen: whole rows inside the source at once.
		int64 x0 = std::max<int64>(left, dl - sl);
		int64 x1 = std::min<int64>(right, dl - sl + src.width - 1);
		for (int64 y = top; y <= bottom && x0 <= x1; y++) {
			int64 sy = st + y - dt;
			if (sy < 0 || sy >= src.height)
				continue;
			const uint32* first = from.pixels + (size_t)sy * (size_t)src.stride
				+ (size_t)(x0 - dl + sl);
			std::copy(first, first + (x1 - x0 + 1), pixel_at(dst, (int32)x0, (int32)y));
		}
		return;
	}
	for (int64 y = top; y <= bottom; y++) {
		int64 sy = st + (scaled ? (y - dt) * sh / dh : y - dt);
		if (sy < 0 || sy >= src.height)
			continue;
		const uint32* row = from.pixels + (size_t)sy * (size_t)src.stride;
		uint32* out = pixel_at(dst, 0, (int32)y);
		for (int64 x = left; x <= right; x++) {
			int64 sx = sl + (scaled ? (x - dl) * sw / dw : x - dl);
			if (sx < 0 || sx >= src.width)
				continue;
			uint32 p = row[sx];
			switch (mode) {
				case B_OP_COPY:
					out[x] = p;
					break;
				case B_OP_OVER:
				case B_OP_ERASE:
				case B_OP_SELECT:
					if ((p >> 24) != 0)
						out[x] = p | 0xff000000u;
					break;
				default:
					out[x] = apply_mode(out[x], color_for_pixel(p), mode);
					break;
			}
		}
	}
}

}	// namespace BPrivate
