// The game's icon, drawn at any size exactly as tools/make_icons.py draws the installed ones: a
// bent piece, a square and the bar in bevelled blocks on a clear ground.
#ifndef APP_ICON_H
#define APP_ICON_H

#include <SupportDefs.h>

#include <vector>

// size × size 0xAARRGGBB pixels, row after row.
std::vector<uint32> DrawAppIcon(int32 size);

// The desktop entry the windows belong to, and the icon sizes task bars and switchers use.
extern const char* const kDesktopEntry;
extern const int32 kWindowIconSizes[];
extern const int32 kWindowIconSizeCount;

#endif
