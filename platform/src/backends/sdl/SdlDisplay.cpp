#include "SdlDisplay.h"

#include "DisplayLoss.h"
#include "SdlKeys.h"
#include "SdlRuntime.h"
#include "VideoDriverChoice.h"
#include "WaylandWindows.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace BPrivate {

struct SdlDisplay::Window {
	int32 id = 0;
	SDL_Window* native = nullptr;
	BRect frame;
	// Only when the window has no surface of its own (or renderer presentation was asked for).
	SDL_Renderer* renderer = nullptr;
	SDL_Texture* texture = nullptr;
	int32 textureWidth = 0;
	int32 textureHeight = 0;
	int32 parentId = 0;
	bool fixedSize = false;

	~Window()
	{
		if (texture != nullptr)
			SDL_DestroyTexture(texture);
		if (renderer != nullptr)
			SDL_DestroyRenderer(renderer);
		if (native != nullptr)
			SDL_DestroyWindow(native);
	}
};


namespace {

// Xlib's default error handler ends the program. A request about a window that the server has
// just destroyed (a raise or a focus message racing a close) is harmless: ignore it, as the game
// never reports errors.
int
ignore_x11_error(Display*, XErrorEvent*)
{
	return 0;
}

void
forgive_x11_errors()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver != nullptr && std::strcmp(driver, "x11") == 0)
		XSetErrorHandler(&ignore_x11_error);
}

void
report_no_display()
{
	std::fprintf(stderr, "%s: cannot open a display: an X11 or Wayland session is needed\n",
		program_invocation_short_name);
}


bool
has_session_variable(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] != '\0';
}


int32
pixel_width(BRect frame)
{
	return std::max<int32>(1, frame.IntegerWidth() + 1);
}


int32
pixel_height(BRect frame)
{
	return std::max<int32>(1, frame.IntegerHeight() + 1);
}


bool
has_border(window_look look)
{
	return look != B_MODAL_WINDOW_LOOK && look != B_NO_BORDER_WINDOW_LOOK
		&& look != B_BORDERED_WINDOW_LOOK;
}


// A variable of the program's environment set otherwise for the life of the object, then put
// back as it was.
class EnvironmentOverride {
public:
	EnvironmentOverride(const char* name, const char* value)
		:
		fName(name)
	{
		if (const char* old = std::getenv(name)) {
			fSaved = old;
			fWasSet = true;
		}
		setenv(name, value, 1);
	}

	~EnvironmentOverride()
	{
		if (fWasSet)
			setenv(fName.c_str(), fSaved.c_str(), 1);
		else
			unsetenv(fName.c_str());
	}

	EnvironmentOverride(const EnvironmentOverride&) = delete;
	EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
	std::string fName;
	std::string fSaved;
	bool fWasSet = false;
};


RawEvent
make_event(RawEvent::Type type, int32 window)
{
	RawEvent event = {};
	event.type = type;
	event.window = window;
	return event;
}

}	// namespace


SdlDisplay::SdlDisplay()
	:
	fOpen(false),
	fUseRenderer(false),
	fWakeEventType((uint32)-1),
	fWakeReady(false),
	fWakePending(false),
	fSleepWindow(nullptr),
	fButtons(0),
	fClosedInBatch(false),
	fReportedWaitError(false),
	fScreenFrame(0, 0, 1023, 767),
	fWindowScale(1)
{
}


SdlDisplay::~SdlDisplay()
{
	Close();
}


