/*
 * Implements the tree of views, with their geometry, drawing state and painting. What a view knows
 * is kept in its ViewState, with its frame in the parent's coordinates. A drawing call asks
 * DrawTarget::ContextFor for a surface, an origin and a clip, shifts its coordinates into the
 * window, paints, and reports the painted area through Drawn. Invalidate works the other way and
 * hands the window a visible rectangle that needs drawing again. Joining a window sets the window
 * on the whole subtree before the hooks run, and leaving it runs the hooks before the window is
 * cleared.
 */
#include <View.h>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "interface/BitmapData.h"
#include "interface/ViewState.h"
#include "interface/WindowData.h"

#include <TextProbe.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

using BPrivate::DrawContext;
using BPrivate::DrawTarget;
using BPrivate::ViewState;

// Null means no probe. The release store and the acquire load in DrawString let a probe be set
// from one thread while another draws.
static std::atomic<BPrivate::TextProbe> sTextProbe{nullptr};

namespace BPrivate {

void
set_text_probe(TextProbe probe)
{
	sTextProbe.store(probe, std::memory_order_release);
}


ViewState::ViewState(BRect frame_)
	:
	frame(frame_)
{
	// A view made before be_plain_font exists keeps a default-constructed font.
	if (be_plain_font != nullptr)
		font = *be_plain_font;
}


ViewState*
DrawTarget::State(const BView* view)
{
	return view->fState;
}


// Adds up the left-top corners to the top of the tree: a view at (10, 5) in a parent at (20, 30)
// starts at (30, 35).
BPoint
DrawTarget::OriginInWindow(const BView* view)
{
	BPoint origin(0, 0);
	for (const BView* v = view; v != nullptr; v = v->fState->parent)
		origin += v->fState->frame.LeftTop();
	return origin;
}


// Works out where and how far `view` may paint. On false there is nothing to paint and the context
// may be half filled, so callers must stop there.
bool
DrawTarget::ContextFor(const BView* view, DrawContext* context)
{
	ViewState* state = view->fState;
	BWindow* window = state->window;
	if (window == nullptr)
		return false;
	WindowData* data = window->fData;

	// A window that stands behind a bitmap paints into the bitmap's pixels and has nothing to show
	// on screen.
	if (data->bitmap != nullptr) {
		context->surface = data->bitmap->GetSurface();
		context->onScreen = false;
	} else {
		// An empty back buffer gives null pixels, which makes the call return false below.
		Surface s = {data->back.empty() ? nullptr : data->back.data(), data->PixelWidth(),
			data->PixelHeight(), data->PixelWidth(), data->scale};
		context->surface = s;
		context->onScreen = true;
	}
	context->window = window;
	if (context->surface.pixels == nullptr)
		return false;

	// One walk up the tree: hidden views draw nothing; the rest is clipped by every parent.
	BPoint origin(0, 0);
	// `visible` starts in the view's own coordinates and moves out one parent at a time. A view 0
	// to 50 wide at left 80 becomes 80 to 130, and a parent with bounds 0 to 99 cuts it to 80 to
	// 99.
	BRect visible = view->Bounds();
	for (const BView* v = view; v != nullptr; v = v->fState->parent) {
		if (v->fState->hideLevel > 0)
			return false;
		if (v != view)
			visible = visible & v->Bounds();
		const BPoint leftTop = v->fState->frame.LeftTop();
		visible.OffsetBy(leftTop);
		origin += leftTop;
	}
	context->originX = origin.x;
	context->originY = origin.y;

	// During an update, painting is held to the area being updated.
	if (data->inUpdate)
		visible = visible & data->updateClip;
	// The clip's edges are inclusive, hence the - 1. When the parents leave nothing visible, right
	// is put one before left to make the clip empty.
	ClipRect clip = {0, 0, context->surface.UnitWidth() - 1, context->surface.UnitHeight() - 1};
	if (!visible.IsValid()) {
		clip.right = clip.left - 1;
	} else {
		clip.left = std::max(clip.left, pixel_coordinate(visible.left));
		clip.top = std::max(clip.top, pixel_coordinate(visible.top));
		clip.right = std::min(clip.right, pixel_coordinate(visible.right));
		clip.bottom = std::min(clip.bottom, pixel_coordinate(visible.bottom));
	}
	context->clip = clip;
	return !context->IsEmpty();
}


// Copies the view's settings for one drawing call. The pattern is not kept in the view, so it
// comes in from the caller.
DrawState
DrawTarget::StateFor(const BView* view, const ::pattern& p)
{
	ViewState* s = view->fState;
	DrawState state = default_draw_state();
	state.high = s->highColor;
	state.low = s->lowColor;
	state.mode = s->mode;
	state.penSize = s->penSize;
	state.cap = s->cap;
	state.join = s->join;
	state.miterLimit = s->miterLimit;
	state.pattern = p;
	return state;
}


// Marks the clip area as drawn, which may be more than the call really touched. It publishes at
// once just when asked and when no update is running; otherwise the pixels wait, for example for
// Sync.
void
DrawTarget::Drawn(const DrawContext& context, bool publishNow)
{
	if (!context.onScreen || context.window == nullptr)
		return;
	WindowData* data = context.window->fData;
	data->NoteUnitsDrawn(context.clip);
	if (publishNow && !data->inUpdate)
		context.window->_Publish();
}

}	// namespace BPrivate


