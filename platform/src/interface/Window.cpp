/*
 * Runs a window as a looper with a tree of views under one root. Messages from the queue become
 * hook calls on the views; what they invalidate gathers in one rectangle. After the outermost
 * message _EndOfMessage draws that rectangle into the back buffer through _UpdateNow and
 * _DrawTree, and _Publish copies the changed pixels to the front buffer. What the loop needs while
 * the window may be going away sits in WindowShared. Detaching a view raises treeChanges, which
 * tells loops over views that pointers may be stale. A bitmap's window has the tree but skips
 * showing, looping and publishing.
 */
#include <Window.h>

#include <Application.h>
#include <Autolock.h>
#include <Button.h>
#include <MenuBar.h>
#include <Message.h>
#include <Screen.h>
#include <View.h>

#include "interface/BitmapData.h"
#include "interface/ViewState.h"
#include "interface/WindowData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using BPrivate::DisplayServer;
using BPrivate::WindowData;

namespace {

// Big enough for any screen; keeps a bad frame from asking for gigabytes.
const int32 kMaxWindowSize = 16384;

// Turns a BRect-style extent, the distance from the first to the last pixel, into a pixel count:
// 99 gives floor(99.5) + 1 = 100, and 20000 is cut to 16384.
int32
pixel_extent(float size)
{
	// A negative or non-finite size still yields one pixel, so the buffers and frames built from
	// it are not empty.
	if (!std::isfinite(size) || size < 0)
		return 1;
	return std::min((int32)std::floor(size + 0.5f) + 1, kMaxWindowSize);
}

void
look_and_feel_for(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

// The way back from look_and_feel_for. A pair that function does not produce, such as a document
// look with a floating feel, has no type of its own and becomes B_UNTYPED_WINDOW.
window_type
type_for(window_look look, window_feel feel)
{
	if (look == B_MODAL_WINDOW_LOOK && feel == B_MODAL_APP_WINDOW_FEEL)
		return B_MODAL_WINDOW;
	if (feel == B_NORMAL_WINDOW_FEEL) {
		switch (look) {
			case B_TITLED_WINDOW_LOOK:
				return B_TITLED_WINDOW;
			case B_DOCUMENT_WINDOW_LOOK:
				return B_DOCUMENT_WINDOW;
			case B_BORDERED_WINDOW_LOOK:
				return B_BORDERED_WINDOW;
			default:
				break;
		}
	}
	if (look == B_FLOATING_WINDOW_LOOK && feel == B_FLOATING_APP_WINDOW_FEEL)
		return B_FLOATING_WINDOW;
	return B_UNTYPED_WINDOW;
}

// Walks up the parent links from view. The root counts as part of its own subtree, and a null view
// is in none.
bool
in_subtree(const BView* view, const BView* root)
{
	for (const BView* v = view; v != nullptr; v = BPrivate::DrawTarget::State(v)->parent) {
		if (v == root)
			return true;
	}
	return false;
}

}	// namespace


// #pragma mark - construction


BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
	:
	BLooper(title),
	fData(new WindowData)
{
	window_look look;
	window_feel feel;
	look_and_feel_for(type, &look, &feel);
	// The caller's type is kept as given. Working it out from the look and feel could change it:
	// an unknown type gets the titled look and normal feel, which type_for would report as
	// B_TITLED_WINDOW.
	fData->type = type;
	_Init(frame, title, look, feel, flags, workspace);
}


BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	uint32 workspace)
	:
	BLooper(title),
	fData(new WindowData)
{
	fData->type = type_for(look, feel);
	_Init(frame, title, look, feel, flags, workspace);
}


BWindow::BWindow(BPrivate::BitmapData* bitmap, BRect bounds)
	:
	BLooper("bitmap"),
	fData(new WindowData)
{
	// Set before the root view is attached, because the attach hooks of the window test it. This
	// window is not registered with the display server, and its root lacks B_WILL_DRAW.
	fData->bitmap = bitmap;
	fData->type = B_UNTYPED_WINDOW;
	fData->look = B_NO_BORDER_WINDOW_LOOK;
	fData->frame = bounds.OffsetToCopy(0, 0);
	fData->shared = std::make_shared<BPrivate::WindowShared>();
	fData->top = new BView(fData->frame, "", B_FOLLOW_ALL, 0);
	fData->top->_Attach(this);
}


void
BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	uint32 workspace)
{
	WindowData* data = fData;
	data->title = title != nullptr ? title : "";
	data->look = look;
	data->feel = feel;
	data->flags = flags;
	data->workspaces = workspace;
	if (!std::isfinite(frame.left) || !std::isfinite(frame.top))
		frame.OffsetTo(0, 0);
	data->width = pixel_extent(frame.Width());
	data->height = pixel_extent(frame.Height());
	// The stored frame is rebuilt from the whole pixel counts. With left 10 and a width of 99.4
	// the count is 100 and right becomes 109, so Width() is 99 again.
	frame.right = frame.left + data->width - 1;
	frame.bottom = frame.top + data->height - 1;
	data->frame = frame;
	// The back buffer comes with the first Show: a window built hidden, as the key window is for
	// the whole run, holds no pixels.

	data->top = new BView(Bounds(), "", B_FOLLOW_ALL, B_WILL_DRAW);
	data->top->_Attach(this);

	data->scale = DisplayServer::Default().Scale();
	data->shared = std::make_shared<BPrivate::WindowShared>();
	// Comes last: the server is handed the shared part, the title and the final frame, so all of
	// these have to exist by now.
	data->id = DisplayServer::Default().RegisterWindow(this, data->shared, data->title.c_str(),
		frame, look, feel, flags);
}