bool
SdlDisplay::Open(const DesktopIdentity& identity)
{
	if (fOpen)
		return true;
	fIdentity = identity;

	// Only the sessions the environment names: without one SDL would go on to the console's own
	// drivers, and a Wayland library with no runtime folder prints its own complaint.
	std::string drivers;
	if (has_session_variable("DISPLAY"))
		drivers = "x11";
	const char* wayland = std::getenv("WAYLAND_DISPLAY");
	if (has_session_variable("WAYLAND_DISPLAY")
		&& (wayland[0] == '/' || has_session_variable("XDG_RUNTIME_DIR"))) {
		if (drivers.empty())
			drivers = "wayland";
		else if (!has_session_variable("SDL_VIDEODRIVER") && native_wayland_first())
			drivers = "wayland,x11";
		else
			drivers += ",wayland";
	}
	if (drivers.empty()) {
		report_no_display();
		return false;
	}

	const char* present = std::getenv("PELMORA_PRESENT");
	fUseRenderer = present != nullptr && std::strcmp(present, "renderer") == 0;

	// The window surface must be the system's own framebuffer, not a texture of a GL renderer.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Inhibiting the screensaver talks to the session bus; a game that waits for a key need not.
	SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
	// Closing a window is the application's decision, not the end of the session.
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
	// The application turns the session's signals into a quit of its own (SIGHUP too).
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	// X11 first (XWayland too), then Wayland, unless only Wayland is crisp or SDL 3.4 or newer
	// runs underneath (VideoDriverChoice).
	// SDL_VIDEODRIVER in the environment still wins.
	SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
	// On SDL3 (sdl2-compat) the high-density path needs Wayland's logical units, as on SDL2,
	// and SDL's messages stay off stderr as SDL2 keeps them.
	sdl3_as_sdl2();

	bool initialised;
	{
		// SDL joins the session and system buses whenever one of its parts starts, for the
		// screensaver and input methods we leave off. Given a bus address it cannot use, it stays
		// off the buses for the rest of the run.
		EnvironmentOverride noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
		// SDL opens an X input method, whose first act is to read the locale's whole Compose
		// table (about 15 ms and 0.5 MB). Keys come to us as key codes, with text input off, so
		// the method never composes anything: it gets an empty table. Not on Wayland, where
		// xkbcommon reads the variable for a keymap that comes during the start and reports
		// /dev/null as an unreadable table.
		const char* asked = std::getenv("SDL_VIDEODRIVER");
		const bool x11First = asked != nullptr && asked[0] != '\0'
			? std::strncmp(asked, "x11", 3) == 0 : drivers.rfind("x11", 0) == 0;
		std::unique_ptr<EnvironmentOverride> noCompose;
		if (x11First)
			noCompose = std::make_unique<EnvironmentOverride>("XCOMPOSEFILE", "/dev/null");
		// The class of every window (X11) and the application id (Wayland): the desktop entry's,
		// so that task bars put the windows with their launcher. SDL reads them as it starts.
		std::unique_ptr<EnvironmentOverride> x11Class;
		std::unique_ptr<EnvironmentOverride> waylandId;
		if (!fIdentity.desktopEntry.empty()) {
			x11Class = std::make_unique<EnvironmentOverride>("SDL_VIDEO_X11_WMCLASS",
				fIdentity.desktopEntry.c_str());
			waylandId = std::make_unique<EnvironmentOverride>("SDL_VIDEO_WAYLAND_WMCLASS",
				fIdentity.desktopEntry.c_str());
		}
		initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
		if (initialised)
			report_sdl_ways(noCompose != nullptr);
	}
	if (!initialised) {
		report_no_display();
		return false;
	}
	SDL_StopTextInput();
	// The X events behind key events tell the keyboard's layouts (X11Keyboard).
	SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	forgive_x11_errors();
	watch_x11_connection();

	fWakeEventType = SDL_RegisterEvents(1);
	fSleepWindow = SDL_CreateWindow("", 0, 0, 1, 1,
		SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
	if (fWakeEventType == (uint32)-1 || fSleepWindow == nullptr) {
		std::fprintf(stderr, "%s: cannot use the display: %s\n", program_invocation_short_name,
			SDL_GetError());
		if (fSleepWindow != nullptr)
			SDL_DestroyWindow(fSleepWindow);
		fSleepWindow = nullptr;
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}

	_UpdateScreenFrame();
	fButtons = 0;
	fOpen = true;
	{
		std::lock_guard<std::mutex> lock(fWakeLock);
		fWakeReady = true;
	}
	fGamepad.Start([this] { Wake(); }, fSleepWindow);
	return true;
}


void
SdlDisplay::Close()
{
	if (!fOpen)
		return;
	fGamepad.Stop();
	{
		std::lock_guard<std::mutex> lock(fWakeLock);
		fWakeReady = false;
	}
	fWindows.clear();
	fWindowScale = 1;
	if (fSleepWindow != nullptr)
		SDL_DestroyWindow(fSleepWindow);
	fSleepWindow = nullptr;
	// The video subsystem is left to the end of the process. Quitting it puts Xlib's own error
	// handler back and then closes SDL's second connection, which may still hold the error of a
	// wake-up sent to a window that was closed meanwhile: that error would end the program with
	// status 1 as it quits.
	fWakePending = false;
	fOpen = false;
}


BRect
SdlDisplay::ScreenFrame() const
{
	std::lock_guard<std::mutex> lock(fScreenLock);
	return fScreenFrame;
}


BRect
SdlDisplay::UsableFrame() const
{
	SDL_Rect bounds;
	if (!fOpen || SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
		return ScreenFrame();
	const int32 n = fWindowScale;
	return BRect(bounds.x * n, bounds.y * n, (bounds.x + bounds.w) * n - 1,
		(bounds.y + bounds.h) * n - 1);
}


// SDL 2.26 on Wayland gives the desktop in logical units and the output's own mode as its first
// (largest) mode: their ratio is the output's scale, 1.5 as well as 2.
int32
SdlDisplay::OutputScale() const
{
	if (!fOpen || !wayland_video_q())
		return 0;
	SDL_Rect bounds;
	SDL_DisplayMode native;
	if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0
		|| SDL_GetDisplayMode(0, 0, &native) != 0 || native.w <= 0) {
		return 1;
	}
	// A fractional scale is drawn at the next whole one; a rounding of the logical size is none.
	const int32 scale = (native.w + bounds.w - 2) / bounds.w;
	return std::clamp<int32>(scale, 1, 8);
}


void
SdlDisplay::UseScale(int32 scale)
{
	const int32 output = OutputScale();
	fWindowScale = output > 1 && scale == output ? scale : 1;
	_UpdateScreenFrame();
}


// The RESOURCE_MANAGER property of the root window, where xrdb, GNOME and KDE publish Xft.dpi.
// It is read before any window exists, and SDL offers its connection only through a window: a
// short connection of our own reads it.
std::string
SdlDisplay::ResourceDatabase() const
{
	const char* driver = SDL_GetCurrentVideoDriver();
	if (!fOpen || driver == nullptr || std::strcmp(driver, "x11") != 0)
		return "";
	std::string database;
	if (Display* display = XOpenDisplay(nullptr)) {
		if (const char* text = XResourceManagerString(display))
			database = text;
		XCloseDisplay(display);
	}
	return database;
}


void
SdlDisplay::_UpdateScreenFrame()
{
	SDL_Rect bounds;
	if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
		return;
	const int32 n = fWindowScale;
	std::lock_guard<std::mutex> lock(fScreenLock);
	fScreenFrame.Set(bounds.x * n, bounds.y * n, (bounds.x + bounds.w) * n - 1,
		(bounds.y + bounds.h) * n - 1);
}


SdlDisplay::Window*
SdlDisplay::_Find(int32 id)
{
	auto found = fWindows.find(id);
	return found == fWindows.end() ? nullptr : found->second.get();
}


SdlDisplay::Window*
SdlDisplay::_FindNative(uint32 sdlWindowID)
{
	if (sdlWindowID == 0)
		return nullptr;
	for (auto& [id, window] : fWindows) {
		if (SDL_GetWindowID(window->native) == sdlWindowID)
			return window.get();
	}
	return nullptr;
}


void
SdlDisplay::CreateWindow(int32 id, const char* title, BRect frame, window_look look,
	uint32 flags, int32 transientFor)
{
	if (!fOpen)
		return;
	fWindows.erase(id);
	Window* parent = transientFor != 0 ? _Find(transientFor) : nullptr;

	uint32 sdlFlags = SDL_WINDOW_HIDDEN;
	if (!has_border(look))
		sdlFlags |= SDL_WINDOW_BORDERLESS;
	const bool fixedSize = (flags & B_NOT_RESIZABLE) != 0
		|| ((flags & B_NOT_H_RESIZABLE) != 0 && (flags & B_NOT_V_RESIZABLE) != 0);
	if (!fixedSize)
		sdlFlags |= SDL_WINDOW_RESIZABLE;
	if (fWindowScale > 1)
		sdlFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
	const int32 n = fWindowScale;

	SDL_Window* native;
	{
		// A secondary window is a dialog of its parent; SDL reads the type as it makes the window.
		if (parent != nullptr) {
			SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
			sdlFlags |= SDL_WINDOW_SKIP_TASKBAR;
		}
		native = SDL_CreateWindow(title != nullptr ? title : "", (int)frame.left / n,
			(int)frame.top / n, pixel_width(frame) / n, pixel_height(frame) / n, sdlFlags);
		if (parent != nullptr)
			SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, nullptr);
	}
	if (native != nullptr && parent != nullptr)
		SDL_SetWindowModalFor(native, parent->native);
	// Dialogs stay out of task bars; window managers draw them with their main window's icon.
	if (native != nullptr && parent == nullptr)
		_SetIcon(native);
	if (native == nullptr) {
		std::fprintf(stderr, "%s: cannot make a window: %s\n", program_invocation_short_name,
			SDL_GetError());
		return;
	}

	auto window = std::make_unique<Window>();
	window->id = id;
	window->native = native;
	window->frame = frame;
	window->parentId = parent != nullptr ? transientFor : 0;
	window->fixedSize = fixedSize;
	fWindows[id] = std::move(window);
}


