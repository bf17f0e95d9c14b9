/*
 * Tells callers which SDL is loaded at run time, so that code such as wayland_limits_at_show picks
 * its way by that library and not by the headers, and prints the ways picked when asked to.
 */
#include "SdlRuntime.h"

#include "WaylandWindows.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

namespace BPrivate {

bool
sdl_runtime_at_least(int major, int minor, int patch)
{
	SDL_version running;
	SDL_GetVersion(&running);
	// Compared part by part: SDL_VERSIONNUM folds a minor of 10 or more into the major's place.
	return std::tuple<int, int, int>(running.major, running.minor, running.patch)
		>= std::tuple<int, int, int>(major, minor, patch);
}


void
report_sdl_ways(bool emptyComposeTable)
{
	const char* debug = std::getenv("PELMORA_SDL_DEBUG");
	if (debug == nullptr || std::strcmp(debug, "1") != 0)
		return;
	SDL_version running;
	SDL_GetVersion(&running);
	// SDL_VERSION is a macro filled in from the headers at compile time, while SDL_GetVersion asks
	// the loaded library, so the two may differ.
	SDL_version built;
	SDL_VERSION(&built);
	// Null while no video driver is started, hence the "none" below.
	const char* driver = SDL_GetCurrentVideoDriver();
	std::string ways;
	if (wayland_video_q()) {
		ways = wayland_limits_at_show() ? "; Wayland limits at the show by SDL"
			: "; Wayland limits asked after the show";
		ways += "; parent asked after the show";
	}
	std::fprintf(stderr, "%s: SDL %d.%d.%d, built with %d.%d.%d: video %s; %s%s\n",
		program_invocation_short_name, running.major, running.minor, running.patch, built.major,
		built.minor, built.patch, driver != nullptr ? driver : "none",
		emptyComposeTable ? "empty Compose table" : "the locale's Compose table", ways.c_str());
}

}	// namespace BPrivate
