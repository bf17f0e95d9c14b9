// The seven piece shapes, their colours and the grey behind the panels around the well.
#ifndef PIECES_H
#define PIECES_H

#include <GraphicsDefs.h>
#include <SupportDefs.h>

// Four (x, y) cell offsets per piece id, in the order the pieces store and draw them. y grows
// downwards; every shape covers its origin cell and lies in the origin's row and the row above.
inline constexpr int32 kPieceDef[7][4][2] = {
	{{-1, -1}, {0, -1}, {-1, 0}, {0, 0}},	// 2 by 2 square
	{{-1, 0}, {0, 0}, {1, 0}, {2, 0}},		// straight bar of four
	{{-1, 0}, {0, 0}, {0, -1}, {1, -1}},	// skew, rising to the right
	{{-1, -1}, {0, -1}, {0, 0}, {1, 0}},	// skew, falling to the right
	{{-1, 0}, {0, 0}, {1, 0}, {0, -1}},		// T, stem up
	{{0, 0}, {1, 0}, {-1, 0}, {-1, -1}},	// three with a cell up at the left end
	{{-1, 0}, {0, 0}, {1, 0}, {1, -1}}		// three with a cell up at the right end
};

// Red, green, blue per piece id.
inline constexpr int32 kColors[7][3] = {
	{139, 43, 109},
	{179, 91, 204},
	{57, 133, 107},
	{192, 93, 70},
	{166, 192, 72},
	{151, 62, 162},
	{61, 89, 133}
};

inline constexpr int32 kPieceCount = 7;

inline constexpr rgb_color BGCOLOR = {216, 216, 216, 0};

#endif
