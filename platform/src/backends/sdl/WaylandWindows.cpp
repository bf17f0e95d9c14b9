#include "WaylandWindows.h"

#include "SdlRuntime.h"

#include <cstring>

namespace BPrivate {

namespace {

void
set_limits(SDL_Window* window, int width, int height)
{
	// SDL refuses a maximum below the minimum and a minimum above the maximum: the minimum is
	// let go first, whichever way the size moves.
	SDL_SetWindowMinimumSize(window, 1, 1);
	SDL_SetWindowMaximumSize(window, width, height);
	SDL_SetWindowMinimumSize(window, width, height);
}

}	// namespace


bool
wayland_video_q()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}


bool
wayland_limits_at_show()
{
	// The first release seen doing it; the ones between were not tried.
	static const bool atShow = sdl_runtime_at_least(2, 32, 0);
	return atShow;
}


void
wayland_window_shown(SDL_Window* window, SDL_Window* parent, bool fixedSize)
{
	if (window == nullptr || !wayland_video_q())
		return;
	// Set before the show, both reach nothing: the toplevel does not exist yet.
	if (parent != nullptr)
		SDL_SetWindowModalFor(window, parent);
	if (fixedSize && !wayland_limits_at_show()) {
		int width = 0;
		int height = 0;
		SDL_GetWindowSize(window, &width, &height);
		if (width > 0 && height > 0)
			set_limits(window, width, height);
	}
}


void
wayland_resize_fixed(SDL_Window* window, int width, int height)
{
	if (window == nullptr || width <= 0 || height <= 0)
		return;
	set_limits(window, width, height);
	SDL_SetWindowSize(window, width, height);
}

}	// namespace BPrivate
