// A bare SDL program, none of the game's code: what SDL itself does with the keyboard of X11.
// A main window; Return there opens a second window, made a modal dialog of the first and given
// the focus; Return in that one closes it and hands the focus back to the main window with
// SDL_RaiseWindow and SDL_SetWindowInputFocus, as a program does without a window manager to do
// it. Each event is a line on stdout:
//   syswm <KeyPress|KeyRelease> <X key code> state <state>   the X event behind a key
//                                                (SDL_SYSWMEVENT)
//   syswm <type>                                 another X event
//   key <down|up> <scancode> sym <key> window <1|2>   SDL's key event, in the main or second
//                                                window
//   focus <1|2>                                  SDL_WINDOWEVENT_FOCUS_GAINED
//   x focus <1|other|none>                       the X input focus after the hand-back
// With the argument "audio" the audio subsystem starts once the X events are on, as a game's
// sound does. Ends with status 0 at Escape, a quit (SIGTERM) or a window closed.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

Window
x_window(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return 0;
	return info.info.x11.window;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return 1;
	SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	if (argc > 1 && std::strcmp(argv[1], "audio") == 0)
		SDL_InitSubSystem(SDL_INIT_AUDIO);
	SDL_Window* main = SDL_CreateWindow("SDL key focus", 0, 0, 320, 240, 0);
	if (main == nullptr)
		return 1;
	SDL_Window* second = nullptr;
	Display* display = nullptr;
	{
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		if (SDL_GetWindowWMInfo(main, &info) && info.subsystem == SDL_SYSWM_X11)
			display = info.info.x11.display;
	}
	const auto which = [&](Uint32 id) {
		return second != nullptr && id == SDL_GetWindowID(second) ? 2 : 1;
	};
	SDL_Event event;
	bool done = false;
	while (!done && SDL_WaitEvent(&event) != 0) {
		switch (event.type) {
			case SDL_QUIT:
				done = true;
				break;
			case SDL_SYSWMEVENT:
			{
				const SDL_SysWMmsg* message = event.syswm.msg;
				if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
					break;
				const XEvent& x = message->msg.x11.event;
				if (x.type == KeyPress || x.type == KeyRelease) {
					std::printf("syswm %s %u state %u\n",
						x.type == KeyPress ? "KeyPress" : "KeyRelease", x.xkey.keycode,
						x.xkey.state);
				} else {
					std::printf("syswm %d\n", x.type);
				}
				break;
			}
			case SDL_KEYDOWN:
			case SDL_KEYUP:
			{
				const bool down = event.type == SDL_KEYDOWN;
				const int in = which(event.key.windowID);
				std::printf("key %s %d sym %d window %d\n", down ? "down" : "up",
					(int)event.key.keysym.scancode, (int)event.key.keysym.sym, in);
				if (!down || event.key.repeat != 0)
					break;
				if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
					done = true;
				else if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && in == 1
					&& second == nullptr) {
					second = SDL_CreateWindow("SDL key focus dialog", 40, 40, 160, 120, 0);
					if (second != nullptr) {
						SDL_SetWindowModalFor(second, main);
						SDL_RaiseWindow(second);
						SDL_SetWindowInputFocus(second);
					}
				} else if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && in == 2) {
					SDL_DestroyWindow(second);
					second = nullptr;
					SDL_RaiseWindow(main);
					SDL_SetWindowInputFocus(main);
					Window focus = 0;
					int revert = 0;
					if (display != nullptr) {
						XSync(display, False);
						XGetInputFocus(display, &focus, &revert);
					}
					std::printf("x focus %s\n", focus != 0 && focus == x_window(main) ? "1"
						: focus > 1 ? "other" : "none");
				}
				break;
			}
			case SDL_WINDOWEVENT:
				if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
					std::printf("focus %d\n", which(event.window.windowID));
				else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
					done = true;
				break;
			default:
				break;
		}
		std::fflush(stdout);
	}
	if (second != nullptr)
		SDL_DestroyWindow(second);
	SDL_Quit();
	return 0;
}
