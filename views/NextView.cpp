/*
 * Keeps a picture of the next piece in an off-screen bitmap and copies it to the window on demand.
 * The setters change the state, re-render through UpdateBitmap and call Draw directly; they take
 * no window lock, so once the view is attached their caller must hold it.
 */
#include "NextView.h"

#include "BevelledBlock.h"
#include "Pieces.h"

#include <Bitmap.h>
#include <Window.h>

#include <algorithm>

namespace {

const int32 kPitch = 19;

}	// namespace


NextView::NextView(BRect frame)
	:
	BView(frame, "nextview", B_FOLLOW_NONE, B_WILL_DRAW),
	piece(-1),
	drawNext(true),
	renderCount(0)
{
	frame.OffsetTo(B_ORIGIN);
	bitmap = new BBitmap(frame, B_CMAP8, true, false);
	drawView = new BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(drawView);

	if (bitmap->Lock()) {
		drawView->SetHighColor(0, 0, 0, 255);
		drawView->FillRect(frame, B_SOLID_HIGH);
		drawView->Sync();
		bitmap->Unlock();
	}
	SetViewColor(0, 0, 0, 255);
}


NextView::~NextView()
{
	delete bitmap;
}


void
NextView::Draw(BRect updateRect)
{
	if (Window() != nullptr)
		DrawBitmap(bitmap);
}


void
NextView::SetNextPiece(int pieceID)
{
	piece = pieceID;
	UpdateBitmap();
	Draw(BRect());
}


void
NextView::Clear()
{
	piece = -1;
	UpdateBitmap();
	Draw(BRect());
}


// The bitmap is rendered again only when the switch really changes, but it is copied to the window
// either way.
void
NextView::SetDrawNext(bool value)
{
	if (value != drawNext) {
		drawNext = value;
		UpdateBitmap();
	}
	Draw(BRect());
}


void
NextView::UpdateBitmap()
{
	if (!bitmap->Lock())
		return;
	renderCount++;
	if (!drawNext) {
		drawView->SetHighColor(BGCOLOR);
		drawView->FillRect(Bounds(), B_SOLID_HIGH);
	} else {
		drawView->SetHighColor(0, 0, 0, 255);
		drawView->FillRect(Bounds(), B_SOLID_HIGH);
		// A piece of -1 means none, which leaves the square plain black.
		if (piece >= 0)
			DrawPiece();
	}
	drawView->Sync();
	bitmap->Unlock();
}


void
NextView::DrawPiece()
{
	DrawPiecePicture(drawView, Bounds(), piece, kPitch);
}
