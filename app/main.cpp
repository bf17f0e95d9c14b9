// Pelmora: a falling-blocks game.
#include "AppIcon.h"
#include "TApplication.h"
#include "Version.h"

#include <Catalog.h>
#include <OS.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kUsage = "usage: pelmora [--help | --version]";

// Options are read before anything opens a display, so that they work without one.
// Returns -1 when the game is to start, else the exit status.
int
HandleOptions(int argc, char** argv)
{
	if (argc < 2)
		return -1;
	const char* option = argv[1];
	if (argc == 2 && (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0)) {
		std::printf("%s\n\n"
			"A falling-blocks game: move and turn the falling pieces so that they fill whole rows.\n"
			"Everything else is set from the game's menus; F10 opens the menu bar.\n\n"
			"  -h, --help     show this help and exit\n"
			"      --version  show the version and exit\n\n"
			"See pelmora(6) for the keys, the settings file and the environment.\n", kUsage);
		return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : EXIT_FAILURE;
	}
	if (argc == 2 && std::strcmp(option, "--version") == 0) {
		std::printf("Pelmora %s\n", PELMORA_VERSION);
		return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : EXIT_FAILURE;
	}
	std::fprintf(stderr, "%s\n", kUsage);
	return 2;
}

}	// namespace

int
main(int argc, char** argv)
{
	int status = HandleOptions(argc, argv);
	if (status >= 0)
		return status;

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
