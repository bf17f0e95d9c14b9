/*
 * Works out which SDL the process runs on and adapts SDL's settings to it. The reported version
 * and the loaded SDL3's number are read once and cached; the version checks, the SDL3 settings and
 * the debug line all draw on that one answer. The settings must be made before video starts, the
 * debug line printed after it. The subsystem wrapper stands apart: it only carries one event state
 * across the init call.
 */
#include "SdlRuntime.h"

#include "WaylandWindows.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

namespace BPrivate {

namespace {

// The SDL3 that sdl2-compat loaded, asked for its version; 0 when there is none in the process.
// RTLD_NOLOAD: never a library of its own.
int
loaded_sdl3_number()
{
	void* library = dlopen("libSDL3.so.0", RTLD_LAZY | RTLD_NOLOAD);
	if (library == nullptr)
		return 0;
	int number = 0;
	using GetVersion = int (*)();
	// Looked up through this handle because SDL2's interface has a function of the same name,
	// which fills a struct instead of returning a number.
	if (auto get = reinterpret_cast<GetVersion>(dlsym(library, "SDL_GetVersion")))
		number = get();
	// Even with RTLD_NOLOAD a successful dlopen adds a reference, given back here; whoever loaded
	// the library keeps it in the process.
	dlclose(library);
	return number;
}

}	// namespace


// The first part that differs decides: 2.32.4 is at least 2.30.50, since 32 beats 30 before the
// patches are compared.
bool
SdlVersion::AtLeast(int major_, int minor_, int patch_) const
{
	// Compared part by part: SDL_VERSIONNUM folds a minor of 10 or more into the major's place.
	return std::tie(major, minor, patch) >= std::tie(major_, minor_, patch_);
}


SdlRuntime
describe_sdl_runtime(SdlVersion reported, int sdl3Number)
{
	SdlRuntime runtime;
	runtime.reported = reported;
	// 2.32.54 counts as sdl2-compat, 2.32.4 does not, its patch being under 50.
	runtime.sdl3 = reported.major == 2 && reported.minor >= 30 && reported.patch >= 50;
	// 3002010 splits into 3, 2 and 10. A smaller number, such as 0 for no library, leaves the
	// version at zeros.
	if (runtime.sdl3 && sdl3Number >= 3000000) {
		runtime.sdl3Version.major = sdl3Number / 1000000;
		runtime.sdl3Version.minor = sdl3Number / 1000 % 1000;
		runtime.sdl3Version.patch = sdl3Number % 1000;
	}
	return runtime;
}


const SdlRuntime&
sdl_runtime()
{
	static const SdlRuntime runtime = [] {
		SDL_version running;
		SDL_GetVersion(&running);
		const SdlVersion reported = {running.major, running.minor, running.patch};
		return describe_sdl_runtime(reported, loaded_sdl3_number());
	}();
	return runtime;
}


bool
sdl_runtime_at_least(int major, int minor, int patch)
{
	return sdl_runtime().reported.AtLeast(major, minor, patch);
}


bool
sdl3_underneath_at_least(int major, int minor, int patch)
{
	const SdlRuntime& runtime = sdl_runtime();
	// An SDL3 of unknown version stays at 0.0.0, so it fails a check for any 3.x.
	return runtime.sdl3 && runtime.sdl3Version.AtLeast(major, minor, patch);
}


void
sdl3_as_sdl2()
{
	if (!sdl_runtime().sdl3)
		return;
	static const char* const kScaleToDisplay = "SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY";
	// sdl2-compat sets it as the video starts, over any hint of ordinary priority.
	if (std::getenv(kScaleToDisplay) == nullptr)
		SDL_SetHintWithPriority(kScaleToDisplay, "0", SDL_HINT_OVERRIDE);
	if (std::getenv("SDL_LOGGING") == nullptr) {
		for (int category : {SDL_LOG_CATEGORY_ERROR, SDL_LOG_CATEGORY_SYSTEM, SDL_LOG_CATEGORY_AUDIO,
				SDL_LOG_CATEGORY_VIDEO, SDL_LOG_CATEGORY_RENDER, SDL_LOG_CATEGORY_INPUT})
			SDL_LogSetPriority(category, SDL_LOG_PRIORITY_CRITICAL);
	}
}


int
sdl_init_subsystem(unsigned int flags)
{
	// Read before the init, which may change it. Events that were off stay off, and the state is
	// restored even when the init fails, with its result still returned.
	const bool systemEvents = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE;
	const int result = SDL_InitSubSystem(flags);
	if (systemEvents && SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) != SDL_ENABLE)
		SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	return result;
}


void
report_sdl_ways(bool emptyComposeTable)
{
	const char* debug = std::getenv("PELMORA_SDL_DEBUG");
	if (debug == nullptr || std::strcmp(debug, "1") != 0)
		return;
	const SdlRuntime& runtime = sdl_runtime();
	std::string running = std::to_string(runtime.reported.major) + "."
		+ std::to_string(runtime.reported.minor) + "." + std::to_string(runtime.reported.patch);
	if (runtime.sdl3) {
		const SdlVersion& v = runtime.sdl3Version;
		running += v.major == 0 ? " (sdl2-compat over SDL3)"
			: " (sdl2-compat over SDL " + std::to_string(v.major) + "." + std::to_string(v.minor)
				+ "." + std::to_string(v.patch) + ")";
	}
	SDL_version built;
	// The macro takes the version from the headers at compile time, unlike the running version
	// above.
	SDL_VERSION(&built);
	const char* driver = SDL_GetCurrentVideoDriver();
	std::string ways;
	if (wayland_video_q()) {
		ways = wayland_limits_at_show() ? "; Wayland limits at the show by SDL"
			: "; Wayland limits asked after the show";
		ways += "; parent asked after the show";
	}
	if (runtime.sdl3) {
		// An unset hint is reported as logical units, just like "0".
		const char* scaled = SDL_GetHint("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY");
		if (wayland_video_q())
			ways += scaled != nullptr && std::strcmp(scaled, "0") != 0
				? "; windows in the output's pixels" : "; windows in logical units";
	}
	std::fprintf(stderr, "%s: SDL %s, built with %d.%d.%d: video %s; %s%s\n",
		program_invocation_short_name, running.c_str(), built.major, built.minor, built.patch,
		driver != nullptr ? driver : "none",
		emptyComposeTable ? "empty Compose table" : "the locale's Compose table", ways.c_str());
}

}	// namespace BPrivate
