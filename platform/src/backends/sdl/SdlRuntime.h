// The SDL library the program runs on, which may be newer than the headers it was built with:
// the ways of an older SDL that the backend makes up for are chosen by it.
#ifndef _SDL_RUNTIME_H
#define _SDL_RUNTIME_H

namespace BPrivate {

// True when the SDL loaded at run time (SDL_GetVersion) is that version or newer.
bool sdl_runtime_at_least(int major, int minor, int patch);

// With PELMORA_SDL_DEBUG=1 in the environment, one line on stderr once the video has started:
// the SDL run on and built with, the video driver, and what is done for that SDL, e.g.
// "pelmora: SDL 2.32.4, built with 2.26.5: video wayland; Wayland limits at the show by SDL;
// parent asked after the show". Nothing otherwise.
void report_sdl_ways(bool emptyComposeTable);

}	// namespace BPrivate

#endif