BWindow::~BWindow()
{
	// Deleted from another thread while running: the loop stops before taking another message.
	if (fData->shared->running && Thread() != find_thread(nullptr))
		SetQuitPending();
	// The display server lets go of the window before its views are torn down.
	if (fData->id != 0)
		DisplayServer::Default().UnregisterWindow(fData->id);
	fData->defaultButton = nullptr;
	BView* top = fData->top;
	// The views go while fData is still alive, since _ViewDetached reads and clears fields in it.
	// For the same reason fData is deleted after them.
	delete top;
	fData->top = nullptr;
	delete fData;
	fData = nullptr;
}


// #pragma mark - showing and quitting


void
BWindow::Show()
{
	if (fData->bitmap != nullptr)
		return;
	bool start;
	{
		BAutolock locker(this);
		bool wasHidden = fData->showLevel > 0;
		fData->showLevel--;
		// Show and Hide nest, and only the step from hidden to visible does the work. At level 2
		// the first Show leaves 1, still hidden; the second reaches 0 and brings the window up.
		if (wasHidden && fData->showLevel <= 0) {
			if (!fData->everShown) {
				// First Show: the back buffer gets its pixels here and is marked as drawn in full,
				// so the first publish covers the whole frame.
				fData->back.assign((size_t)fData->PixelWidth() * fData->PixelHeight(), 0xffffffff);
				fData->NoteAllDrawn();
			}
			fData->everShown = true;
			fData->shared->shown = true;
			fData->active = true;
			DisplayServer::Default().ShowWindow(fData->id, true);
			// Outside a dispatch this posts an update message, which waits in the queue if the
			// loop has yet to start.
			_Invalidate(Bounds());
			// NextMessage sends pulses only while shown is set, so a loop already waiting has to
			// work out its timeout again.
			_WakeLoop();
		}
		start = !fData->shared->running;
	}
	// Run is called after the locker's scope has ended, so this function's lock is not held while
	// the loop starts. If two threads get here together, the exchange in Run lets one of them
	// start it.
	if (start)
		Run();
}


void
BWindow::Hide()
{
	if (fData->bitmap != nullptr)
		return;
	BAutolock locker(this);
	fData->showLevel++;
	// Only the first of nested Hide calls acts. The loop needs no wake-up: one waiting for a pulse
	// times out, finds shown false and then waits without a limit.
	if (fData->showLevel == 1) {
		fData->shared->shown = false;
		fData->active = false;
		// Both would otherwise survive until the next Show and send mouse events to a view chosen
		// before the window went away.
		fData->mouseCapture = nullptr;
		fData->mouseOver = nullptr;
		DisplayServer::Default().ShowWindow(fData->id, false);
	}
}


bool
BWindow::IsHidden() const
{
	return fData->showLevel > 0;
}


thread_id
BWindow::Run()
{
	if (fData->bitmap != nullptr)
		return B_ERROR;
	// Test and set in one atomic step, so a second call gets the existing thread instead of
	// starting another loop.
	if (fData->shared->running.exchange(true))
		return Thread();
	return BLooper::Run();
}


void
BWindow::Quit()
{
	if (fData->id != 0 && fData->bitmap == nullptr) {
		// Done ahead of BLooper::Quit, which may end the life of this object.
		fData->shared->shown = false;
		DisplayServer::Default().WindowQuitting(fData->id);
	}
	BLooper::Quit();
}


bool
BWindow::QuitRequested()
{
	return true;
}


void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void BWindow::FrameMoved(BPoint newPosition) {}
void BWindow::FrameResized(float newWidth, float newHeight) {}
void BWindow::WindowActivated(bool active) {}
void BWindow::WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) {}


// #pragma mark - the message loop


