// A cell drawn as a block lit from the top left: the face in the piece colour, the bottom and
// right edges 32 darker, the top and left edges 32 lighter. The well, the preview and the
// statistics panel share it, each at its own size.
#ifndef BEVELLED_BLOCK_H
#define BEVELLED_BLOCK_H

#include <View.h>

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

#endif