// #pragma mark - construction and the tree


BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fState(new ViewState(frame))
{
	fState->resizingMode = resizingMode;
	fState->flags = flags;
}


// Derived parts are already destroyed here, so the detach hooks run for this view are BView's
// empty ones; the children, still whole, get their own. The view owns its children and deletes
// them.
BView::~BView()
{
	// Be forgiving: a view deleted while still in a tree leaves it first.
	if (fState->parent != nullptr)
		fState->parent->RemoveChild(this);
	else if (fState->window != nullptr)
		_Detach();

	while (!fState->children.empty()) {
		BView* child = fState->children.back();
		// Unlinking comes before delete, so the child's destructor finds no parent to leave and
		// the loop's list shrinks.
		RemoveChild(child);
		delete child;
	}
	delete fState;
}


// Takes ownership of the child. Null, the view itself, or a view that already has a parent or a
// window is refused without a word.
void
BView::AddChild(BView* child, BView* before)
{
	if (child == nullptr || child == this || child->fState->parent != nullptr
		|| child->fState->window != nullptr)
		return;
	auto& children = fState->children;
	// A `before` that is not among the children makes find return the end, so the child is
	// appended.
	auto at = std::find(children.begin(), children.end(), before);
	children.insert(before != nullptr ? at : children.end(), child);
	child->fState->parent = this;

	if (fState->window != nullptr) {
		// The whole subtree gets its window first and the hooks run afterwards, so a hook can
		// already reach the window through any view below it.
		child->_Attach(fState->window);
		child->_CallAttached();
		child->_CallAllAttached();
		child->Invalidate();
	}
}


// Hands ownership back to the caller; the child is not deleted.
bool
BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fState->parent != this)
		return false;
	if (fState->window != nullptr) {
		// Both calls need the links still in place: Invalidate climbs the parents to find the area
		// the child leaves, and the detach hooks may ask for the window.
		child->Invalidate();
		child->_Detach();
	}
	auto& children = fState->children;
	children.erase(std::remove(children.begin(), children.end(), child), children.end());
	child->fState->parent = nullptr;
	return true;
}


bool
BView::RemoveSelf()
{
	if (fState->parent == nullptr)
		return false;
	return fState->parent->RemoveChild(this);
}


int32
BView::CountChildren() const
{
	return (int32)fState->children.size();
}


BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= (int32)fState->children.size())
		return nullptr;
	return fState->children[index];
}


BView*
BView::NextSibling() const
{
	BView* parent = fState->parent;
	if (parent == nullptr)
		return nullptr;
	auto& siblings = parent->fState->children;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at + 1 == siblings.end())
		return nullptr;
	return *(at + 1);
}


