#include "DisplayLoss.h"

#include <Application.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

namespace BPrivate {

namespace {

std::atomic<bool> sEnding{false};
// The thread that is ending the run.
std::atomic<pthread_t> sEnder{};

// Xlib ends the process when its I/O error handler returns, from inside whatever call met the
// error: this one never returns.
int
x11_connection_broken(Display* display)
{
	end_for_lost_display(display != nullptr ? DisplayString(display) : "");
}

}	// namespace


void
end_for_lost_display(const char* display)
{
	if (sEnding.exchange(true)) {
		// Back here from inside the end itself (the hook met the gone display again): nothing
		// is left to wait for.
		if (pthread_equal(sEnder.load(), pthread_self())) {
			std::fflush(nullptr);
			_exit(EXIT_FAILURE);
		}
		for (;;)
			pause();
	}
	sEnder = pthread_self();
	std::fprintf(stderr, "%s: lost the connection to the display %s\n",
		program_invocation_short_name, display != nullptr ? display : "");
	// The hook saves without any window's lock and without the display: threads that hold a
	// looper's lock are left as they are, and nothing waits for them.
	if (be_app != nullptr)
		be_app->DisplayLost();
	std::fflush(nullptr);
	_exit(EXIT_FAILURE);
}


void
watch_x11_connection()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver != nullptr && std::strcmp(driver, "x11") == 0)
		XSetIOErrorHandler(&x11_connection_broken);
}


bool
wayland_connection_lost(SDL_Window* window)
{
	const char* driver = SDL_GetCurrentVideoDriver();
	if (window == nullptr || driver == nullptr || std::strcmp(driver, "wayland") != 0)
		return false;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND
		|| info.info.wl.display == nullptr)
		return false;
	// SDL loads the Wayland client library itself, only on this path; the program does not
	// link it.
	void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
	if (library == nullptr)
		return false;
	auto getError = reinterpret_cast<int (*)(struct wl_display*)>(
		dlsym(library, "wl_display_get_error"));
	bool lost = getError != nullptr && getError(info.info.wl.display) != 0;
	dlclose(library);
	return lost;
}

}	// namespace BPrivate
