#include "VideoDriverChoice.h"

#include "SdlRuntime.h"
#include "interface/server/DisplayScale.h"

#include <X11/Xlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace BPrivate {

namespace {

using Clock = std::chrono::steady_clock;

struct Output {
	wl_output* proxy = nullptr;
	int32 scale = 1;
	int32 width = 0;
	int32 height = 0;
	bool turned = false;	// a quarter turn: the mode's width is the output's height
};

void
output_geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
	const char*, int32_t transform)
{
	// The odd transforms are the quarter and three-quarter turns, flipped or not.
	static_cast<Output*>(data)->turned = (transform & 1) != 0;
}


void
output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
	if ((flags & WL_OUTPUT_MODE_CURRENT) == 0)
		return;
	Output* output = static_cast<Output*>(data);
	output->width = width;
	output->height = height;
}


void
output_done(void*, wl_output*)
{
}


void
output_scale(void* data, wl_output*, int32_t factor)
{
	static_cast<Output*>(data)->scale = factor;
}


// Newer protocol headers add events after scale (name, description); the output is bound at
// version 2, which sends none of them, so they stay null.
wl_output_listener
make_output_listener()
{
	wl_output_listener listener{};
	listener.geometry = output_geometry;
	listener.mode = output_mode;
	listener.done = output_done;
	listener.scale = output_scale;
	return listener;
}


const wl_output_listener kOutputListener = make_output_listener();


void
registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
	uint32_t version)
{
	if (std::string(interface) != wl_output_interface.name || version < 2)
		return;
	auto* outputs = static_cast<std::vector<Output>*>(data);
	// The listener's data must not move: the list is reserved before the first round trip.
	if (outputs->size() == outputs->capacity())
		return;
	outputs->push_back(Output());
	Output& output = outputs->back();
	output.proxy = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface,
		2));
	wl_output_add_listener(output.proxy, &kOutputListener, &output);
}


void
registry_global_remove(void*, wl_registry*, uint32_t)
{
}


const wl_registry_listener kRegistryListener = {registry_global, registry_global_remove};


void
sync_done(void* data, wl_callback*, uint32_t)
{
	*static_cast<bool*>(data) = true;
}


const wl_callback_listener kSyncListener = {sync_done};


// As wl_display_roundtrip, but the connection's descriptor is waited on only until `deadline`
// (wl_display_roundtrip polls without a limit): true once the compositor has answered all that
// was asked before.
bool
roundtrip_until(wl_display* display, Clock::time_point deadline)
{
	wl_callback* callback = wl_display_sync(display);
	if (callback == nullptr)
		return false;
	bool done = false;
	wl_callback_add_listener(callback, &kSyncListener, &done);
	const int fd = wl_display_get_fd(display);
	for (;;) {
		// What was read already is handled first: a read is prepared only with the queue empty.
		if (wl_display_prepare_read(display) != 0) {
			if (wl_display_dispatch_pending(display) < 0)
				break;
			if (done)
				break;
			continue;
		}
		short events = POLLIN;
		if (wl_display_flush(display) < 0) {
			if (errno != EAGAIN) {
				wl_display_cancel_read(display);
				break;
			}
			events |= POLLOUT;
		}
		const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
		pollfd watched = {fd, events, 0};
		const int ready = left.count() > 0 ? poll(&watched, 1, (int)left.count()) : 0;
		if (ready < 0 && errno == EINTR) {
			wl_display_cancel_read(display);
			continue;
		}
		if (ready <= 0) {
			wl_display_cancel_read(display);
			break;
		}
		if ((watched.revents & (POLLIN | POLLERR | POLLHUP)) == 0) {
			// Only writable again: the rest of the request goes out on the next turn.
			wl_display_cancel_read(display);
			continue;
		}
		if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
			break;
		if (done)
			break;
	}
	wl_callback_destroy(callback);
	return done;
}

}	// namespace


std::vector<WaylandOutput>
ask_wayland_outputs(std::chrono::milliseconds patience)
{
	std::vector<WaylandOutput> result;
	const Clock::time_point deadline = Clock::now() + patience;
	wl_display* display = wl_display_connect(nullptr);
	if (display == nullptr)
		return result;
	std::vector<Output> outputs;
	outputs.reserve(16);
	wl_registry* registry = wl_display_get_registry(display);
	wl_registry_add_listener(registry, &kRegistryListener, &outputs);
	// The first round trip names the outputs, the second brings their modes and scales.
	if (roundtrip_until(display, deadline) && roundtrip_until(display, deadline)) {
		for (const Output& output : outputs) {
			WaylandOutput said;
			said.scale = output.scale;
			said.width = output.turned ? output.height : output.width;
			said.height = output.turned ? output.width : output.height;
			result.push_back(said);
		}
	}
	for (Output& output : outputs)
		wl_output_destroy(output.proxy);
	wl_registry_destroy(registry);
	wl_display_disconnect(display);
	return result;
}


bool
prefer_native_wayland(const std::vector<WaylandOutput>& outputs, const X11Screen& x11)
{
	int32 scale = 0;
	for (const WaylandOutput& output : outputs)
		scale = std::max(scale, output.scale);
	if (scale <= 1)
		return false;
	for (const WaylandOutput& output : outputs) {
		if (output.scale != scale)
			return true;
	}
	if (!x11.open)
		return true;
	// One to one, the X screen holds every output at its own size, side by side or apart; an
	// enlarged X screen is laid out in the compositor's smaller units.
	int64 outputsArea = 0;
	int32 tallest = 0;
	for (const WaylandOutput& output : outputs) {
		if (output.width <= 0 || output.height <= 0 || output.width > x11.width)
			return true;
		outputsArea += (int64)output.width * output.height;
		tallest = std::max(tallest, output.height);
	}
	if ((int64)x11.width * x11.height < outputsArea)
		return true;
	ScaleSources said = {nullptr, x11.gdkScale.empty() ? nullptr : x11.gdkScale.c_str(),
		x11.xftDpi.empty() ? nullptr : x11.xftDpi.c_str()};
	return !x11_shown_crisp(said, x11.height, scale, tallest);
}


bool
native_wayland_first()
{
	// SDL 3.4 and newer underneath (sdl2-compat): native is the better path at every scale.
	if (sdl3_underneath_at_least(3, 4, 0))
		return true;
	const std::vector<WaylandOutput> outputs = ask_wayland_outputs();
	X11Screen x11;
	const bool scaled = std::any_of(outputs.begin(), outputs.end(),
		[](const WaylandOutput& output) { return output.scale > 1; });
	if (scaled) {
		Display* display = XOpenDisplay(nullptr);
		if (display != nullptr) {
			x11.open = true;
			x11.width = DisplayWidth(display, DefaultScreen(display));
			x11.height = DisplayHeight(display, DefaultScreen(display));
			x11.xftDpi = find_x_resource(XResourceManagerString(display), "Xft.dpi");
			XCloseDisplay(display);
		}
		const char* gdkScale = std::getenv("GDK_SCALE");
		x11.gdkScale = gdkScale != nullptr ? gdkScale : "";
	}
	return prefer_native_wayland(outputs, x11);
}

}	// namespace BPrivate
