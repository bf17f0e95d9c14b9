// Losing the display server ends the run as Quit does, but at once: the application saves what
// it keeps, one line on stderr says why, and the program ends with status 1.
#ifndef DISPLAY_LOSS_H
#define DISPLAY_LOSS_H

struct SDL_Window;

namespace BPrivate {

// The end itself: the line, the application's DisplayLost(), the exit. Only the first caller goes
// through; a second thread that comes here waits for the exit. Never returns.
[[noreturn]] void end_for_lost_display(const char* display);

// Xlib calls this when the X connection breaks instead of ending the program itself.
void watch_x11_connection();

// True when `window`'s Wayland connection has failed (SDL reports that as a quit).
bool wayland_connection_lost(SDL_Window* window);

}	// namespace BPrivate

#endif