bool
BWindow::NextMessage(QueuedMessage* next)
{
	// Only the shared part: a window deleted from another thread must not be touched here.
	std::shared_ptr<BPrivate::WindowShared> shared = fData->shared;
	for (;;) {
		bigtime_t rate = shared->pulseRate;
		bool pulsing = rate > 0 && shared->shown && shared->pulseViews > 0;
		bigtime_t timeout = B_INFINITE_TIMEOUT;
		// With a rate of 500000 and the next pulse 200 ms away, the wait is at most 200000
		// microseconds. Without a rate, a visible window or a view that wants pulses, it has no
		// limit.
		if (pulsing) {
			auto now = std::chrono::steady_clock::now();
			auto period = std::chrono::microseconds(rate);
			// A due time more than one period off in either direction is stale, as on the first
			// round, after a long pause or after a rate change. Starting afresh avoids a burst of
			// missed pulses.
			if (shared->nextPulse < now - period || shared->nextPulse > now + period)
				shared->nextPulse = now + period;
			// Queued messages go before a pulse that is due. The timeout below then comes out as
			// 0, the message is taken, and the pulse gets its turn on a later call.
			if (now >= shared->nextPulse && CountMessages() == 0 && !QuitPending()) {
				shared->nextPulse = now + period;
				next->message = new BMessage(B_PULSE);
				// Without a handler DispatchMessage treats the pulse as the window's own and
				// passes it to _Pulse, which spreads it over the views.
				next->handler = nullptr;
				return true;
			}
			timeout = std::max<bigtime_t>(std::chrono::duration_cast<std::chrono::microseconds>(
				shared->nextPulse - now).count(), 0);
		}
		// Set before NoteActivity, so that whoever reacts to the note finds the loop marked as
		// waiting.
		shared->waiting = true;
		DisplayServer::Default().NoteActivity();
		bool ready = WaitForMessage(timeout);
		shared->waiting = false;
		// Before the message is taken, so that a look at the idle state in between sees it.
		DisplayServer::Default().NoteActivity();
		// When no message is ready the loop goes round, reading the rate, visibility and view
		// count again.
		if (ready)
			return BLooper::NextMessage(next);
	}
}


void
BWindow::MessageQueued()
{
	BLooper::MessageQueued();
	DisplayServer::Default().NoteActivity();
}


void
BWindow::_WakeLoop()
{
	// The pulse state changed: the loop works out its timeout again.
	WakeUp();
}


void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	WindowData* data = fData;
	// Dispatches can nest. The old value is put back at the end, so only the outermost one runs
	// _EndOfMessage, and _Invalidate posts no update message while any is under way.
	bool wasDispatching = data->dispatching;
	data->dispatching = true;

	BView* view = handler != nullptr && handler != this ? dynamic_cast<BView*>(handler) : nullptr;
	// The view may have left this window since the message was addressed to it. It then gets none
	// of the hooks below, and the message goes to BLooper::DispatchMessage in the last branch.
	if (view != nullptr && view->Window() != this)
		view = nullptr;

	if (view != nullptr) {
		// Addressed to one view: its hooks, as the window would call them.
		switch (message->what) {
			case B_KEY_DOWN:
			case B_KEY_UP:
			{
				const char* bytes = nullptr;
				if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
					bytes = "";
				if (message->what == B_KEY_DOWN)
					view->KeyDown(bytes, (int32)strlen(bytes));
				else
					view->KeyUp(bytes, (int32)strlen(bytes));
				break;
			}
			case B_PULSE:
				view->Pulse();
				break;
			default:
				BLooper::DispatchMessage(message, handler);
				break;
		}
	} else if (handler == nullptr || handler == this) {
		switch (message->what) {
			case B_KEY_DOWN:
				_KeyDown(message);
				break;
			case B_KEY_UP:
				_KeyUp(message);
				break;
			case B_MOUSE_DOWN:
			case B_MOUSE_UP:
			case B_MOUSE_MOVED:
				_Mouse(message);
				break;
			case B_PULSE:
				_Pulse();
				break;
			case BPrivate::kMsgUpdate:
			{
				// The message itself draws nothing unless "all" adds the whole window to the
				// invalid area; _EndOfMessage does the drawing. Clearing the flag lets the next
				// invalidation post again.
				data->updatePosted = false;
				bool all = false;
				if (message->FindBool("all", &all) == B_OK && all)
					_Invalidate(Bounds());
				break;
			}
			case BPrivate::kMsgForceQuit:
				Quit();
				break;
			case BPrivate::kMsgFrameMoved:
			{
				BRect frame;
				if (message->FindRect("frame", &frame) == B_OK && frame.IsValid()
					&& std::isfinite(frame.left) && std::isfinite(frame.top)) {
					// The server already knows this position, so it is stored and reported without
					// the SetWindowFrame call and B_WINDOW_MOVED message that MoveTo would make.
					// The size in the message is ignored.
					BPoint where = frame.LeftTop();
					data->frame.OffsetTo(where);
					FrameMoved(where);
				}
				break;
			}
			case B_WINDOW_ACTIVATED:
			{
				bool active = false;
				message->FindBool("active", &active);
				_Activated(active);
				break;
			}
			case B_WINDOW_MOVED:
			{
				// MoveTo stored the frame before posting this, so only the hook is left to call.
				// B_WINDOW_RESIZED works the same way for ResizeTo.
				BPoint where;
				if (message->FindPoint("where", &where) == B_OK)
					FrameMoved(where);
				break;
			}
			case B_WINDOW_RESIZED:
			{
				float width = 0, height = 0;
				message->FindFloat("width", &width);
				message->FindFloat("height", &height);
				FrameResized(width, height);
				break;
			}
			default:
				BLooper::DispatchMessage(message, handler);
				break;
		}
	} else {
		BLooper::DispatchMessage(message, handler);
	}

	// A window on its way out is not drawn again.
	if (!QuitPending() && !wasDispatching)
		_EndOfMessage();
	data->dispatching = wasDispatching;
}


