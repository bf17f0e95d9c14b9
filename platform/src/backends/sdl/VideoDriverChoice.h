// Which of SDL's video drivers a plain start asks for first in a Wayland session that has
// XWayland too: the one that shows the game crisp at the desktop's scale.
#ifndef _VIDEO_DRIVER_CHOICE_H
#define _VIDEO_DRIVER_CHOICE_H

#include <SupportDefs.h>

namespace BPrivate {

// What the compositor says of its outputs, asked over a short Wayland connection of our own:
// the largest whole scale (wl_output.scale; a fractional one comes rounded up) and the height in
// pixels of that output's current mode. Zeros when it cannot be asked.
struct WaylandOutputs {
	int32 scale = 0;
	int32 height = 0;
};
WaylandOutputs ask_wayland_outputs();

// True when the game should start on Wayland itself, before X11.
bool native_wayland_first();

}	// namespace BPrivate

#endif
