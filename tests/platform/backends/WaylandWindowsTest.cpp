// Fixed-size windows on Wayland hold their size as minimum and maximum; a resize must move the
// limits first, or SDL holds the window at its old size. Run on SDL's offscreen driver, which
// keeps the limits as any driver does.
#include "backends/sdl/WaylandWindows.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

class WaylandWindowsTest : public testing::Test {
protected:
	void SetUp() override
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		fWindow = SDL_CreateWindow("fixed", 0, 0, 300, 200, SDL_WINDOW_HIDDEN);
		ASSERT_NE(fWindow, nullptr) << SDL_GetError();
	}

	void TearDown() override
	{
		if (fWindow != nullptr)
			SDL_DestroyWindow(fWindow);
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
	}

	SDL_Window* fWindow = nullptr;
};

}	// namespace


TEST_F(WaylandWindowsTest, AResizeOfAFixedWindowReachesEverySizeAndMovesItsLimits)
{
	struct {
		int width;
		int height;
	} const cases[] = {{400, 300}, {200, 100}, {400, 100}, {200, 300}, {300, 200}};
	for (const auto& size : cases) {
		SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
		// As a shown fixed window has them.
		SDL_SetWindowMaximumSize(fWindow, 300, 200);
		SDL_SetWindowMinimumSize(fWindow, 300, 200);
		SDL_SetWindowSize(fWindow, 300, 200);

		BPrivate::wayland_resize_fixed(fWindow, size.width, size.height);

		int width = 0, height = 0;
		SDL_GetWindowSize(fWindow, &width, &height);
		EXPECT_EQ(width, size.width);
		EXPECT_EQ(height, size.height);
		SDL_GetWindowMinimumSize(fWindow, &width, &height);
		EXPECT_EQ(width, size.width);
		EXPECT_EQ(height, size.height);
		SDL_GetWindowMaximumSize(fWindow, &width, &height);
		EXPECT_EQ(width, size.width);
		EXPECT_EQ(height, size.height);
	}
}


TEST_F(WaylandWindowsTest, OtherDriversKeepTheirOwnWindowHints)
{
	SDL_Window* parent = SDL_CreateWindow("parent", 0, 0, 400, 400, SDL_WINDOW_HIDDEN);
	ASSERT_NE(parent, nullptr);
	SDL_ShowWindow(fWindow);
	BPrivate::wayland_window_shown(fWindow, parent, true);
	EXPECT_FALSE(BPrivate::wayland_video_q());
	int width = -1, height = -1;
	SDL_GetWindowMinimumSize(fWindow, &width, &height);
	EXPECT_EQ(width, 0);
	EXPECT_EQ(height, 0);
	SDL_GetWindowMaximumSize(fWindow, &width, &height);
	EXPECT_EQ(width, 0);
	EXPECT_EQ(height, 0);
	SDL_DestroyWindow(parent);
}
