// Tells a test about every text a view draws: where its ink falls and what bounds it had to stay
// in. For the tests that check translated texts fit their views.
#ifndef _PRIVATE_TEXT_PROBE_H
#define _PRIVATE_TEXT_PROBE_H

#include <Point.h>
#include <Rect.h>

#include <string>

class BView;

namespace BPrivate {

struct DrawnText {
	const BView* view;
	std::string text;
	BRect ink;	// in the view's coordinates, unclipped; invalid when nothing is inked
	BRect bounds;	// the view's bounds
	const void* surface;	// what it was drawn into: a window's frame or a bitmap
	BPoint origin;	// the view's left-top corner in that surface
	BRect surfaceBounds;	// the surface's own bounds, in units
	BPoint where;	// the pen's start on the baseline, in the view's coordinates
};

// Called on the drawing thread, for each DrawString that reaches a surface (null: none).
using TextProbe = void (*)(const DrawnText& text);
void set_text_probe(TextProbe probe);

}	// namespace BPrivate

#endif
