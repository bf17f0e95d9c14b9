// Which of SDL's video drivers a plain start asks for first in a Wayland session that has
// XWayland too: the one that shows the game crisp at the desktop's scale. The facts are measured
// first (the compositor's outputs, the X screen), then a pure rule decides on them.
#ifndef _VIDEO_DRIVER_CHOICE_H
#define _VIDEO_DRIVER_CHOICE_H

#include <SupportDefs.h>

#include <chrono>
#include <string>
#include <vector>

namespace BPrivate {

// One output as the compositor describes it: its whole scale (wl_output.scale; a fractional one
// comes rounded up) and the pixels of its current mode, as the output is turned.
struct WaylandOutput {
	int32 scale = 1;
	int32 width = 0;
	int32 height = 0;
};

// How long the rule's own questions to the compositor may take in all: a compositor that is
// stopped, hung or not one at all must not keep the game from starting.
constexpr std::chrono::milliseconds kWaylandPatience{300};

// The outputs, asked over a short Wayland connection of our own. Empty when the compositor
// cannot be reached, fails, or has not answered within `patience`.
std::vector<WaylandOutput> ask_wayland_outputs(
	std::chrono::milliseconds patience = kWaylandPatience);

// What the X session shows its clients: the X screen's size in pixels and the scale it says to
// them (GDK_SCALE, Xft.dpi; empty when unsaid). `open` false when the X display could not be
// opened.
struct X11Screen {
	bool open = false;
	int32 width = 0;
	int32 height = 0;
	std::string gdkScale;
	std::string xftDpi;
};

// The rule, on measured facts: true when the game should start on Wayland itself, before X11.
// X11 stays, as it always was, where nothing is known or no output is scaled. Where outputs of
// different scales are there, XWayland cannot give its one screen each output's own pixels, so
// the native path goes first. Where they share a scale above 1, X11 only where the X screen
// holds every output's own pixels (the compositor shows X clients one to one) and the session
// says that scale to X clients, as GNOME does.
bool prefer_native_wayland(const std::vector<WaylandOutput>& outputs, const X11Screen& x11);

// Measures and applies the rule; the X display is asked only when an output is scaled.
bool native_wayland_first();

}	// namespace BPrivate

#endif