void
BWindow::_EndOfMessage()
{
	// Drawing comes before publishing, so that one message leads to one frame holding all its
	// changes. Leftover invalid areas wait for a new message instead of a loop here, which lets
	// other messages in between even if a view invalidates itself on each Draw.
	WindowData* data = fData;
	if (data->invalid.IsValid())
		_UpdateNow();
	if (data->dirty)
		_Publish();
	// Views that invalidated themselves while drawing are drawn by the next message.
	if (data->invalid.IsValid() && !data->updatePosted) {
		data->updatePosted = true;
		PostMessage(BPrivate::kMsgUpdate);
	}
}


// #pragma mark - input


void
BWindow::_KeyDown(BMessage* message)
{
	WindowData* data = fData;
	const char* bytes = nullptr;
	if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
		bytes = "";
	int32 numBytes = (int32)strlen(bytes);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	int32 key = 0;
	message->FindInt32("key", &key);

	if (data->grabber != nullptr) {
		data->grabber->KeyDown(bytes, numBytes);
		return;
	}
	if ((modifiers & (B_COMMAND_KEY | B_OPTION_KEY)) != 0 && data->keyMenuBar != nullptr
		&& numBytes > 0) {
		// On a layout without Latin letters, the key of the first Latin layout.
		uint32 character = (uint8)latin_key_char(message, bytes);
		// Upper case is folded, so 'S' (83) becomes 's' (115) and Caps Lock does not matter; Shift
		// is still visible in the modifiers. A shortcut the menu bar does not handle goes on down
		// the order.
		if (character >= 'A' && character <= 'Z')
			character += 'a' - 'A';
		if (data->keyMenuBar->HandleShortcut(character, modifiers))
			return;
	}
	// Function keys share the one byte B_FUNCTION_KEY, so the key code has to tell which one it
	// was.
	if (numBytes > 0 && bytes[0] == B_FUNCTION_KEY && key == B_F10_KEY
		&& data->keyMenuBar != nullptr) {
		data->keyMenuBar->StartKeyboardTracking();
		return;
	}
	// A disabled default button does not swallow Enter; it falls through to the focus view.
	if (numBytes == 1 && bytes[0] == B_ENTER && data->defaultButton != nullptr
		&& data->defaultButton->IsEnabled()) {
		data->defaultButton->Invoke();
		return;
	}
	if (data->focus != nullptr)
		data->focus->KeyDown(bytes, numBytes);
}


void
BWindow::_KeyUp(BMessage* message)
{
	const char* bytes = nullptr;
	if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
		bytes = "";
	// Shortcuts and the default button are not consulted here, so the focus view can get a KeyUp
	// for a key whose KeyDown went to the menu bar or the button.
	BView* target = fData->grabber != nullptr ? fData->grabber : fData->focus;
	if (target != nullptr)
		target->KeyUp(bytes, (int32)strlen(bytes));
}


void
BWindow::_Mouse(BMessage* message)
{
	// The position arrives in window coordinates and each target gets it in its own. A grabber
	// receives every event, wherever the pointer is; otherwise the view pressed in keeps the mouse
	// until all buttons are up.
	WindowData* data = fData;
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	data->lastMouse = where;
	data->lastButtons = (uint32)buttons;

	BView* target = data->grabber;
	switch (message->what) {
		case B_MOUSE_DOWN:
			if (target == nullptr) {
				target = FindView(where);
				// Stored before the hook runs, so that MouseDown can already drop it, for example
				// by hiding the view or setting a grabber.
				data->mouseCapture = target;
			}
			if (target != nullptr)
				target->MouseDown(target->_ConvertFromWindow(where));
			break;

		case B_MOUSE_UP:
			if (target == nullptr)
				target = data->mouseCapture != nullptr ? data->mouseCapture : FindView(where);
			// With two buttons held, letting go of one leaves the capture in place. The target is
			// kept in a local variable, so the view still hears of the last release.
			if (buttons == 0)
				data->mouseCapture = nullptr;
			if (target != nullptr)
				target->MouseUp(target->_ConvertFromWindow(where));
			break;

		case B_MOUSE_MOVED:
		{
			if (target == nullptr)
				target = data->mouseCapture;
			if (target != nullptr) {
				BPoint point = target->_ConvertFromWindow(where);
				uint32 transit = target->Bounds().Contains(point) ? B_INSIDE_VIEW : B_OUTSIDE_VIEW;
				target->MouseMoved(point, transit, nullptr);
				break;
			}
			BView* over = FindView(where);
			if (over != data->mouseOver) {
				BView* old = data->mouseOver;
				// Updated before the hooks, so that a view detached inside MouseMoved is cleared
				// from here by _ViewDetached.
				data->mouseOver = over;
				uint64 changes = data->treeChanges;
				if (old != nullptr)
					old->MouseMoved(old->_ConvertFromWindow(where), B_EXITED_VIEW, nullptr);
				// If the exit hook detached a view, the one found above may be gone, so it is not
				// told of the entry.
				if (over != nullptr && changes == data->treeChanges)
					over->MouseMoved(over->_ConvertFromWindow(where), B_ENTERED_VIEW, nullptr);
			} else if (over != nullptr) {
				over->MouseMoved(over->_ConvertFromWindow(where), B_INSIDE_VIEW, nullptr);
			}
			break;
		}
	}
}


