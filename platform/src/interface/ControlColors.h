// The colours the controls and menus share: a light grey desktop with bevelled edges.
#ifndef _CONTROL_COLORS_H
#define _CONTROL_COLORS_H

#include <GraphicsDefs.h>

namespace BPrivate {

inline constexpr rgb_color kPanelColor = {216, 216, 216, 255};
inline constexpr rgb_color kLightEdge = {255, 255, 255, 255};
inline constexpr rgb_color kShadowEdge = {152, 152, 152, 255};
inline constexpr rgb_color kDarkShadow = {108, 108, 108, 255};
inline constexpr rgb_color kFrameColor = {96, 96, 96, 255};
inline constexpr rgb_color kDefaultFrame = {40, 40, 40, 255};
inline constexpr rgb_color kTextColor = {0, 0, 0, 255};
inline constexpr rgb_color kDisabledText = {148, 148, 148, 255};
inline constexpr rgb_color kDisabledFrame = {168, 168, 168, 255};
inline constexpr rgb_color kButtonFace = {232, 232, 232, 255};
inline constexpr rgb_color kPressedFace = {176, 176, 176, 255};
inline constexpr rgb_color kDisabledFace = {224, 224, 224, 255};
inline constexpr rgb_color kMenuBackground = {224, 224, 224, 255};
inline constexpr rgb_color kMenuSelected = {168, 168, 168, 255};
// Keyboard navigation, as the desktop marked the focused control.
inline constexpr rgb_color kFocusColor = {0, 0, 229, 255};

}	// namespace BPrivate

#endif
