// A window: a looper with its own thread, a view tree and a back buffer published to the display.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMenuBar;
class BView;

namespace BPrivate {
class BitmapData;
class DisplayServer;
class DrawTarget;
class WindowData;
}

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6
};

enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

class BWindow : public BLooper {
public:
	// Windows are built hidden.
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();	// deletes the view tree

	// Show starts the window's thread on first use (as Run does).
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	virtual thread_id Run();
	virtual void Quit();
	virtual bool QuitRequested();	// the close box sends B_QUIT_REQUESTED

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);

	// Frame: the content area in screen coordinates. Bounds: the same at (0, 0).
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);
	void CenterOnScreen();

	void SetTitle(const char* title);
	const char* Title() const;
	void SetWorkspaces(uint32 workspaces);
	uint32 Workspaces() const;
	void Activate(bool active = true);
	bool IsActive() const;
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	window_type Type() const;
	window_look Look() const;
	window_feel Feel() const;
	uint32 Flags() const;
	bool IsModal() const;

	// View tree
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;	// the deepest visible view under a point, window coordinates
	BView* CurrentFocus() const;

	// Enter invokes the default button, before the focus view sees the key.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;
	// The menu bar that takes shortcuts and F10: the first one attached, unless set.
	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const;

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	// Redraws what was invalidated and publishes the frame now.
	void UpdateIfNeeded();
	void Flush() const;
	void Sync() const;

	// For the layer's own controls (open menus): while a view grabs events, every key and mouse
	// message of this window goes to it first (mouse positions in its coordinates, even outside it).
	void SetEventGrabber(BView* view);
	BView* EventGrabber() const;

protected:
	virtual bool NextMessage(QueuedMessage* next);
	virtual void MessageQueued();

private:
	friend class BView;
	friend class BBitmap;
	friend class BPrivate::DisplayServer;
	friend class BPrivate::DrawTarget;

	BWindow(const BWindow&) = delete;
	BWindow& operator=(const BWindow&) = delete;

	// The window a bitmap that accepts views draws through: never shown, no thread of its own.
	BWindow(BPrivate::BitmapData* bitmap, BRect bounds);

	void _Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace);
	void _KeyDown(BMessage* message);
	void _KeyUp(BMessage* message);
	void _Mouse(BMessage* message);
	void _Pulse();
	void _Activated(bool active);
	void _EndOfMessage();
	void _Invalidate(BRect rect);
	void _UpdateNow();
	void _DrawTree(BView* view, BRect clip);
	void _Publish();
	void _RepaintOverlays();
	void _ViewAttached(BView* view);
	void _ViewDetached(BView* view);
	void _ViewHidden(BView* view);
	void _PulseViewsChanged(int32 delta);
	void _Resized();
	void _WakeLoop();

	BPrivate::WindowData* fData;
};

#endif
