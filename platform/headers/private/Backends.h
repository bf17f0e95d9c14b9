// How the application loop and the program choose and drive the display and audio backends.
#ifndef _PRIVATE_BACKENDS_H
#define _PRIVATE_BACKENDS_H

#include <SupportDefs.h>

class BWindow;

namespace BPrivate {

enum backend_kind {
	B_SDL_BACKENDS,		// real windows, keyboard, mouse and sound (the program)
	B_HEADLESS_BACKENDS	// in-process, no devices (tests)
};

// Chosen before the BApplication is made; the default is SDL.
void select_backends(backend_kind kind);
backend_kind selected_backends();

// The scale of every window (1 to 4) from the next display_open on, whatever the desktop says;
// 0, the default, takes it from the desktop (PELMORA_SCALE, GDK_SCALE, Xft.dpi).
void select_display_scale(int32 scale);
int32 selected_display_scale();

// The display server as the application loop sees it; implemented by the interface kit.
//
// What the desktop knows the program by, before display_open: the desktop entry's id and the
// windows' icon, one size a call (size × size 0xAARRGGBB pixels).
void display_set_desktop_entry(const char* id);
void display_add_icon(int32 size, const uint32* pixels);

// display_open: called by the BApplication constructor on the thread that will call Run(). False
// when no display can be opened; the SDL backend has then printed its one line to stderr and the
// application exits with status 1.
bool display_open();
// Serves display events on the application's thread until hasWork(cookie) is true; returns at once
// when it already is. Never spins: it sleeps until an event arrives or display_wake() is called.
void display_wait(bool (*hasWork)(void* cookie), void* cookie);
// From any thread: interrupts display_wait so that it checks hasWork again.
void display_wake();
// After the loop has ended: quits the windows that remain, waits for their threads, closes the display.
void display_close();

// The windows the display server knows (made and not yet deleted), for BApplication::CountWindows.
int32 display_count_windows();
BWindow* display_window_at(int32 index);

}	// namespace BPrivate

#endif