void
SdlDisplay::DestroyWindow(int32 id)
{
	fWindows.erase(id);
}


void
SdlDisplay::ShowWindow(int32 id, bool show)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	if (show) {
		SDL_ShowWindow(window->native);
		Window* parent = window->parentId != 0 ? _Find(window->parentId) : nullptr;
		wayland_window_shown(window->native, parent != nullptr ? parent->native : nullptr,
			window->fixedSize);
	} else
		SDL_HideWindow(window->native);
}


void
SdlDisplay::SetWindowFrame(int32 id, BRect frame)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	window->frame = frame;
	const int32 n = fWindowScale;
	SDL_SetWindowPosition(window->native, (int)frame.left / n, (int)frame.top / n);
	int width = 0;
	int height = 0;
	SDL_GetWindowSize(window->native, &width, &height);
	const int32 newWidth = pixel_width(frame) / n;
	const int32 newHeight = pixel_height(frame) / n;
	if (width == newWidth && height == newHeight)
		return;
	if (window->fixedSize && wayland_video_q())
		wayland_resize_fixed(window->native, newWidth, newHeight);
	else
		SDL_SetWindowSize(window->native, newWidth, newHeight);
}


void
SdlDisplay::SetWindowTitle(int32 id, const char* title)
{
	if (Window* window = _Find(id))
		SDL_SetWindowTitle(window->native, title != nullptr ? title : "");
}