// Gathers views with at least one bit of flag set, parents before children. A hidden view takes
// its whole subtree out of the list.
static void
collect_views(BView* view, uint32 flag, std::vector<BView*>* views)
{
	BPrivate::ViewState* state = BPrivate::DrawTarget::State(view);
	if (state->hideLevel > 0)
		return;
	if ((state->flags & flag) != 0)
		views->push_back(view);
	for (BView* child : state->children)
		collect_views(child, flag, views);
}


void
BWindow::_Pulse()
{
	std::vector<BView*> views;
	collect_views(fData->top, B_PULSE_NEEDED, &views);
	// The list holds plain pointers. _ViewDetached raises this counter, and a difference shows
	// that one of them may no longer be valid.
	uint64 changes = fData->treeChanges;
	for (BView* view : views) {
		// A pulse that removes views ends this round: the list may hold deleted ones.
		if (fData->treeChanges != changes)
			break;
		view->Pulse();
	}
}


void
BWindow::_Activated(bool active)
{
	fData->active = active;
	WindowActivated(active);
	std::vector<BView*> views;
	collect_views(fData->top, 0xffffffff, &views);
	// The root is made with B_WILL_DRAW, so it matches the mask, and parents come first, so it is
	// the first entry.
	views.erase(views.begin());	// the root
	uint64 changes = fData->treeChanges;
	for (BView* view : views) {
		if (fData->treeChanges != changes)
			break;
		view->WindowActivated(active);
	}
}


// #pragma mark - geometry


BRect
BWindow::Frame() const
{
	return fData->frame;
}


BRect
BWindow::Bounds() const
{
	// A window 100 pixels wide has a frame width of 99, so its bounds run from 0 to 99.
	return BRect(0, 0, fData->frame.Width(), fData->frame.Height());
}


void
BWindow::MoveTo(BPoint where)
{
	if (!std::isfinite(where.x) || !std::isfinite(where.y))
		return;
	if (where == fData->frame.LeftTop())
		return;
	// The new place counts at once for Frame() and the conversions. The FrameMoved hook follows
	// later from the loop, when it dispatches the message posted below.
	fData->frame.OffsetTo(where);
	if (fData->bitmap != nullptr)
		return;
	DisplayServer::Default().SetWindowFrame(fData->id, fData->frame);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", where);
	PostMessage(&moved);
}


void
BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fData->frame.left + dx, fData->frame.top + dy);
}


void
BWindow::ResizeTo(float width, float height)
{
	if (fData->bitmap != nullptr)
		return;
	WindowData* data = fData;
	int32 newWidth = pixel_extent(width);
	int32 newHeight = pixel_extent(height);
	// Compared in whole pixels: on a window 100 wide, asking for 99.2 gives 100 again and changes
	// nothing.
	if (newWidth == data->width && newHeight == data->height)
		return;
	data->width = newWidth;
	data->height = newHeight;
	data->frame.right = data->frame.left + newWidth - 1;
	data->frame.bottom = data->frame.top + newHeight - 1;
	if (data->everShown) {
		// A window not yet shown has no back buffer to replace; Show makes it at the size of that
		// moment. The old pixels are thrown away, which is why the whole window is invalidated
		// below.
		data->back.assign((size_t)data->PixelWidth() * data->PixelHeight(), 0xffffffff);
		data->NoteAllDrawn();
	}
	data->top->_SetFrame(Bounds());
	_Invalidate(Bounds());
	DisplayServer::Default().SetWindowFrame(data->id, data->frame);
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", data->frame.Width());
	resized.AddFloat("height", data->frame.Height());
	PostMessage(&resized);
}


void
BWindow::ResizeBy(float dw, float dh)
{
	// Adds to the distance, not to the pixel count: a window of 100 pixels has width 99, and 99 +
	// 10 = 109 makes 110 pixels.
	ResizeTo(fData->frame.Width() + dw, fData->frame.Height() + dh);
}


void
BWindow::CenterOnScreen()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame = fData->frame;
	// For a screen from 0 to 1919 and a window of width 399 this gives (1919 - 399) / 2 = 760,
	// which leaves 760 pixels on either side.
	MoveTo((screen.right - screen.left - frame.Width()) * 0.5f,
		(screen.bottom - screen.top - frame.Height()) * 0.5f);
}


void
BWindow::SetTitle(const char* title)
{
	fData->title = title != nullptr ? title : "";
	// Keeps the looper's name equal to the title.
	SetName(fData->title.c_str());
	if (fData->bitmap == nullptr)
		DisplayServer::Default().SetWindowTitle(fData->id, fData->title.c_str());
}


const char*
BWindow::Title() const
{
	return fData->title.c_str();
}


