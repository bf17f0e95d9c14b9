// What a Wayland compositor must be told about our windows that SDL 2.26 tells it only when asked
// after a window is shown: the fixed size of a window that cannot be resized (minimum size =
// maximum size, which tiling compositors float) and the parent of a secondary window. SDL makes
// a window's xdg_toplevel each time it shows it, so this is said on every show, before the first
// frame maps the window. SDL 2.32 gives the toplevel the limits set before the show itself, but
// still not the parent.
#ifndef _WAYLAND_WINDOWS_H
#define _WAYLAND_WINDOWS_H

#include <SDL2/SDL_video.h>

namespace BPrivate {

bool wayland_video_q();

// Whether the SDL run on sends a window's limits as it makes its toplevel (2.32 on; 2.26 does not).
bool wayland_limits_at_show();

// Call right after SDL_ShowWindow; does nothing under other video drivers. `parent` may be
// null; `fixedSize` for windows the user cannot resize.
void wayland_window_shown(SDL_Window* window, SDL_Window* parent, bool fixedSize);

// Resizes a window of fixed size, shown or not: SDL holds a size between the limits that
// wayland_window_shown set, so they move first.
void wayland_resize_fixed(SDL_Window* window, int width, int height);

}	// namespace BPrivate

#endif