void
SdlDisplay::RaiseWindow(int32 id)
{
	if (Window* window = _Find(id))
		SDL_RaiseWindow(window->native);
}


void
SdlDisplay::ActivateWindow(int32 id)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	if ((SDL_GetWindowFlags(window->native) & SDL_WINDOW_MINIMIZED) != 0) {
		// The restore waits for the window manager to map the window again: the player may
		// turn to another program meanwhile, which then keeps the focus.
		const bool ours = HoldsFocus();
		SDL_RestoreWindow(window->native);
		if (ours && !HoldsFocus())
			return;
	}
	// Raising asks a window manager for the focus too; without one, only the focus request
	// gives it.
	SDL_RaiseWindow(window->native);
	SDL_SetWindowInputFocus(window->native);
	if (sdl_runtime().sdl3)
		_FocusX11Window(window->native);
}


// SDL3 has no focus request of its own, and sdl2-compat's SDL_SetWindowInputFocus gives an X
// window nothing: it is asked of the X server as SDL2 does, for a window that is shown.
void
SdlDisplay::_FocusX11Window(SDL_Window* native)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11)
		return;
	Display* display = info.info.x11.display;
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0
		|| attributes.map_state != IsViewable)
		return;
	XSetInputFocus(display, info.info.x11.window, RevertToNone, CurrentTime);
	XFlush(display);
}


