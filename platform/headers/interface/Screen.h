// The screen a window is on.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

struct screen_id {
	int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
	explicit BScreen(BWindow* window);
	~BScreen();

	bool IsValid();
	status_t SetToNext();
	color_space ColorSpace();
	BRect Frame();	// (0, 0, width - 1, height - 1) of the main display
	screen_id ID();
};

#endif
