// A cell drawn as a block lit from the top left: the face in the piece colour, the bottom and
// right edges 32 darker, the top and left edges 32 lighter. The well, the preview and the
// statistics panel share it, each at its own size.
#ifndef BEVELLED_BLOCK_H
#define BEVELLED_BLOCK_H

#include "Pieces.h"

#include <View.h>

#include <algorithm>

inline void
DrawBevelledBlock(BView* view, BRect cell, rgb_color color)
{
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(color);
	view->FillRect(cell, B_SOLID_HIGH);

	view->SetHighColor(32, 32, 32, 255);
	view->SetDrawingMode(B_OP_SUBTRACT);
	view->StrokeLine(cell.RightBottom(), cell.LeftBottom(), B_SOLID_HIGH);
	view->StrokeLine(cell.RightBottom(), cell.RightTop(), B_SOLID_HIGH);
	view->SetDrawingMode(B_OP_ADD);
	view->StrokeLine(cell.LeftTop(), cell.LeftBottom(), B_SOLID_HIGH);
	view->StrokeLine(cell.LeftTop(), cell.RightTop(), B_SOLID_HIGH);
	view->SetDrawingMode(B_OP_COPY);
}

// A piece drawn as bevelled blocks of `pitch` pixels (each block pitch - 1 wide, so neighbours touch),
// centred in `area`: where the space left over is odd, the extra pixel goes right or down.
inline void
DrawPiecePicture(BView* view, BRect area, int32 piece, int32 pitch)
{
	if (view == nullptr || piece < 0 || piece >= kPieceCount)
		return;
	const int32 (&cells)[4][2] = kPieceDef[piece];
	const rgb_color color = make_color((uint8)kColors[piece][0], (uint8)kColors[piece][1],
		(uint8)kColors[piece][2], 255);

	int32 minX = cells[0][0], maxX = cells[0][0], minY = cells[0][1], maxY = cells[0][1];
	for (int i = 1; i < 4; i++) {
		minX = std::min(minX, cells[i][0]);
		maxX = std::max(maxX, cells[i][0]);
		minY = std::min(minY, cells[i][1]);
		maxY = std::max(maxY, cells[i][1]);
	}
	const float size = pitch - 1;
	const float boxWidth = pitch * (maxX - minX) + size;
	const float boxHeight = pitch * (maxY - minY) + size;
	const int32 dx = (int32)((area.Width() - boxWidth) / 2);
	const int32 dy = (int32)((area.Height() - boxHeight) / 2);
	const int32 ox = (int32)(area.left + dx - pitch * minX);
	const int32 oy = (int32)(area.top + dy - pitch * minY);

	for (int i = 0; i < 4; i++) {
		const float left = ox + pitch * cells[i][0];
		const float top = oy + pitch * cells[i][1];
		DrawBevelledBlock(view, BRect(left, top, left + size, top + size), color);
	}
}

#endif