bool
SdlDisplay::HoldsFocus()
{
	::Window focus = None;
	bool asked = false;
	for (auto& [id, window] : fWindows) {
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		// Under Wayland the compositor gives the focus; a request cannot take it from another.
		if (!SDL_GetWindowWMInfo(window->native, &info) || info.subsystem != SDL_SYSWM_X11)
			return true;
		if (!asked) {
			int revert;
			XGetInputFocus(info.info.x11.display, &focus, &revert);
			asked = true;
		}
		if (info.info.x11.window == focus)
			return true;
	}
	return false;
}


bool
SdlDisplay::IsKeyDown(int32 key)
{
	auto found = fKeyScancodes.find(key);
	if (found == fKeyScancodes.end())
		return false;
	// SDL matches its state to the keyboard's each time one of our windows gains the focus.
	int count = 0;
	const Uint8* state = SDL_GetKeyboardState(&count);
	return found->second < count && state[found->second] != 0;
}


// _NET_WM_ICON with every size at once: SDL_SetWindowIcon sets only one, and task bars,
// switchers and title bars each pick the size they draw.
void
SdlDisplay::_SetIcon(SDL_Window* native)
{
	if (fIdentity.icons.empty())
		return;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11)
		return;
	// Format 32 properties are longs in Xlib's memory, whatever their size on the wire.
	std::vector<unsigned long> data;
	for (const IconImage& icon : fIdentity.icons) {
		data.push_back((unsigned long)icon.size);
		data.push_back((unsigned long)icon.size);
		for (uint32 pixel : icon.pixels)
			data.push_back(pixel);
	}
	Display* display = info.info.x11.display;
	const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
	XChangeProperty(display, info.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<const unsigned char*>(data.data()), (int)data.size());
}


void
SdlDisplay::Present(int32 id, const uint32* pixels, int32 width, int32 height)
{
	Window* window = _Find(id);
	if (window == nullptr || pixels == nullptr || width <= 0 || height <= 0)
		return;
	if (window->renderer == nullptr && !fUseRenderer
		&& _PresentToSurface(window, pixels, width, height)) {
		return;
	}
	_PresentWithRenderer(window, pixels, width, height);
}


bool
SdlDisplay::_PresentToSurface(Window* window, const uint32* pixels, int32 width, int32 height)
{
	SDL_Surface* surface = SDL_GetWindowSurface(window->native);
	if (surface == nullptr)
		return false;

	const int32 copyWidth = std::min<int32>(width, surface->w);
	const int32 copyHeight = std::min<int32>(height, surface->h);
	if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
		return false;
	// A window the user made bigger than its frame shows black beyond it.
	if (copyWidth < surface->w || copyHeight < surface->h)
		SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

	const uint32 format = surface->format->format;
	if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
		uint8* row = (uint8*)surface->pixels;
		for (int32 y = 0; y < copyHeight; y++, row += surface->pitch)
			std::memcpy(row, pixels + (size_t)y * width, (size_t)copyWidth * 4);
	} else {
		SDL_ConvertPixels(copyWidth, copyHeight, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4,
			format, surface->pixels, surface->pitch);
	}
	if (SDL_MUSTLOCK(surface))
		SDL_UnlockSurface(surface);
	return SDL_UpdateWindowSurface(window->native) == 0;
}