BView*
BView::PreviousSibling() const
{
	BView* parent = fState->parent;
	if (parent == nullptr)
		return nullptr;
	auto& siblings = parent->fState->children;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at == siblings.begin())
		return nullptr;
	return *(at - 1);
}


BView*
BView::Parent() const
{
	BView* parent = fState->parent;
	// The window's own root view is not shown to its users.
	if (parent != nullptr && fState->window != nullptr && parent == fState->window->fData->top)
		return nullptr;
	return parent;
}


BWindow*
BView::Window() const
{
	return fState->window;
}


// Searches depth first, starting with the view itself, and returns the first match.
BView*
BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	if (Name() != nullptr && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fState->children) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}


// Registers the view before its children and calls no hooks; AddChild does that once the subtree
// is complete.
void
BView::_Attach(BWindow* window)
{
	fState->window = window;
	window->AddHandler(this);
	window->_ViewAttached(this);
	for (BView* child : fState->children)
		child->_Attach(window);
}


// Parents hear of it before their children, the reverse of _CallAllAttached.
void
BView::_CallAttached()
{
	AttachedToWindow();
	// A hook may change the children; walk a copy.
	std::vector<BView*> children = fState->children;
	for (BView* child : children) {
		// Passes over a child that a hook has moved out of this view since the copy was made.
		if (child->fState->parent == this)
			child->_CallAttached();
	}
}


void
BView::_CallAllAttached()
{
	std::vector<BView*> children = fState->children;
	for (BView* child : children) {
		if (child->fState->parent == this)
			child->_CallAllAttached();
	}
	// Called after the children's, so a view's AllAttached finds everything below it attached.
	AllAttached();
}


// DetachedFromWindow runs from the top down and AllDetached from the bottom up. The window pointer
// is cleared last, so both hooks can still use Window().
void
BView::_Detach()
{
	BWindow* window = fState->window;
	if (window == nullptr)
		return;
	DetachedFromWindow();
	std::vector<BView*> children = fState->children;
	for (BView* child : children)
		child->_Detach();
	AllDetached();
	window->_ViewDetached(this);
	window->RemoveHandler(this);
	fState->window = nullptr;
}


// #pragma mark - hooks


void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect updateRect) {}
void BView::KeyDown(const char* bytes, int32 numBytes) {}
void BView::KeyUp(const char* bytes, int32 numBytes) {}
void BView::MouseDown(BPoint where) {}
void BView::MouseUp(BPoint where) {}
void BView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {}
void BView::Pulse() {}
void BView::FrameMoved(BPoint newPosition) {}
void BView::FrameResized(float newWidth, float newHeight) {}
void BView::WindowActivated(bool active) {}


void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


void
BView::MakeFocus(bool focus)
{
	BWindow* window = fState->window;
	if (window == nullptr || window->fData->bitmap != nullptr)
		return;
	BPrivate::WindowData* data = window->fData;
	if (focus) {
		if (data->focus == this)
			return;
		BView* old = data->focus;
		// The focus is moved before the old view is told. Its MakeFocus(false) then finds another
		// view in `focus` and leaves it, where the other order would clear it.
		data->focus = this;
		if (old != nullptr)
			old->MakeFocus(false);
	} else if (data->focus == this) {
		data->focus = nullptr;
	}
}


// By default the preferred size is the current one, so ResizeToPreferred changes nothing unless a
// subclass overrides this.
void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fState->frame.Width();
	if (height != nullptr)
		*height = fState->frame.Height();
}


void
BView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font != nullptr)
		fState->font.SetTo(*font, mask);
}


// Asks for no redraw, so a view already on screen shows the new colour when it is next drawn.
void
BView::SetViewColor(rgb_color color)
{
	fState->viewColor = color;
}


void
BView::Show()
{
	// Hides are counted: two calls of Hide need two of Show. A Show without a Hide before it does
	// nothing.
	if (fState->hideLevel > 0 && --fState->hideLevel == 0)
		Invalidate();
}


