// A point in a view's or the screen's coordinates.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// Holds two floats that callers may change directly, with componentwise arithmetic and exact
// comparison. BRect is only declared here because its own header needs BPoint complete first, so
// ConstrainTo gets its body there and callers must include that header too.
class BRect;

class BPoint {
public:
	float x;
	float y;

	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float X, float Y) : x(X), y(Y) {}

	void Set(float X, float Y) { x = X; y = Y; }
	void ConstrainTo(BRect rect);
	void PrintToStream() const;

	BPoint operator-() const { return BPoint(-x, -y); }
	BPoint operator+(const BPoint& p) const { return BPoint(x + p.x, y + p.y); }
	BPoint operator-(const BPoint& p) const { return BPoint(x - p.x, y - p.y); }
	BPoint& operator+=(const BPoint& p) { x += p.x; y += p.y; return *this; }
	BPoint& operator-=(const BPoint& p) { x -= p.x; y -= p.y; return *this; }
	bool operator!=(const BPoint& p) const { return x != p.x || y != p.y; }
	bool operator==(const BPoint& p) const { return x == p.x && y == p.y; }
};

inline constexpr BPoint B_ORIGIN(0, 0);

#endif
