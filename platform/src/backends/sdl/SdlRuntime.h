// The SDL library the program runs on, which may be newer than the headers it was built with:
// the ways of an older SDL that the backend makes up for are chosen by it. SDL2's interface may
// also be sdl2-compat, which runs SDL2 programs on SDL3: what SDL3 does then decides.
#ifndef _SDL_RUNTIME_H
#define _SDL_RUNTIME_H

namespace BPrivate {

struct SdlVersion {
	int major = 0;
	int minor = 0;
	int patch = 0;

	bool AtLeast(int major, int minor, int patch) const;
};

// What runs behind SDL2's interface.
struct SdlRuntime {
	SdlVersion reported;	// SDL_GetVersion: SDL2's own, or sdl2-compat's
	bool sdl3 = false;		// sdl2-compat, over SDL3
	SdlVersion sdl3Version;	// that SDL3's, zeros when it cannot be asked
};

// From what SDL_GetVersion reports and what the SDL3 library in the process reports of itself
// (SDL_GetVersion's number, major * 1000000 + minor * 1000 + patch; 0 when none is loaded).
// sdl2-compat numbers its releases from 2.30.50 and 2.32.50 on, above every SDL2 patch release.
SdlRuntime describe_sdl_runtime(SdlVersion reported, int sdl3Number);

// The SDL run on, read once.
const SdlRuntime& sdl_runtime();

// True when the SDL loaded at run time (SDL_GetVersion) is that version or newer.
bool sdl_runtime_at_least(int major, int minor, int patch);

// True when SDL3 runs underneath, at that version or newer.
bool sdl3_underneath_at_least(int major, int minor, int patch);

// Before the video starts, SDL3 made to do as SDL2 does (nothing on SDL2):
// - on Wayland, windows in the desktop's logical units and a window that asks for it drawn at
//   the output's scale: sdl2-compat otherwise has SDL3 put windows in the output's pixels, where
//   a game drawn at scale 2 comes out at half size; the environment's
//   SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY still wins;
// - SDL's own messages on stderr only when critical, as SDL2 has them by default (SDL3 prints
//   its errors, e.g. a lost Wayland connection, beside the game's own line); SDL_LOGGING in the
//   environment still wins.
void sdl3_as_sdl2();

// SDL_InitSubSystem, keeping the X events behind key events (SDL_SYSWMEVENT) on where they were:
// sdl2-compat turns them off again whenever a subsystem that brings SDL3's events starts (audio,
// joystick, game controller), and the keyboard's layouts come from them (X11Keyboard).
int sdl_init_subsystem(unsigned int flags);

// With PELMORA_SDL_DEBUG=1 in the environment, one line on stderr once the video has started:
// the SDL run on (and SDL3 under sdl2-compat) and built with, the video driver, and what is
// done for that SDL, e.g. "pelmora: SDL 2.32.4, built with 2.26.5: video wayland; Wayland
// limits at the show by SDL; parent asked after the show", or "pelmora: SDL 2.32.54
// (sdl2-compat over SDL 3.2.10), built with 2.26.5: video x11; ...". Nothing otherwise.
void report_sdl_ways(bool emptyComposeTable);

}	// namespace BPrivate

#endif
