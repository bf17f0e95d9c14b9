/*
 * Plays the user and reads back the results when the display server runs headless. Input calls
 * build a RawEvent carrying the id that DisplayServer has for the window and inject it; they do
 * not call WaitForIdle themselves, so a caller that checks an effect does that first. Frame calls
 * read the window's WindowShared under its frameLock, and questions about focus and parents reach
 * the backend through HeadlessControls. The object comes from Default(), which can be null.
 */
#include <HeadlessDisplay.h>

#include <Window.h>

#include "backends/DisplayBackend.h"
#include "backends/sdl/KeymapKeys.h"
#include "interface/server/DisplayServer.h"
#include "render/Render.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace BPrivate {

namespace {

RawEvent
make_event(RawEvent::Type type, int32 id)
{
	RawEvent event{};
	event.type = type;
	event.window = id;
	return event;
}


// Controllers are the display's, not a window's: no window id.
void
inject_controller(RawEvent::Type type, int32 device, int32 button = 0)
{
	RawEvent event = make_event(type, 0);
	event.device = device;
	event.button = button;
	// Straight to the server: inject() drops every event whose window is 0.
	DisplayServer::Default().InjectHeadless(event);
}


// Expects an event fresh from make_event: with null `bytes` the zeroes already there are the empty
// string. Longer text is cut to leave room for the terminator. Only the first byte becomes the
// character, unsigned: "é" in UTF-8 is C3 A9, so rawChar is 0xC3 (195).
void
copy_bytes(RawEvent* event, const char* bytes)
{
	if (bytes != nullptr)
		strncpy(event->bytes, bytes, sizeof(event->bytes) - 1);
	event->bytes[sizeof(event->bytes) - 1] = '\0';
	event->rawChar = (uint8)event->bytes[0];
	// As on a Latin layout.
	event->latinChar = (uint8)event->bytes[0];
}


void
inject(const RawEvent& event)
{
	// Id 0 stands for no window; such an event is dropped and the caller is not told.
	if (event.window != 0)
		DisplayServer::Default().InjectHeadless(event);
}

}	// namespace


// The server is asked anew at each call, so the answer can change from null to the object and back
// as the server opens and closes.
HeadlessDisplay*
HeadlessDisplay::Default()
{
	static HeadlessDisplay sDisplay;
	DisplayServer& server = DisplayServer::Default();
	if (!server.IsOpen() || !server.IsHeadless())
		return nullptr;
	return &sDisplay;
}


bool
HeadlessDisplay::WaitForIdle(bigtime_t timeout)
{
	return DisplayServer::Default().WaitForIdle(timeout);
}


// Transparent black means no frame yet, no shared state, or a point outside; a caller cannot tell
// these apart from the colour alone.
rgb_color
HeadlessDisplay::PixelAt(const BWindow* window, int32 x, int32 y)
{
	rgb_color color = {0, 0, 0, 0};
	std::shared_ptr<WindowShared> shared = DisplayServer::Default().SharedOf(window);
	if (shared == nullptr)
		return color;
	// Held over both the bounds check and the read, so that size and pixels belong to the same
	// frame.
	std::lock_guard<std::mutex> lock(shared->frameLock);
	if (!shared->hasFrame || x < 0 || y < 0 || x >= shared->width || y >= shared->height)
		return color;
	// Rows follow each other without padding: in a frame 100 wide, (5, 2) is pixel 205. The cast
	// comes before the product so that it is not computed in 32 bits.
	return color_for_pixel(shared->pixels[(size_t)y * shared->width + x]);
}


// Each output may be null when the caller does not want it. On false none of them has been
// written.
bool
HeadlessDisplay::CopyFrame(const BWindow* window, std::vector<uint32>* pixels, int32* width,
	int32* height)
{
	std::shared_ptr<WindowShared> shared = DisplayServer::Default().SharedOf(window);
	if (shared == nullptr)
		return false;
	std::lock_guard<std::mutex> lock(shared->frameLock);
	if (!shared->hasFrame)
		return false;
	if (pixels != nullptr)
		*pixels = shared->pixels;
	if (width != nullptr)
		*width = shared->width;
	if (height != nullptr)
		*height = shared->height;
	return true;
}


