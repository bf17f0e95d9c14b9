#include "NextView.h"

#include "BevelledBlock.h"
#include "Pieces.h"

#include <Bitmap.h>
#include <Window.h>

#include <algorithm>

namespace {

const float kPitch = 19;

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
		if (piece >= 0)
			DrawPiece();
	}
	drawView->Sync();
	bitmap->Unlock();
}


void
NextView::DrawPiece()
{
	// An id past the table shows nothing rather than reading beyond it.
	if (piece >= kPieceCount)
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
	const float bw = kPitch * (maxX - minX) + 18;
	const float bh = kPitch * (maxY - minY) + 18;

	const BRect b = Bounds();
	const int32 dx = (int32)((b.Width() - bw) / 2);
	const int32 dy = (int32)((b.Height() - bh) / 2);
	const int32 ox = (int32)(b.left + dx - kPitch * minX);
	const int32 oy = (int32)(b.top + dy - kPitch * minY);

	for (int i = 0; i < 4; i++) {
		const float left = ox + kPitch * cells[i][0];
		const float top = oy + kPitch * cells[i][1];
		const float right = left + 18;
		const float bottom = top + 18;

		DrawBevelledBlock(drawView, BRect(left, top, right, bottom), color);
	}
}