void
BView::Hide()
{
	// The window is told just when the level goes from 0 to 1; further hides, or hiding a view
	// outside a window, merely count.
	if (fState->hideLevel == 0 && fState->window != nullptr) {
		Invalidate();	// the space it leaves is drawn again
		fState->hideLevel = 1;
		fState->window->_ViewHidden(this);
		return;
	}
	fState->hideLevel++;
}


// #pragma mark - geometry


BRect
BView::Frame() const
{
	return fState->frame;
}


// The bounds start at (0, 0), so a view's coordinates have their origin at its left-top corner.
BRect
BView::Bounds() const
{
	BRect frame = fState->frame;
	return BRect(0, 0, frame.Width(), frame.Height());
}


// Hidden views are not considered here, unlike in ContextFor. The result is invalid when the
// parents clip everything away.
BRect
BView::_VisibleInWindow() const
{
	// Clipped by each parent on the way up, in the parent's own coordinates.
	BRect visible = Bounds();
	for (const BView* v = this; v != nullptr; v = v->fState->parent) {
		if (v != this)
			visible = visible & v->Bounds();
		visible.OffsetBy(v->fState->frame.LeftTop());
	}
	return visible;
}


BPoint
BView::_ConvertFromWindow(BPoint point) const
{
	return point - DrawTarget::OriginInWindow(this);
}


// The one place where a view's frame changes once it is built. Moving, resizing and a parent's
// resizing end here, so redrawing and the frame hooks are dealt with together.
void
BView::_SetFrame(BRect frame)
{
	BRect old = fState->frame;
	if (frame == old)
		return;
	bool attached = fState->window != nullptr;
	// Redraws the old place before the frame changes and the new one after it; both matter when a
	// view moves.
	if (attached && fState->parent != nullptr)
		Invalidate();
	fState->frame = frame;
	float dw = frame.Width() - old.Width();
	float dh = frame.Height() - old.Height();
	if (dw != 0 || dh != 0) {
		// The children follow before FrameResized is called, so that hook finds them in their new
		// places. The list is copied because their hooks may change it.
		std::vector<BView*> children = fState->children;
		for (BView* child : children)
			child->_ParentResized(dw, dh);
	}
	if (attached)
		Invalidate();
	// The hooks are called just for views that asked with B_FRAME_EVENTS, and moving and resizing
	// are reported apart.
	if ((fState->flags & B_FRAME_EVENTS) != 0) {
		if (frame.LeftTop() != old.LeftTop())
			FrameMoved(frame.LeftTop());
		if (dw != 0 || dh != 0)
			FrameResized(frame.Width(), frame.Height());
	}
}


// How one edge moves when the parent grows by `delta`.
static float
follow(uint32 rule, uint32 farRule, float delta)
{
	// An edge tied to the far side moves by the full change, a centred one by half, and any other
	// stays.
	if (rule == farRule)
		return delta;
	if (rule == _VIEW_CENTER_)
		return delta / 2;
	return 0;
}


void
BView::_ParentResized(float dw, float dh)
{
	uint32 mode = fState->resizingMode;
	// The mode packs one rule per edge in four bits each, from the top down to the right in the
	// lowest bits.
	uint32 top = (mode >> 12) & 0xf;
	uint32 left = (mode >> 8) & 0xf;
	uint32 bottom = (mode >> 4) & 0xf;
	uint32 right = mode & 0xf;
	BRect frame = fState->frame;
	// If the parent grows by 20, a view from 10 to 50 becomes 10 to 70 when just its right edge
	// follows the right side, 30 to 70 when both do, and 20 to 60 when both are centred.
	frame.left += follow(left, _VIEW_RIGHT_, dw);
	frame.right += follow(right, _VIEW_RIGHT_, dw);
	frame.top += follow(top, _VIEW_BOTTOM_, dh);
	frame.bottom += follow(bottom, _VIEW_BOTTOM_, dh);
	_SetFrame(frame);
}


void
BView::MoveTo(BPoint where)
{
	BRect frame = fState->frame;
	frame.OffsetTo(where);
	_SetFrame(frame);
}