bool
HeadlessDisplay::SavePNG(const BWindow* window, const char* path)
{
	std::vector<uint32> pixels;
	int32 width, height;
	// CopyFrame sets width and height only when it succeeds, so they are read only past this test.
	// It also lets go of frameLock before the slow file work starts.
	if (path == nullptr || !CopyFrame(window, &pixels, &width, &height))
		return false;

	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (png == nullptr || info == nullptr) {
		// Copes with either pointer being null, so one path serves both failures.
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return false;
	}
	// Made before setjmp, so that a jump back does not skip its construction and the vector is
	// still destroyed on return.
	std::vector<png_byte> row((size_t)width * 3);
	// With no error handler given, libpng reports an error in any later call by jumping back here,
	// where setjmp then returns nonzero.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return false;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			uint32 p = pixels[(size_t)y * width + x];
			// Red, green and blue from the high bits down, the top byte left out: 0xFF336699 is
			// written as 33 66 99.
			row[x * 3] = (png_byte)(p >> 16);
			row[x * 3 + 1] = (png_byte)(p >> 8);
			row[x * 3 + 2] = (png_byte)p;
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	// Buffered bytes may reach the disk only now, so a full disk can first show here.
	return fclose(file) == 0;
}


int32
HeadlessDisplay::PublishCount(const BWindow* window)
{
	std::shared_ptr<WindowShared> shared = DisplayServer::Default().SharedOf(window);
	if (shared == nullptr)
		return 0;
	std::lock_guard<std::mutex> lock(shared->frameLock);
	return shared->publishCount;
}


bool
HeadlessDisplay::IsShown(const BWindow* window)
{
	return DisplayServer::Default().IsShown(window);
}


BWindow*
HeadlessDisplay::FocusedWindow()
{
	// The backend knows windows only by id: the lambda fetches the id and the server turns it into
	// the BWindow.
	return DisplayServer::Default().HeadlessWindow(
		[](HeadlessControls* controls) { return controls->FocusedWindow(); });
}


BWindow*
HeadlessDisplay::TransientFor(const BWindow* window)
{
	int32 id = DisplayServer::Default().IdOf(window);
	return DisplayServer::Default().HeadlessWindow(
		[id](HeadlessControls* controls) { return controls->TransientFor(id); });
}


std::vector<BWindow*>
HeadlessDisplay::Windows()
{
	return DisplayServer::Default().ShownWindows();
}


void
HeadlessDisplay::KeyDown(BWindow* window, const char* bytes, uint32 modifiers, int32 key,
	bool repeat)
{
	RawEvent event = make_event(RawEvent::KEY_DOWN, DisplayServer::Default().IdOf(window));
	copy_bytes(&event, bytes);
	event.key = key;
	event.modifiers = modifiers;
	event.repeat = repeat;
	inject(event);
}


void
HeadlessDisplay::KeyUp(BWindow* window, const char* bytes, uint32 modifiers, int32 key)
{
	RawEvent event = make_event(RawEvent::KEY_UP, DisplayServer::Default().IdOf(window));
	copy_bytes(&event, bytes);
	event.key = key;
	event.modifiers = modifiers;
	inject(event);
}


void
HeadlessDisplay::TypeKey(BWindow* window, const char* bytes, uint32 modifiers, int32 key)
{
	KeyDown(window, bytes, modifiers, key);
	KeyUp(window, bytes, modifiers, key);
}


// For a key whose text is not Latin: "й" with latin 'q' gives rawChar 0xD0, the first UTF-8 byte,
// and latinChar 'q'. The key code stays 0.
void
HeadlessDisplay::TypeLayoutKey(BWindow* window, const char* bytes, char latin, uint32 modifiers)
{
	const int32 id = DisplayServer::Default().IdOf(window);
	for (RawEvent::Type type : {RawEvent::KEY_DOWN, RawEvent::KEY_UP}) {
		RawEvent event = make_event(type, id);
		copy_bytes(&event, bytes);
		// After copy_bytes, which sets latinChar from the text.
		event.latinChar = (uint8)latin;
		event.modifiers = modifiers;
		inject(event);
	}
}