void
BWindow::SetWorkspaces(uint32 workspaces)
{
	uint32 old = fData->workspaces;
	if (old == workspaces)
		return;
	fData->workspaces = workspaces;
	// The hook runs directly in the caller's thread, with no message in between as there is for
	// moves and resizes.
	WorkspacesChanged(old, workspaces);
}


uint32
BWindow::Workspaces() const
{
	return fData->workspaces;
}


void
BWindow::Activate(bool active)
{
	if (fData->bitmap != nullptr || IsHidden())
		return;
	// Asks the server to raise the window and changes no state here; the active flag is set by
	// Show, Hide and _Activated.
	if (active)
		DisplayServer::Default().RaiseWindow(fData->id);
}


bool
BWindow::IsActive() const
{
	return fData->active;
}


void
BWindow::SetPulseRate(bigtime_t rate)
{
	// Zero or less turns pulses off. The wake-up matters for a loop in a long wait: going from 10
	// s to 1 s, it finds the old due time over a period away and restarts with 1 s.
	fData->shared->pulseRate = std::max<bigtime_t>(rate, 0);
	if (fData->bitmap == nullptr)
		_WakeLoop();
}


bigtime_t
BWindow::PulseRate() const
{
	return fData->shared->pulseRate;
}


window_type
BWindow::Type() const
{
	return fData->type;
}


window_look
BWindow::Look() const
{
	return fData->look;
}


window_feel
BWindow::Feel() const
{
	return fData->feel;
}


uint32
BWindow::Flags() const
{
	return fData->flags;
}


bool
BWindow::IsModal() const
{
	window_feel feel = fData->feel;
	return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL
		|| feel == B_MODAL_ALL_WINDOW_FEEL;
}


// #pragma mark - the view tree


void
BWindow::AddChild(BView* child, BView* before)
{
	fData->top->AddChild(child, before);
}


bool
BWindow::RemoveChild(BView* child)
{
	return fData->top->RemoveChild(child);
}


int32
BWindow::CountChildren() const
{
	return fData->top->CountChildren();
}


BView*
BWindow::ChildAt(int32 index) const
{
	return fData->top->ChildAt(index);
}


BView*
BWindow::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// Starts at the root's children, so the internal root is not handed out. The first child whose
	// search succeeds wins.
	for (BView* child : BPrivate::DrawTarget::State(fData->top)->children) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}


// The point is in the coordinates of the view's parent. With a frame at (10, 20), point (15, 30)
// becomes (5, 10) for the children. Hidden views are passed over with their subtrees, and a child
// is not found outside its parent's frame.
static BView*
deepest_at(BView* view, BPoint point)
{
	BPrivate::ViewState* state = BPrivate::DrawTarget::State(view);
	if (state->hideLevel > 0 || !state->frame.Contains(point))
		return nullptr;
	BPoint inner = point - state->frame.LeftTop();
	// Later children lie above earlier ones.
	for (auto it = state->children.rbegin(); it != state->children.rend(); ++it) {
		if (BView* found = deepest_at(*it, inner))
			return found;
	}
	return view;
}


BView*
BWindow::FindView(BPoint point) const
{
	BView* found = deepest_at(fData->top, point);
	// Bare window area belongs to the root and counts as no view, so a click there has no target.
	return found == fData->top ? nullptr : found;
}


BView*
BWindow::CurrentFocus() const
{
	return fData->focus;
}


void
BWindow::SetDefaultButton(BButton* button)
{
	WindowData* data = fData;
	if (button == data->defaultButton)
		return;
	if (button != nullptr && button->Window() != this)
		return;
	BButton* old = data->defaultButton;
	// Stored before the MakeDefault calls: should one of them call back with this same button, the
	// first test ends it.
	data->defaultButton = button;
	if (old != nullptr)
		old->MakeDefault(false);
	// The hook of the old button may have chosen another default or detached this one, so the
	// choice is checked again.
	if (button != nullptr && data->defaultButton == button)
		button->MakeDefault(true);
}


BButton*
BWindow::DefaultButton() const
{
	return fData->defaultButton;
}


void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	// Passing null also lets _ViewAttached pick the next menu bar that joins the window.
	fData->keyMenuBar = bar;
	fData->keyMenuBarSet = bar != nullptr;
}


BMenuBar*
BWindow::KeyMenuBar() const
{
	return fData->keyMenuBar;
}


void
BWindow::SetEventGrabber(BView* view)
{
	if (view != nullptr && view->Window() != this)
		return;
	fData->grabber = view;
	// A press begun before the grab would otherwise still own the mouse once the grabber is gone.
	if (view != nullptr)
		fData->mouseCapture = nullptr;
}


BView*
BWindow::EventGrabber() const
{
	return fData->grabber;
}


void
BWindow::_ViewAttached(BView* view)
{
	BPrivate::ViewState* state = BPrivate::DrawTarget::State(view);
	if ((state->flags & B_PULSE_NEEDED) != 0)
		_PulseViewsChanged(1);
	// The first menu bar attached becomes the key menu bar unless there is one already. Bitmap
	// windows get no keys and need none.
	if (fData->keyMenuBar == nullptr && fData->bitmap == nullptr) {
		if (BMenuBar* bar = dynamic_cast<BMenuBar*>(view))
			fData->keyMenuBar = bar;
	}
}