bool
SdlDisplay::_PresentWithRenderer(Window* window, const uint32* pixels, int32 width, int32 height)
{
	if (window->renderer == nullptr) {
		window->renderer = SDL_CreateRenderer(window->native, -1, 0);
		if (window->renderer == nullptr)
			return false;
	}
	if (window->texture == nullptr || window->textureWidth != width
		|| window->textureHeight != height) {
		if (window->texture != nullptr)
			SDL_DestroyTexture(window->texture);
		window->texture = SDL_CreateTexture(window->renderer, SDL_PIXELFORMAT_ARGB8888,
			SDL_TEXTUREACCESS_STREAMING, width, height);
		window->textureWidth = width;
		window->textureHeight = height;
		if (window->texture == nullptr)
			return false;
	}
	SDL_UpdateTexture(window->texture, nullptr, pixels, width * 4);
	SDL_SetRenderDrawColor(window->renderer, 0, 0, 0, 255);
	SDL_RenderClear(window->renderer);
	// The renderer's pixels are the compositor's buffer: at the scale we draw at they are ours
	// one to one; at another (a fractional scale, an output of another scale) the frame keeps
	// its size on the desktop and is reduced or enlarged smoothly.
	int windowWidth = 0;
	int windowHeight = 0;
	int outputWidth = 0;
	int outputHeight = 0;
	SDL_GetWindowSize(window->native, &windowWidth, &windowHeight);
	SDL_Rect target = {0, 0, width, height};
	if (SDL_GetRendererOutputSize(window->renderer, &outputWidth, &outputHeight) == 0
		&& windowWidth > 0 && windowHeight > 0
		&& (outputWidth != windowWidth * fWindowScale
			|| outputHeight != windowHeight * fWindowScale)) {
		target.w = (int)((int64)width * outputWidth / ((int64)windowWidth * fWindowScale));
		target.h = (int)((int64)height * outputHeight / ((int64)windowHeight * fWindowScale));
	}
	SDL_SetTextureScaleMode(window->texture, target.w == width && target.h == height
		? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
	SDL_RenderCopy(window->renderer, window->texture, nullptr, &target);
	SDL_RenderPresent(window->renderer);
	return true;
}


void
SdlDisplay::WaitEvents(EventSink* sink)
{
	if (!fOpen)
		return;
	SDL_Event event;
	if (SDL_WaitEvent(&event) == 0) {
		if (!fReportedWaitError) {
			std::fprintf(stderr, "%s: waiting for display events failed: %s\n",
				program_invocation_short_name, SDL_GetError());
			fReportedWaitError = true;
		}
		// Never spin on a broken connection.
		SDL_Delay(100);
		return;
	}
	fClosedInBatch = false;
	// Whatever woke us, the pads are read now; their events join the queue.
	fGamepad.Update();
	_Dispatch(event, sink);
	while (SDL_PollEvent(&event))
		_Dispatch(event, sink);
}


void
SdlDisplay::Wake()
{
	std::lock_guard<std::mutex> lock(fWakeLock);
	if (!fWakeReady || fWakePending.exchange(true))
		return;
	SDL_Event event = {};
	event.type = fWakeEventType;
	if (SDL_PushEvent(&event) != 1)
		fWakePending = false;
}


bool
SdlDisplay::GetKeyRepeat(bigtime_t* delay, int32* rate)
{
	return fGamepad.KeyRepeat(delay, rate);
}


void
SdlDisplay::_Dispatch(const SDL_Event& event, EventSink* sink)
{
	if (event.type == fWakeEventType) {
		fWakePending = false;
		return;
	}
	if (fGamepad.Dispatch(event, sink))
		return;

	switch (event.type) {
		case SDL_WINDOWEVENT:
			_DispatchWindowEvent(event.window, sink);
			break;

		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			Window* window = _FindNative(event.key.windowID);
			if (window == nullptr)
				break;
			const bool down = event.type == SDL_KEYDOWN;
			RawEvent raw = make_event(down ? RawEvent::KEY_DOWN : RawEvent::KEY_UP, window->id);
			KeyOnLayouts layouts;
			const bool known = fKeyboard.TakeKey(&layouts);
			if (translate_sdl_key(event.key.keysym, down, event.key.repeat != 0, &raw,
					known ? &layouts : nullptr)) {
				fKeyScancodes[raw.key] = event.key.keysym.scancode;
				sink->HandleEvent(raw);
			}
			break;
		}

		case SDL_SYSWMEVENT:
			fKeyboard.NoteSystemEvent(event.syswm.msg);
			break;

		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			const uint32 button = translate_sdl_button(event.button.button);
			Window* window = _FindNative(event.button.windowID);
			if (button == 0 || window == nullptr)
				break;
			const bool down = event.type == SDL_MOUSEBUTTONDOWN;
			if (down)
				fButtons |= button;
			else
				fButtons &= ~button;
			RawEvent raw = make_event(down ? RawEvent::MOUSE_DOWN : RawEvent::MOUSE_UP,
				window->id);
			raw.where = BPoint(event.button.x * fWindowScale, event.button.y * fWindowScale);
			raw.buttons = fButtons;
			raw.clicks = std::max<int32>(1, event.button.clicks);
			raw.modifiers = translate_sdl_modifiers((uint16)SDL_GetModState());
			sink->HandleEvent(raw);
			break;
		}

		case SDL_MOUSEMOTION:
		{
			Window* window = _FindNative(event.motion.windowID);
			if (window == nullptr)
				break;
			fButtons = translate_sdl_button_state(event.motion.state);
			RawEvent raw = make_event(RawEvent::MOUSE_MOVED, window->id);
			raw.where = BPoint(event.motion.x * fWindowScale, event.motion.y * fWindowScale);
			raw.buttons = fButtons;
			raw.modifiers = translate_sdl_modifiers((uint16)SDL_GetModState());
			sink->HandleEvent(raw);
			break;
		}

		case SDL_DISPLAYEVENT:
			_UpdateScreenFrame();
			break;

		case SDL_QUIT:
			if (wayland_connection_lost(fSleepWindow))
				end_for_lost_display(std::getenv("WAYLAND_DISPLAY"));
			// With the last-window rule off SDL does not turn a close into a quit; this guards
			// against it all the same.
			if (!fClosedInBatch)
				sink->HandleEvent(make_event(RawEvent::QUIT, 0));
			break;

		default:
			break;
	}
}


