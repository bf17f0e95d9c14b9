/*
 * Checks the version comparison against the SDL library loaded at run time, then the telling of
 * SDL2 from sdl2-compat on fixed version numbers. The first test builds its expectations from what
 * SDL reports, so it is not tied to one release. The second passes both versions in as arguments
 * and needs no particular library installed.
 */
#include "backends/sdl/SdlRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using BPrivate::describe_sdl_runtime;
using BPrivate::sdl_runtime_at_least;
using BPrivate::SdlRuntime;
using BPrivate::SdlVersion;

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
	// Major decides before minor, and minor before patch: on 2.30.5 the fifth row asks for
	// 2.29.55, which must count as reached.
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


// SDL2 itself or sdl2-compat over SDL3, from the versions the libraries report.
TEST(SdlRuntimeTest, TellsSdl3Underneath)
{
	struct Case {
		const char* what;
		SdlVersion reported;
		// Packed as major * 1000000 + minor * 1000 + patch, so 3002010 is 3.2.10; 0 means no SDL3
		// answered.
		int sdl3Number;
		bool sdl3;
		SdlVersion sdl3Version;
	};
	const Case cases[] = {
		{"SDL 2.26.5", {2, 26, 5}, 0, false, {}},
		{"SDL 2.32.4", {2, 32, 4}, 0, false, {}},
		{"SDL 2.32.10", {2, 32, 10}, 0, false, {}},
		{"an SDL3 beside SDL 2.32.4 is not underneath", {2, 32, 4}, 3002010, false, {}},
		{"sdl2-compat 2.30.50", {2, 30, 50}, 3001003, true, {3, 1, 3}},
		{"sdl2-compat 2.32.54 over 3.2.10", {2, 32, 54}, 3002010, true, {3, 2, 10}},
		{"sdl2-compat 2.32.70 over 3.4.14", {2, 32, 70}, 3004014, true, {3, 4, 14}},
		{"sdl2-compat with no SDL3 to ask", {2, 32, 54}, 0, true, {}},
		{"a number that is no SDL3's", {2, 32, 54}, 2032054, true, {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const SdlRuntime runtime = describe_sdl_runtime(c.reported, c.sdl3Number);
		EXPECT_EQ(runtime.reported.minor, c.reported.minor);
		EXPECT_EQ(runtime.sdl3, c.sdl3);
		EXPECT_EQ(runtime.sdl3Version.major, c.sdl3Version.major);
		EXPECT_EQ(runtime.sdl3Version.minor, c.sdl3Version.minor);
		EXPECT_EQ(runtime.sdl3Version.patch, c.sdl3Version.patch);
		// Only a known SDL3 of 3.4 or newer counts as one.
		const bool at34 = runtime.sdl3 && runtime.sdl3Version.AtLeast(3, 4, 0);
		// Of these rows only 3.4.14 gives true; an empty version fails the major test even where
		// sdl3 is true.
		EXPECT_EQ(at34, c.sdl3Version.major == 3 && c.sdl3Version.minor >= 4);
	}
}