// Compares each pointer with this one view, so it has to be called for every view of a subtree
// that leaves, not just its top. The pulse bit must be as it was when counted, or pulseViews
// drifts.
void
BWindow::_ViewDetached(BView* view)
{
	WindowData* data = fData;
	BPrivate::ViewState* state = BPrivate::DrawTarget::State(view);
	if ((state->flags & B_PULSE_NEEDED) != 0)
		_PulseViewsChanged(-1);
	data->treeChanges++;
	if (data->focus == view)
		data->focus = nullptr;
	if (data->mouseCapture == view)
		data->mouseCapture = nullptr;
	if (data->mouseOver == view)
		data->mouseOver = nullptr;
	if (data->grabber == view)
		data->grabber = nullptr;
	if (data->defaultButton != nullptr && (BView*)data->defaultButton == view)
		data->defaultButton = nullptr;
	if (data->keyMenuBar != nullptr && (BView*)data->keyMenuBar == view) {
		data->keyMenuBar = nullptr;
		data->keyMenuBarSet = false;
	}
}


void
BWindow::_ViewHidden(BView* view)
{
	// A hidden view takes its descendants along, hence the subtree test. The views still exist, so
	// treeChanges stays as it is; focus and default button are kept too.
	WindowData* data = fData;
	if (data->mouseCapture != nullptr && in_subtree(data->mouseCapture, view))
		data->mouseCapture = nullptr;
	if (data->mouseOver != nullptr && in_subtree(data->mouseOver, view))
		data->mouseOver = nullptr;
	if (data->grabber != nullptr && in_subtree(data->grabber, view))
		data->grabber = nullptr;
}


void
BWindow::_PulseViewsChanged(int32 delta)
{
	if (fData->bitmap != nullptr)
		return;
	fData->shared->pulseViews += delta;
	_WakeLoop();
}


void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point += fData->frame.LeftTop();
}


BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	// With the window at (100, 50), point (5, 5) lands at (105, 55). The ConvertFromScreen calls
	// subtract the same corner.
	return point + fData->frame.LeftTop();
}


void
BWindow::ConvertToScreen(BRect* rect) const
{
	rect->OffsetBy(fData->frame.LeftTop());
}


BRect
BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fData->frame.left, fData->frame.top);
}


void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= fData->frame.LeftTop();
}


BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fData->frame.LeftTop();
}


void
BWindow::ConvertFromScreen(BRect* rect) const
{
	rect->OffsetBy(-fData->frame.left, -fData->frame.top);
}


BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-fData->frame.left, -fData->frame.top);
}


// #pragma mark - drawing and publishing


void
BWindow::_Invalidate(BRect rect)
{
	WindowData* data = fData;
	if (data->bitmap != nullptr)
		return;
	rect = rect & Bounds();
	if (!rect.IsValid())
		return;
	// One bounding rectangle is kept: (0, 0, 9, 9) and (90, 90, 99, 99) merge to (0, 0, 99, 99),
	// so views in between are drawn too.
	data->invalid = data->invalid.IsValid() ? (data->invalid | rect) : rect;
	// Outside a message of its own the window is told to draw by a message.
	if (!data->dispatching && !data->updatePosted) {
		data->updatePosted = true;
		PostMessage(BPrivate::kMsgUpdate);
	}
}


void
BWindow::UpdateIfNeeded()
{
	// Draws and publishes in the caller's thread without waiting for the end of the message.
	if (fData->bitmap != nullptr)
		return;
	if (fData->invalid.IsValid())
		_UpdateNow();
	if (fData->dirty)
		_Publish();
}


void
BWindow::_UpdateNow()
{
	WindowData* data = fData;
	if (data->inUpdate)
		return;
	BRect clip = data->invalid;
	// Emptied before drawing, so that what views invalidate from inside Draw collects for the next
	// update instead of being lost.
	data->invalid = BRect();
	if (!clip.IsValid())
		return;
	data->inUpdate = true;
	data->updateClip = clip;
	_DrawTree(data->top, clip);
	data->inUpdate = false;
}


