// Pelmora: a falling-blocks game.
#include "TApplication.h"

#include <OS.h>

#include <cstdlib>

int
main()
{
	srand(real_time_clock());

	TApplication* app = new TApplication();
	app->Run();
	// Deleting the application saves the settings.
	delete app;
	return 0;
}