// Here the keymap fills in the key fields instead of the caller. The result speaks of the
// translation only: for a window with id 0 the events are dropped and it is still true.
bool
HeadlessDisplay::TypeKeymapKey(BWindow* window, const char* layouts, char usKeycap,
	uint32 modifiers, int32 group)
{
	const int32 id = DisplayServer::Default().IdOf(window);
	for (RawEvent::Type type : {RawEvent::KEY_DOWN, RawEvent::KEY_UP}) {
		RawEvent event = make_event(type, id);
		if (!translate_keymap_key(layouts, group, usKeycap, modifiers,
				type == RawEvent::KEY_DOWN, &event))
			return false;
		inject(event);
	}
	return true;
}


void
HeadlessDisplay::MouseDown(BWindow* window, BPoint where, uint32 buttons)
{
	RawEvent event = make_event(RawEvent::MOUSE_DOWN, DisplayServer::Default().IdOf(window));
	event.where = where;
	event.buttons = buttons;
	// Each press counts as a single click, so two calls of Click do not make a double click.
	event.clicks = 1;
	inject(event);
}


void
HeadlessDisplay::MouseUp(BWindow* window, BPoint where)
{
	RawEvent event = make_event(RawEvent::MOUSE_UP, DisplayServer::Default().IdOf(window));
	event.where = where;
	event.clicks = 1;
	inject(event);
}


void
HeadlessDisplay::MouseMove(BWindow* window, BPoint where)
{
	RawEvent event = make_event(RawEvent::MOUSE_MOVED, DisplayServer::Default().IdOf(window));
	event.where = where;
	inject(event);
}


void
HeadlessDisplay::Click(BWindow* window, BPoint where)
{
	MouseDown(window, where);
	MouseUp(window, where);
}


// Only asks, as a click on the close box does; the backend keeps its window record until
// DestroyWindow.
void
HeadlessDisplay::CloseBox(BWindow* window)
{
	inject(make_event(RawEvent::CLOSE_REQUESTED, DisplayServer::Default().IdOf(window)));
}


// The new frame travels in the event alone. The backend's own record of the window's frame is not
// changed by it.
void
HeadlessDisplay::MoveByUser(BWindow* window, BRect frame)
{
	RawEvent event = make_event(RawEvent::MOVED, DisplayServer::Default().IdOf(window));
	event.frame = frame;
	inject(event);
}


void
HeadlessDisplay::Expose(BWindow* window)
{
	inject(make_event(RawEvent::EXPOSED, DisplayServer::Default().IdOf(window)));
}


// Tells this window only. To move the focus as a window manager would, deactivate the old window
// with a call of its own.
void
HeadlessDisplay::Activate(BWindow* window, bool active)
{
	inject(make_event(active ? RawEvent::ACTIVATED : RawEvent::DEACTIVATED,
		DisplayServer::Default().IdOf(window)));
}


void
HeadlessDisplay::ActivateBriefly(BWindow* window)
{
	const int32 id = DisplayServer::Default().IdOf(window);
	if (id != 0) {
		// Both in one call, so that they can be queued together with nothing in between.
		DisplayServer::Default().InjectHeadless(std::vector<RawEvent>{
			make_event(RawEvent::ACTIVATED, id), make_event(RawEvent::DEACTIVATED, id)});
	}
}


void
HeadlessDisplay::ControllerAdded(int32 device)
{
	inject_controller(RawEvent::CONTROLLER_ADDED, device);
}


void
HeadlessDisplay::ControllerRemoved(int32 device)
{
	inject_controller(RawEvent::CONTROLLER_REMOVED, device);
}


void
HeadlessDisplay::ControllerDown(int32 device, int32 button)
{
	inject_controller(RawEvent::CONTROLLER_DOWN, device, button);
}


void
HeadlessDisplay::ControllerUp(int32 device, int32 button)
{
	inject_controller(RawEvent::CONTROLLER_UP, device, button);
}


void
HeadlessDisplay::PressController(int32 device, int32 button)
{
	ControllerDown(device, button);
	ControllerUp(device, button);
}


// With a rate of 0 or less the backend reports no key repeat setting.
void
HeadlessDisplay::SetKeyRepeat(bigtime_t delay, int32 rate)
{
	DisplayServer::Default().SetHeadlessKeyRepeat(delay, rate);
}


void
HeadlessDisplay::HoldFocusEvents(bool hold)
{
	DisplayServer::Default().HoldHeadlessFocusEvents(hold);
}


void
HeadlessDisplay::SetPublishHook(std::function<void(BWindow* window)> hook)
{
	DisplayServer::Default().SetPublishHook(std::move(hook));
}

}	// namespace BPrivate