void
BWindow::_DrawTree(BView* view, BRect clip)
{
	BPrivate::ViewState* state = BPrivate::DrawTarget::State(view);
	if (state->hideLevel > 0)
		return;
	// All in window coordinates. If nothing of the view lies in the clip its children are skipped
	// as well.
	BRect visible = view->_VisibleInWindow() & clip;
	if (!visible.IsValid())
		return;
	if ((state->flags & B_WILL_DRAW) != 0) {
		BPrivate::DrawContext context;
		if (BPrivate::DrawTarget::ContextFor(view, &context)) {
			rgb_color color = state->viewColor;
			bool transparent = color == B_TRANSPARENT_COLOR
				&& color.alpha == B_TRANSPARENT_COLOR.alpha;
			if (!transparent) {
				// The background is filled with a fresh drawing state, so the view's own mode,
				// colours and pattern have no effect on it.
				BPrivate::DrawState fill = BPrivate::default_draw_state();
				fill.high = color;
				fill.mode = B_OP_COPY;
				fill.pattern = B_SOLID_HIGH;
				BPrivate::fill_rect(context.surface, context.clip, visible, fill);
				fData->NoteUnitsDrawn(context.clip);
			}
			// Draw gets the area in the view's coordinates: with the origin at (10, 20), (15, 30,
			// 40, 50) becomes (5, 10, 30, 30).
			BRect update = visible.OffsetByCopy(-context.originX, -context.originY);
			uint64 changes = fData->treeChanges;
			view->Draw(update);
			if (changes != fData->treeChanges)
				return;	// the tree changed under us; the next update covers it
		}
	}
	// A copy, because a Draw hook may add children and so move the vector's storage during the
	// loop.
	std::vector<BView*> children = state->children;
	uint64 changes = fData->treeChanges;
	for (BView* child : children) {
		if (changes != fData->treeChanges)
			return;
		_DrawTree(child, clip);
	}
}


void
BWindow::_Publish()
{
	WindowData* data = fData;
	if (data->bitmap != nullptr || data->shared == nullptr)
		return;
	// A window that has never been on screen keeps no second copy of its pixels (the key window
	// lives hidden all run); its first Show draws and publishes everything.
	if (!data->everShown)
		return;
	// Has to come before dirty is cleared and the pixels are copied, so that the redrawn menus
	// leave with this frame.
	_RepaintOverlays();
	data->dirty = false;
	{
		std::lock_guard<std::mutex> frameLock(data->shared->frameLock);
		std::vector<uint32>& front = data->shared->pixels;
		// After the first Show or a resize the two buffers differ in size and the whole frame is
		// copied; otherwise just the dirty rectangle is.
		if (data->shared->width != data->PixelWidth()
			|| data->shared->height != data->PixelHeight() || front.size() != data->back.size()) {
			front = data->back;
		} else {
			// The rest of the frame is as published last time.
			const size_t width = data->PixelWidth();
			const size_t left = std::max<int32>(data->dirtyLeft, 0);
			const size_t top = std::max<int32>(data->dirtyTop, 0);
			const int32 right = std::min<int32>(data->dirtyRight, data->PixelWidth() - 1);
			const int32 bottom = std::min<int32>(data->dirtyBottom, data->PixelHeight() - 1);
			// The edges are inclusive, and the comparison stays signed: a right edge of -1 would
			// turn into a huge number if compared as size_t.
			if ((int32)left <= right && (int32)top <= bottom) {
				const size_t columns = right - left + 1;
				const size_t rows = bottom - top + 1;
				// With rows of 400 pixels, left 10 and top 2 start at 2 * 400 + 10 = 810; a right
				// edge of 19 then means 10 columns.
				const uint32* from = data->back.data() + top * width + left;
				uint32* to = front.data() + top * width + left;
				if (columns == width)
					std::copy(from, from + rows * width, to);	// whole rows in one copy
				else {
					for (size_t row = 0; row < rows; row++)
						std::copy(from + row * width, from + row * width + columns, to + row * width);
				}
			}
		}
		data->shared->width = data->PixelWidth();
		data->shared->height = data->PixelHeight();
		data->shared->publishCount++;
		data->shared->hasFrame = true;
	}
	// The frame lock has been released by now, so presenting can take it to read the new frame.
	DisplayServer::Default().Present(data->id);
	DisplayServer::Default().NotePublished(this);
}


// Open menus are top-level views above the window's own. A view that draws at once, outside an
// update (the well on every gravity step), paints straight into the back buffer and so over them:
// draw them again on top before the frame leaves.
void
BWindow::_RepaintOverlays()
{
	WindowData* data = fData;
	// Without a grabber no menu is assumed to be open. The repainting flag stops a second round
	// when an overlay's Draw flushes the window and so comes back through _Publish.
	if (data->grabber == nullptr || data->inUpdate || data->repaintingOverlays || data->top == nullptr)
		return;
	std::vector<BView*> topLevel = BPrivate::DrawTarget::State(data->top)->children;
	if (topLevel.size() < 2)
		return;
	data->repaintingOverlays = true;
	uint64 changes = data->treeChanges;
	// Index 0 is taken as the window's own content, the later ones as overlays, drawn in stacking
	// order.
	for (size_t i = 1; i < topLevel.size() && changes == data->treeChanges; i++) {
		BView* overlay = topLevel[i];
		// The root starts at (0, 0), so a top-level view's frame is already in window coordinates
		// and can serve as the clip.
		_DrawTree(overlay, BPrivate::DrawTarget::State(overlay)->frame);
	}
	data->repaintingOverlays = false;
}


void
BWindow::Flush() const
{
	// Flush and Sync are const but may draw, hence the cast. Both finish the work before they
	// return.
	const_cast<BWindow*>(this)->UpdateIfNeeded();
}


void
BWindow::Sync() const
{
	const_cast<BWindow*>(this)->UpdateIfNeeded();
}
