// What a window keeps besides its looper: the view tree, the back buffer, input state.
#ifndef _WINDOW_DATA_H
#define _WINDOW_DATA_H

#include <Rect.h>
#include <Window.h>

#include "interface/server/DisplayServer.h"
#include "render/Render.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class BButton;
class BMenuBar;
class BView;

namespace BPrivate {

class BitmapData;

// Private messages of the window.
enum {
	kMsgUpdate = 'pwUP',		// redraw what is invalid and publish
	kMsgForceQuit = 'pwFQ',		// the display is closing: quit without asking
	kMsgFrameMoved = 'pwMV'		// the window manager moved the window ("frame")
};

class WindowData {
public:
	std::string title;
	window_type type = B_TITLED_WINDOW;
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	uint32 flags = 0;
	uint32 workspaces = B_CURRENT_WORKSPACE;
	BRect frame;	// the content area, in screen coordinates

	BView* top = nullptr;	// the root of the view tree, covering the bounds
	BitmapData* bitmap = nullptr;	// the bitmap this window draws into, for a bitmap's window

	// The back buffer of a real window: width × height units of scale × scale pixels.
	std::vector<uint32> back;
	int32 width = 0;
	int32 height = 0;
	int32 scale = 1;
	int32 PixelWidth() const { return width * scale; }
	int32 PixelHeight() const { return height * scale; }
	bool dirty = false;	// drawn into since the last publish
	// The part drawn into since the last publish, in back buffer pixels, edges included; a publish
	// copies only that much of the frame.
	int32 dirtyLeft = 0;
	int32 dirtyTop = 0;
	int32 dirtyRight = -1;
	int32 dirtyBottom = -1;

	void NoteDrawn(int32 left, int32 top, int32 right, int32 bottom)
	{
		if (!dirty) {
			dirtyLeft = left;
			dirtyTop = top;
			dirtyRight = right;
			dirtyBottom = bottom;
		} else {
			dirtyLeft = std::min(dirtyLeft, left);
			dirtyTop = std::min(dirtyTop, top);
			dirtyRight = std::max(dirtyRight, right);
			dirtyBottom = std::max(dirtyBottom, bottom);
		}
		dirty = true;
	}
	void NoteAllDrawn() { NoteDrawn(0, 0, PixelWidth() - 1, PixelHeight() - 1); }
	void NoteUnitsDrawn(const ClipRect& units)
	{
		NoteDrawn(units.left * scale, units.top * scale, (units.right + 1) * scale - 1,
			(units.bottom + 1) * scale - 1);
	}

	// The update: what must be redrawn at the end of the current message.
	BRect invalid;	// window coordinates; invalid rectangle when nothing is
	bool updatePosted = false;
	bool inUpdate = false;
	bool repaintingOverlays = false;	// open menus are being drawn again before a publish
	BRect updateClip;	// while inUpdate

	int32 showLevel = 1;	// built hidden
	bool everShown = false;	// frames are published from the first Show on
	bool active = false;
	bool dispatching = false;

	BPoint lastMouse;
	uint32 lastButtons = 0;
	uint64 treeChanges = 0;	// views detached so far: a walk that calls hooks stops when it changes

	BView* focus = nullptr;
	BView* mouseCapture = nullptr;
	BView* mouseOver = nullptr;
	BView* grabber = nullptr;
	BButton* defaultButton = nullptr;
	BMenuBar* keyMenuBar = nullptr;
	bool keyMenuBarSet = false;

	int32 id = 0;	// the display's id; 0 for a bitmap's window
	std::shared_ptr<WindowShared> shared;
};

}	// namespace BPrivate

#endif
