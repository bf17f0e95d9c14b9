// A rectangle: left, top, right and bottom, all included. (0, 0, 18, 18) covers 19 by 19 pixels.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

#include <algorithm>

// Stores four edges as plain floats and computes everything else from them. No setter or
// constructor reorders the edges, so a rectangle can become invalid, for instance by insetting it
// too far or intersecting two that lie apart; IsValid tells. The InsetBy, OffsetBy and OffsetTo
// methods change the rectangle itself, while their Copy forms work on a copy and return it.
class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	// An invalid rectangle (right < left).
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
	void PrintToStream() const;

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint p) { left = p.x; top = p.y; }
	void SetRightBottom(BPoint p) { right = p.x; bottom = p.y; }

	void InsetBy(float dx, float dy) { left += dx; top += dy; right -= dx; bottom -= dy; }
	void InsetBy(BPoint p) { InsetBy(p.x, p.y); }
	void OffsetBy(float dx, float dy) { left += dx; top += dy; right += dx; bottom += dy; }
	void OffsetBy(BPoint p) { OffsetBy(p.x, p.y); }
	// The right and bottom edges move first, since they need the old left and top: (10, 10, 28,
	// 28) sent to (0, 0) gets right = 28 + 0 - 10 = 18.
	void OffsetTo(float x, float y) { right += x - left; bottom += y - top; left = x; top = y; }
	void OffsetTo(BPoint p) { OffsetTo(p.x, p.y); }

	BRect InsetByCopy(float dx, float dy) const { BRect r(*this); r.InsetBy(dx, dy); return r; }
	BRect OffsetByCopy(float dx, float dy) const { BRect r(*this); r.OffsetBy(dx, dy); return r; }
	BRect OffsetToCopy(float x, float y) const { BRect r(*this); r.OffsetTo(x, y); return r; }
	BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

	bool operator==(BRect r) const
		{ return left == r.left && top == r.top && right == r.right && bottom == r.bottom; }
	bool operator!=(BRect r) const { return !(*this == r); }

	// Intersection and union.
	BRect operator&(BRect r) const
		{ return BRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
			std::min(bottom, r.bottom)); }
	// Invalid operands are not skipped: a default rectangle joined with (5, 5, 9, 9) gives (0, 0,
	// 9, 9).
	BRect operator|(BRect r) const
		{ return BRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
			std::max(bottom, r.bottom)); }

	// Equal edges still count as valid, being one pixel wide or high.
	bool IsValid() const { return left <= right && top <= bottom; }
	// The distance between the edges, one less than the pixels covered: 18 for 0 to 18.
	float Width() const { return right - left; }
	int32 IntegerWidth() const { return (int32)(right - left); }
	float Height() const { return bottom - top; }
	int32 IntegerHeight() const { return (int32)(bottom - top); }

	bool Intersects(BRect r) const
		{ return IsValid() && r.IsValid() && !(r.left > right || r.right < left || r.top > bottom
			|| r.bottom < top); }
	bool Contains(BPoint p) const
		{ return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
	bool Contains(BRect r) const
		{ return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom; }
};

// The upper limit is applied before the lower, so left and top win if the rectangle is invalid.
inline void BPoint::ConstrainTo(BRect r)
{
	x = std::max(std::min(x, r.right), r.left);
	y = std::max(std::min(y, r.bottom), r.top);
}

#endif
