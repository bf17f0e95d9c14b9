// The whole-window scale for HiDPI desktops: where it comes from, and how far it may go.
#ifndef _DISPLAY_SCALE_H
#define _DISPLAY_SCALE_H

#include <Rect.h>
#include <SupportDefs.h>

#include <string>

namespace BPrivate {

constexpr int32 kMaxDisplayScale = 4;
// Screen units a scale must leave free above and below: BeOS's smallest screen, 640 × 480, for
// which its windows were laid out (the main window with its title bar fits).
constexpr int32 kFitHeight = 480;

// What the desktop says, each null when it says nothing.
struct ScaleSources {
	const char* pelmoraScale;	// PELMORA_SCALE: 1 to 4
	const char* gdkScale;		// GDK_SCALE: an integer, above 4 taken as 4
	const char* xftDpi;			// Xft.dpi of the X resource database: 96 a unit, rounded
	// The compositor's whole scale for our windows (Wayland), 0 when there is none (X11). Where
	// there is one it comes after PELMORA_SCALE, before the others, and `usableHeight` is in
	// the compositor's logical units: a window at that very scale takes one of them a unit,
	// a window at any other scale one a pixel (the compositor enlarges it).
	int32 outputScale = 0;
};

// The first source that holds a good value, else 1; then lowered while `usableHeight` screen
// pixels (0: unknown) cannot hold kFitHeight units. Bad values are passed over.
int32 choose_display_scale(const ScaleSources& sources, int32 usableHeight);

// Whether X11 clients are crisp in a Wayland session whose largest output scale is `outputScale`,
// on an output `outputHeight` pixels high: XWayland's screen has the output's own pixels (the
// compositor shows X clients one to one) and the X session says that scale (`x11`).
bool x11_shown_crisp(const ScaleSources& x11, int32 screenHeight, int32 outputScale,
	int32 outputHeight);

// The value of `name` in an X resource database as xrdb loads it ("Xft.dpi:\t192\n..."); empty
// when it is not there.
std::string find_x_resource(const char* database, const char* name);

// A frame in units as the screen pixels that show it, each unit `scale` pixels across; and back,
// keeping the whole units a frame of pixels holds.
BRect units_to_screen(BRect frame, int32 scale);
BRect screen_to_units(BRect frame, int32 scale);

}	// namespace BPrivate

#endif
