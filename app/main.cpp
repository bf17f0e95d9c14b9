// Pelmora: a falling-blocks game.
#include "AppIcon.h"
#include "TApplication.h"

#include <Catalog.h>
#include <OS.h>

#include <cstdlib>

int
main()
{
	srand(real_time_clock());
	// The player's language, from the environment; English where no catalogue has it.
	BCatalog::SetUp("pelmora");

	// What the desktop shows for our windows: the launcher's entry and its icon.
	BApplication::SetDesktopEntry(kDesktopEntry);
	for (int32 i = 0; i < kWindowIconSizeCount; i++) {
		std::vector<uint32> icon = DrawAppIcon(kWindowIconSizes[i]);
		BApplication::AddWindowIcon(kWindowIconSizes[i], icon.data());
	}

	TApplication* app = new TApplication();
	app->Run();
	// A run whose last save failed says so in its status, as it did on stderr.
	bool saved = app->CloseSettings();
	delete app;
	return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