void
BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fState->frame.left + dx, fState->frame.top + dy);
}


void
BView::ResizeTo(float width, float height)
{
	BRect frame = fState->frame;
	// The left-top corner stays. A negative size is raised to 0, which still covers one pixel.
	frame.right = frame.left + std::max(width, 0.0f);
	frame.bottom = frame.top + std::max(height, 0.0f);
	_SetFrame(frame);
}


void
BView::ResizeBy(float dw, float dh)
{
	ResizeTo(fState->frame.Width() + dw, fState->frame.Height() + dh);
}


void
BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BPoint
BView::ConvertToScreen(BPoint point) const
{
	// First to the top of the tree, then by the window's place on the screen. A view without a
	// window stops at the top of its tree.
	point += DrawTarget::OriginInWindow(this);
	if (fState->window != nullptr)
		point += fState->window->Frame().LeftTop();
	return point;
}


void
BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BRect
BView::ConvertToScreen(BRect rect) const
{
	// Converting the corner is enough, since nothing between view and screen is scaled here.
	BPoint lt = ConvertToScreen(rect.LeftTop());
	return rect.OffsetToCopy(lt);
}


void
BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BPoint
BView::ConvertFromScreen(BPoint point) const
{
	point -= DrawTarget::OriginInWindow(this);
	if (fState->window != nullptr)
		point -= fState->window->Frame().LeftTop();
	return point;
}


void
BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


BRect
BView::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetToCopy(ConvertFromScreen(rect.LeftTop()));
}


void
BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}


BPoint
BView::ConvertToParent(BPoint point) const
{
	return point + fState->frame.LeftTop();
}


BRect
BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fState->frame.left, fState->frame.top);
}


void
BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}


BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fState->frame.LeftTop();
}


BRect
BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(-fState->frame.left, -fState->frame.top);
}


uint32
BView::ResizingMode() const
{
	return fState->resizingMode;
}


void
BView::SetResizingMode(uint32 mode)
{
	fState->resizingMode = mode;
}


uint32
BView::Flags() const
{
	return fState->flags;
}


void
BView::SetFlags(uint32 flags)
{
	BWindow* window = fState->window;
	uint32 old = fState->flags;
	fState->flags = flags;
	// The xor picks out whether the pulse flag changed. The window is told of one view more or
	// less, so setting the same flag twice must not count again.
	if (window != nullptr && ((old ^ flags) & B_PULSE_NEEDED) != 0)
		window->_PulseViewsChanged((flags & B_PULSE_NEEDED) != 0 ? 1 : -1);
}


bool
BView::IsFocus() const
{
	return fState->window != nullptr && fState->window->fData->focus == this;
}


// A view is hidden when it, a parent or its window is. The window's own state is passed over when
// it stands behind a bitmap, which is not shown anyway.
bool
BView::IsHidden() const
{
	for (const BView* v = this; v != nullptr; v = v->fState->parent) {
		if (v->fState->hideLevel > 0)
			return true;
	}
	BWindow* window = fState->window;
	return window != nullptr && window->fData->bitmap == nullptr && window->IsHidden();
}


// #pragma mark - state


void
BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::ViewColor() const
{
	return fState->viewColor;
}


void
BView::SetHighColor(rgb_color color)
{
	fState->highColor = color;
}


void
BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	fState->highColor = make_color(red, green, blue, alpha);
}


rgb_color
BView::HighColor() const
{
	return fState->highColor;
}


void
BView::SetLowColor(rgb_color color)
{
	fState->lowColor = color;
}


void
BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	fState->lowColor = make_color(red, green, blue, alpha);
}


rgb_color
BView::LowColor() const
{
	return fState->lowColor;
}


void
BView::SetDrawingMode(drawing_mode mode)
{
	fState->mode = mode;
}


drawing_mode
BView::DrawingMode() const
{
	return fState->mode;
}


void
BView::SetPenSize(float size)
{
	// A size that is not finite becomes 1, and a negative one 0.
	fState->penSize = std::isfinite(size) ? std::max(size, 0.0f) : 1.0f;
}