void
SdlDisplay::_DispatchWindowEvent(const SDL_WindowEvent& event, EventSink* sink)
{
	Window* window = _FindNative(event.windowID);
	if (window == nullptr)
		return;

	switch (event.event) {
		case SDL_WINDOWEVENT_SHOWN:
		case SDL_WINDOWEVENT_EXPOSED:
		case SDL_WINDOWEVENT_SIZE_CHANGED:
		case SDL_WINDOWEVENT_RESTORED:
			sink->HandleEvent(make_event(RawEvent::EXPOSED, window->id));
			break;

		case SDL_WINDOWEVENT_CLOSE:
			fClosedInBatch = true;
			sink->HandleEvent(make_event(RawEvent::CLOSE_REQUESTED, window->id));
			break;

		case SDL_WINDOWEVENT_MOVED:
		{
			window->frame.OffsetTo(event.data1 * fWindowScale, event.data2 * fWindowScale);
			RawEvent raw = make_event(RawEvent::MOVED, window->id);
			raw.frame = window->frame;
			sink->HandleEvent(raw);
			break;
		}

		case SDL_WINDOWEVENT_FOCUS_GAINED:
			sink->HandleEvent(make_event(RawEvent::ACTIVATED, window->id));
			break;

		case SDL_WINDOWEVENT_FOCUS_LOST:
			sink->HandleEvent(make_event(RawEvent::DEACTIVATED, window->id));
			break;

		default:
			break;
	}
}


std::unique_ptr<DisplayBackend>
make_sdl_display_backend()
{
	return std::make_unique<SdlDisplay>();
}

}	// namespace BPrivate
