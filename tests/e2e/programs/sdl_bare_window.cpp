// A bare SDL program, none of the game's code: one window and an SDL_WaitEvent loop, until a quit
// (SIGTERM) or a window closed. It shows a fault of SDL's own as the library alone has it.
#include <SDL.h>

int
main(int, char**)
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return 1;
	SDL_Window* window = SDL_CreateWindow("SDL bare window", SDL_WINDOWPOS_UNDEFINED,
		SDL_WINDOWPOS_UNDEFINED, 320, 240, 0);
	if (window == nullptr)
		return 1;
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
	SDL_Event event;
	while (SDL_WaitEvent(&event) != 0) {
		if (event.type == SDL_QUIT
			|| (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
			break;
		if (renderer != nullptr) {
			SDL_RenderClear(renderer);
			SDL_RenderPresent(renderer);
		}
	}
	SDL_Quit();
	return 0;
}
