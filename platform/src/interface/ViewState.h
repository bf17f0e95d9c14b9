// What a view keeps: its place in the tree, its geometry and its drawing state.
#ifndef _VIEW_STATE_H
#define _VIEW_STATE_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

#include "render/Render.h"

#include <vector>

class BView;
class BWindow;

namespace BPrivate {

struct LineArrayItem {
	BPoint start;
	BPoint end;
	rgb_color color;
};

class ViewState {
public:
	explicit ViewState(BRect frame);

	BRect frame;		// in the parent's coordinates
	uint32 resizingMode = 0;
	uint32 flags = 0;

	BView* parent = nullptr;
	std::vector<BView*> children;
	BWindow* window = nullptr;	// set while the view is in a window's (or a bitmap's) tree
	int32 hideLevel = 0;

	rgb_color viewColor = {255, 255, 255, 255};
	rgb_color highColor = {0, 0, 0, 255};
	rgb_color lowColor = {255, 255, 255, 255};
	drawing_mode mode = B_OP_COPY;
	float penSize = 1.0f;
	cap_mode cap = B_BUTT_CAP;
	join_mode join = B_MITER_JOIN;
	float miterLimit = B_DEFAULT_MITER_LIMIT;
	BPoint penLocation;
	BFont font;

	bool inLineArray = false;
	std::vector<LineArrayItem> lines;
};

// Where a view's drawing lands: the surface, the clip in surface pixels and the offset that turns
// the view's coordinates into surface coordinates.
struct DrawContext {
	Surface surface = {nullptr, 0, 0, 0};
	ClipRect clip = {0, -1, 0, -1};
	float originX = 0;
	float originY = 0;
	BWindow* window = nullptr;
	bool onScreen = false;	// a real window, not a bitmap

	bool IsEmpty() const { return clip.right < clip.left || clip.bottom < clip.top; }
};

class DrawTarget {
public:
	// False when the view is in no window or nothing of it is visible.
	static bool ContextFor(const BView* view, DrawContext* context);
	static DrawState StateFor(const BView* view, const ::pattern& p);
	// Called after something was drawn through `context`.
	static void Drawn(const DrawContext& context, bool publishNow);
	// The view's left-top corner in its window's coordinates.
	static BPoint OriginInWindow(const BView* view);
	static ViewState* State(const BView* view);
};

}	// namespace BPrivate

#endif
