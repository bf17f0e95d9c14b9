#include "VideoDriverChoice.h"

#include "SdlRuntime.h"
#include "interface/server/DisplayScale.h"

#include <X11/Xlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace BPrivate {

namespace {

struct Output {
	wl_output* proxy = nullptr;
	int32 scale = 1;
	int32 height = 0;
};

void
output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
	const char*, int32_t)
{
}


void
output_mode(void* data, wl_output*, uint32_t flags, int32_t, int32_t height, int32_t)
{
	if ((flags & WL_OUTPUT_MODE_CURRENT) != 0)
		static_cast<Output*>(data)->height = height;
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

}	// namespace


WaylandOutputs
ask_wayland_outputs()
{
	WaylandOutputs result;
	wl_display* display = wl_display_connect(nullptr);
	if (display == nullptr)
		return result;
	std::vector<Output> outputs;
	outputs.reserve(16);
	wl_registry* registry = wl_display_get_registry(display);
	wl_registry_add_listener(registry, &kRegistryListener, &outputs);
	// The first round trip names the outputs, the second brings their modes and scales.
	if (wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0) {
		for (const Output& output : outputs) {
			if (output.scale > result.scale
				|| (output.scale == result.scale && output.height > result.height)) {
				result.scale = output.scale;
				result.height = output.height;
			}
		}
	}
	for (Output& output : outputs)
		wl_output_destroy(output.proxy);
	wl_registry_destroy(registry);
	wl_display_disconnect(display);
	return result;
}


// At a desktop scale of 1 the X11 path stays, as it always was. Above it, X11 only where the
// compositor shows X clients one to one (the X screen has the output's own pixels) and the
// session says the scale to them (Xft.dpi, GDK_SCALE), as GNOME does: everywhere else XWayland
// enlarges an X client and only the native path is crisp.
bool
native_wayland_first()
{
	// SDL 3.4 and newer underneath (sdl2-compat): native is the better path at every scale.
	if (sdl3_underneath_at_least(3, 4, 0))
		return true;
	const WaylandOutputs outputs = ask_wayland_outputs();
	if (outputs.scale <= 1)
		return false;
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return true;
	const int32 screenHeight = DisplayHeight(display, DefaultScreen(display));
	const char* database = XResourceManagerString(display);
	const std::string dpi = find_x_resource(database, "Xft.dpi");
	XCloseDisplay(display);
	ScaleSources x11 = {nullptr, std::getenv("GDK_SCALE"), dpi.empty() ? nullptr : dpi.c_str()};
	return !x11_shown_crisp(x11, screenHeight, outputs.scale, outputs.height);
}

}	// namespace BPrivate