float
BView::PenSize() const
{
	return fState->penSize;
}


void
BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	fState->cap = lineCap;
	fState->join = lineJoin;
	fState->miterLimit = miterLimit;
}


cap_mode
BView::LineCapMode() const
{
	return fState->cap;
}


join_mode
BView::LineJoinMode() const
{
	return fState->join;
}


float
BView::LineMiterLimit() const
{
	return fState->miterLimit;
}


void
BView::MovePenTo(BPoint where)
{
	fState->penLocation = where;
}


void
BView::MovePenTo(float x, float y)
{
	fState->penLocation.Set(x, y);
}


void
BView::MovePenBy(float dx, float dy)
{
	fState->penLocation += BPoint(dx, dy);
}


BPoint
BView::PenLocation() const
{
	return fState->penLocation;
}


void
BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fState->font;
}


void
BView::GetFontHeight(font_height* height) const
{
	if (height != nullptr)
		BPrivate::FontEngine::Default().GetHeight(fState->font, height);
}


// #pragma mark - drawing


void
BView::FillRect(BRect rect, ::pattern p)
{
	DrawContext context;
	if (!DrawTarget::ContextFor(this, &context))
		return;
	rect.OffsetBy(context.originX, context.originY);
	BPrivate::fill_rect(context.surface, context.clip, rect, DrawTarget::StateFor(this, p));
	DrawTarget::Drawn(context, false);
}


void
BView::StrokeRect(BRect rect, ::pattern p)
{
	DrawContext context;
	if (!DrawTarget::ContextFor(this, &context))
		return;
	rect.OffsetBy(context.originX, context.originY);
	BPrivate::stroke_rect(context.surface, context.clip, rect, DrawTarget::StateFor(this, p));
	DrawTarget::Drawn(context, false);
}


void
BView::StrokeLine(BPoint toPoint, ::pattern p)
{
	StrokeLine(fState->penLocation, toPoint, p);
}


void
BView::StrokeLine(BPoint start, BPoint end, ::pattern p)
{
	// The pen moves even if nothing can be painted, so a chain of lines drawn from the pen goes on
	// from the right point.
	fState->penLocation = end;
	DrawContext context;
	if (!DrawTarget::ContextFor(this, &context))
		return;
	BPoint offset(context.originX, context.originY);
	BPrivate::stroke_line(context.surface, context.clip, start + offset, end + offset,
		DrawTarget::StateFor(this, p), fState->highColor);
	DrawTarget::Drawn(context, false);
}


void
BView::BeginLineArray(int32 count)
{
	// Starting again drops lines not yet drawn. The room reserved is capped at 4096 lines, so a
	// huge count does not take memory up front.
	fState->inLineArray = true;
	fState->lines.clear();
	if (count > 0)
		fState->lines.reserve(std::min(count, (int32)4096));
}


void
BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	// The count given to BeginLineArray only reserves room: no line is dropped.
	if (fState->inLineArray)
		fState->lines.push_back({start, end, color});
}


void
BView::EndLineArray()
{
	if (!fState->inLineArray)
		return;
	fState->inLineArray = false;
	std::vector<BPrivate::LineArrayItem> lines;
	// The list is emptied before anything can fail, so lines that could not be painted do not turn
	// up in the next array.
	lines.swap(fState->lines);

	DrawContext context;
	if (lines.empty() || !DrawTarget::ContextFor(this, &context))
		return;
	BPoint offset(context.originX, context.originY);
	// One context and one state serve the whole array; the lines differ just in their own colours.
	BPrivate::DrawState state = DrawTarget::StateFor(this, B_SOLID_HIGH);
	for (const auto& line : lines) {
		BPrivate::stroke_line(context.surface, context.clip, line.start + offset,
			line.end + offset, state, line.color);
	}
	DrawTarget::Drawn(context, false);
}


