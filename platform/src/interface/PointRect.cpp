/*
 * Prints points and rectangles to standard output, rounded to the formats' decimals.
 */
#include <Point.h>
#include <Rect.h>

#include <cstdio>

void
BPoint::PrintToStream() const
{
	printf("BPoint(x:%.0f, y:%.0f)\n", x, y);
}


void
BRect::PrintToStream() const
{
	printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}
