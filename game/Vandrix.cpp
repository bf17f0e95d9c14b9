/*
 * Steps, turns and lands one piece, kept as an origin position plus four cell offsets. Moves are
 * tested with the owner's EmptyQ, and the piece is erased before its coordinates change. The
 * owner's grid receives the cells only on landing.
 */
#include "Vandrix.h"

#include "BevelledBlock.h"
#include "GameView.h"
#include "Pieces.h"

#include <View.h>
#include <Window.h>

#include <cstdlib>

namespace {

const float kCell = 19;

}	// namespace


Vandrix::Vandrix(GameView* newOwner)
{
	Init(newOwner, -1);
}


Vandrix::Vandrix(GameView* newOwner, int32 id)
{
	// An id outside 0 to 6 becomes 0, so this constructor never reaches the random draw.
	Init(newOwner, (id >= 0 && id < kPieceCount) ? id : 0);
}


// A negative id draws one at random.
void
Vandrix::Init(GameView* newOwner, int32 id)
{
	owner = newOwner;
	// Each shape spans the origin's row and the one above, so a new piece starts in rows -2 and
	// -1, above the well.
	position.Set(5, -1);
	offView = owner->GetOffView();
	pieceID = id >= 0 ? id : rand() % kPieceCount;
	// The square's origin is its lower right cell, so a clockwise turn would move it one column
	// right.
	canRotate = pieceID != 0;
	for (int i = 0; i < 4; i++)
		cells[i].Set((float)kPieceDef[pieceID][i][0], (float)kPieceDef[pieceID][i][1]);
	color.red = (uint8)kColors[pieceID][0];
	color.green = (uint8)kColors[pieceID][1];
	color.blue = (uint8)kColors[pieceID][2];
	color.alpha = 255;
}


void
Vandrix::Rotate(int ccw)
{
	if (!canRotate)
		return;

	BPoint newOffsets[4];
	for (int i = 0; i < 4; i++) {
		// With y growing downwards, counterclockwise takes (1, 0) to (0, -1), from right to up.
		if (ccw != 0)
			newOffsets[i].Set(cells[i].y, -cells[i].x);
		else
			newOffsets[i].Set(-cells[i].y, cells[i].x);
		// Keep whole numbers free of negative zero.
		newOffsets[i].x += 0.0f;
		newOffsets[i].y += 0.0f;
	}

	Erase();
	if (owner->EmptyQ(position, newOffsets)) {
		for (int i = 0; i < 4; i++)
			cells[i] = newOffsets[i];
	}
	// Also restores the erased piece when the turn does not fit.
	Draw();
}


void
Vandrix::Shift(int direction)
{
	BPoint target = position;
	target.x += direction == 2 ? -1 : 1;
	if (!owner->EmptyQ(target, cells))
		return;
	Erase();
	position = target;
	Draw();
}


int
Vandrix::ShiftDown()
{
	BPoint target = position;
	target.y += 1;
	if (owner->EmptyQ(target, cells)) {
		Erase();
		position = target;
		Draw();
		return 0;
	}

	Set();
	int above = 0;
	for (int i = 0; i < 4; i++) {
		if (position.y + cells[i].y < 0)
			above++;
	}
	// 1 means landed wholly inside; a flat bar landing in row -1 gives 5.
	return 1 + above;
}


bool
Vandrix::Drop()
{
	bool inWell = false;
	for (int i = 0; i < 4; i++) {
		if (position.y + cells[i].y >= 0)
			inWell = true;
	}
	if (!inWell)
		return false;

	Erase();
	bool moved = false;
	// Overshoots by one: if row 19 is the last that fits, position.y reaches 20 and is stepped
	// back.
	while (owner->EmptyQ(position, cells)) {
		position.y += 1;
		moved = true;
	}
	if (moved)
		position.y -= 1;
	Set();
	Draw();
	return moved;
}


void
Vandrix::Set()
{
	owner->Set(position, cells, color);
}


void
Vandrix::Erase()
{
	BWindow* surface = offView->Window();
	if (surface == nullptr || !surface->Lock())
		return;
	offView->SetDrawingMode(B_OP_COPY);
	offView->SetHighColor(0, 0, 0, 255);
	for (int i = 0; i < 4; i++) {
		const float x = position.x + cells[i].x;
		const float y = position.y + cells[i].y;
		// BRect includes both edges, so +18 fills 19 pixels: column 1 covers 19 to 37.
		offView->FillRect(BRect(kCell * x, kCell * y, kCell * x + 18, kCell * y + 18),
			B_SOLID_HIGH);
	}
	offView->Sync();
	surface->Unlock();
}


void
Vandrix::Draw()
{
	BWindow* surface = offView->Window();
	if (surface == nullptr || !surface->Lock())
		return;
	for (int i = 0; i < 4; i++)
		PaintCell(position + cells[i]);
	offView->Sync();
	surface->Unlock();

	owner->Draw(BRect());
}


void
Vandrix::PaintCell(BPoint cell)
{
	topLeft.Set(kCell * cell.x, kCell * cell.y);
	topRight.Set(kCell * (cell.x + 1) - 1, kCell * cell.y);
	bottomLeft.Set(kCell * cell.x, kCell * (cell.y + 1) - 1);
	bottomRight.Set(kCell * (cell.x + 1) - 1, kCell * (cell.y + 1) - 1);
	DrawBevelledBlock(offView, BRect(topLeft, bottomRight), color);
}


int
Vandrix::GetPieceID()
{
	return pieceID;
}