void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fState->penLocation);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == nullptr)
		return;
	BRect bounds = bitmap->Bounds();
	// The target has the size of the bitmap, so this form does not scale.
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return;
	DrawContext context;
	if (!DrawTarget::ContextFor(this, &context))
		return;
	BPrivate::BitmapData* data = bitmap->fData;
	// Source rectangles are in the bitmap's bounds; the surface starts at its left-top.
	source.OffsetBy(-data->bounds.left, -data->bounds.top);
	destination.OffsetBy(context.originX, context.originY);
	BPrivate::draw_surface(context.surface, context.clip, data->GetSurface(), source,
		destination, fState->mode);
	// Unlike lines, rectangles and text, a bitmap drawn outside an update is published at once.
	DrawTarget::Drawn(context, true);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	// Does the same as DrawBitmap and has finished painting when it returns.
	DrawBitmap(bitmap);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}


void
BView::DrawString(const char* string, escapement_delta* delta)
{
	if (string != nullptr)
		DrawString(string, (int32)strlen(string), fState->penLocation);
}


void
BView::DrawString(const char* string, BPoint where, escapement_delta* delta)
{
	if (string != nullptr)
		DrawString(string, (int32)strlen(string), where);
}


void
BView::DrawString(const char* string, int32 length, BPoint where)
{
	fState->penLocation = where;
	if (string == nullptr || length <= 0)
		return;
	// A `length` beyond the end of the string is cut at its terminating zero.
	length = (int32)strnlen(string, length);
	DrawContext context;
	if (!DrawTarget::ContextFor(this, &context)) {
		// The pen advances by the text's width even when nothing is painted, so strings drawn one
		// after another keep their places.
		fState->penLocation.x += StringWidth(string, length);
		return;
	}
	if (BPrivate::TextProbe probe = sTextProbe.load(std::memory_order_acquire)) {
		// The probe is told before the text is painted. It gets the ink bounds in the view's
		// coordinates, along with the origin needed to move them into the surface.
		probe({this, std::string(string, length),
			BPrivate::FontEngine::Default().InkBounds(fState->font, string, length, where),
			Bounds(), context.surface.pixels, BPoint(context.originX, context.originY),
			BRect(0, 0, context.surface.UnitWidth() - 1, context.surface.UnitHeight() - 1), where});
	}
	BPoint origin = where + BPoint(context.originX, context.originY);
	float advance = BPrivate::FontEngine::Default().DrawString(context.surface, context.clip,
		fState->font, string, length, origin, fState->highColor, fState->mode);
	fState->penLocation.x += advance;
	DrawTarget::Drawn(context, false);
}


float
BView::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	return StringWidth(string, (int32)strlen(string));
}


float
BView::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	length = (int32)strnlen(string, length);
	return BPrivate::FontEngine::Default().StringWidth(fState->font, string, length);
}


// Publishes pixels drawn outside an update, if there are some waiting. A window behind a bitmap
// has nothing to publish.
void
BView::Sync() const
{
	BWindow* window = fState->window;
	if (window == nullptr || window->fData->bitmap != nullptr)
		return;
	if (window->fData->dirty && !window->fData->inUpdate)
		window->_Publish();
}


void
BView::Flush() const
{
	Sync();
}


void
BView::Invalidate()
{
	if (fState->window == nullptr || fState->window->fData->bitmap != nullptr)
		return;
	fState->window->_Invalidate(_VisibleInWindow());
}


void
BView::Invalidate(BRect rect)
{
	if (fState->window == nullptr || fState->window->fData->bitmap != nullptr)
		return;
	// Moved into the window's coordinates, then cut to what the parents let show, so a rectangle
	// larger than the view does not redraw its neighbours.
	rect.OffsetBy(DrawTarget::OriginInWindow(this));
	fState->window->_Invalidate(rect & _VisibleInWindow());
}


void
BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	BWindow* window = fState->window;
	BPoint where(0, 0);
	uint32 held = 0;
	if (window != nullptr) {
		where = _ConvertFromWindow(window->fData->lastMouse);
		held = window->fData->lastButtons;
	}
	if (location != nullptr)
		*location = where;
	if (buttons != nullptr)
		*buttons = held;
}
