/*
 * Checks that versions are compared by major, then minor, then patch, using versions just above
 * and below the one SDL_GetVersion reports.
 */
#include "backends/sdl/SdlRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using BPrivate::sdl_runtime_at_least;

// Against the SDL this test runs on, whatever it is.
TEST(SdlRuntimeTest, ComparesWithTheLibraryRunOn)
{
	SDL_version v;
	SDL_GetVersion(&v);
	struct Case {
		const char* what;
		int major, minor, patch;
		bool atLeast;
	};
	// On 2.30.1, for example, asking for 2.29.51 must hold, because the minor number decides
	// before the patch is looked at.
	const Case cases[] = {
		{"the same version", v.major, v.minor, v.patch, true},
		{"the next patch", v.major, v.minor, v.patch + 1, false},
		{"the next minor", v.major, v.minor + 1, 0, false},
		{"the next major", v.major + 1, 0, 0, false},
		{"an older minor with a higher patch", v.major, v.minor - 1, v.patch + 50, true},
		{"an older major with a higher minor", v.major - 1, v.minor + 50, 0, true},
		{"the first SDL 2", 2, 0, 0, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(sdl_runtime_at_least(c.major, c.minor, c.patch), c.atLeast);
	}
}
