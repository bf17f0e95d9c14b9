/*
 * Counts events per index and shows the counts as horizontal bars beside small piece pictures.
 * Increment changes a counter and calls Update, which renders into an off-screen bitmap and then
 * copies that to the window if there is one; Draw merely copies the bitmap again. Reset clears the
 * counters without rendering, so the old bars stay until the next Update.
 */
#include "StatView.h"

#include "BevelledBlock.h"
#include "Pieces.h"

#include <Bitmap.h>
#include <Window.h>

#include <algorithm>
#include <cstdlib>

namespace {

const int32 kPitch = 5;
const float kBarLeft = 27;
const float kPictureWidth = 19;
const float kBarInset = 4;

}	// namespace


StatView::StatView(BRect frame, const char* name, int count)
	:
	BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW),
	numCounters(std::max(count, 0)),
	counters(new int32[std::max(count, 0)]),
	piecesDrawn(false),
	updateCount(0)
{
	// new int32[] leaves the counters uninitialised, so they must be zeroed before use.
	Reset();
	SetViewColor(BGCOLOR);

	frame.OffsetTo(B_ORIGIN);
	bitmap = new BBitmap(frame, B_CMAP8, true, false);
	drawView = new BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(drawView);
}


StatView::~StatView()
{
	delete[] counters;
	delete bitmap;
}


void
StatView::AttachedToWindow()
{
	Update();
}


void
StatView::Draw(BRect updateRect)
{
	if (Window() != nullptr)
		DrawBitmap(bitmap);
}


void
StatView::Increment(int index)
{
	if (index < 0 || index >= numCounters)
		return;
	counters[index]++;
	Update();
}


void
StatView::Reset()
{
	for (int32 i = 0; i < numCounters; i++)
		counters[i] = 0;
}


int32
StatView::CounterAt(int32 index) const
{
	// A panel made with fewer counters than rows shows the missing ones as empty.
	return (index >= 0 && index < numCounters) ? counters[index] : 0;
}


void
StatView::Update()
{
	if (!bitmap->Lock())
		return;
	updateCount++;
	const BRect b = drawView->Bounds();

	drawView->SetDrawingMode(B_OP_COPY);
	drawView->SetHighColor(BGCOLOR);
	// The pictures are drawn once and end at 19, left of the bars at 27, so later updates clear
	// only the bar area.
	if (piecesDrawn)
		drawView->FillRect(BRect(b.left + kBarLeft, b.top, b.right, b.bottom), B_SOLID_HIGH);
	else
		drawView->FillRect(b, B_SOLID_HIGH);

	// s is the exact row step and h the whole-number row height: a bottom of 139 gives 19.86 and
	// 19.
	const float s = b.bottom / kRows;
	const float h = (float)(int32)(b.bottom / kRows);

	if (!piecesDrawn) {
		for (int32 r = 0; r < kRows; r++) {
			DrawPiece(drawView, BRect(b.left, b.top + r * s, b.left + kPictureWidth, h + r * s),
				(int)r);
		}
		piecesDrawn = true;
	}

	int32 most = 0;
	for (int32 i = 0; i < numCounters; i++)
		most = std::max(most, std::abs(counters[i]));

	for (int32 r = 0; r < kRows; r++) {
		BRect bar(b.left + kBarLeft, b.top + r * s + kBarInset, b.right, h + r * s - kBarInset);
		drawView->SetHighColor(180, 180, 180, 255);
		drawView->FillRect(bar, B_SOLID_HIGH);
		drawView->SetHighColor(120, 120, 120, 255);
		drawView->StrokeRect(bar, B_SOLID_HIGH);

		const int32 count = CounterAt(r);
		// Bars are relative to the largest counter: with a largest of 8, a count of 2 fills a
		// quarter. A zero count is skipped, so most is never a zero divisor.
		if (count != 0 && most != 0) {
			bar.right = bar.left + (bar.right - bar.left) * count / most;
			drawView->SetHighColor(64, 64, 64, 255);
			drawView->FillRect(bar, B_SOLID_HIGH);
		}
	}
	drawView->Sync();
	bitmap->Unlock();

	// The bitmap is unlocked first, because a thread that holds the window may be waiting for the
	// bitmap in Update.
	BWindow* window = Window();
	if (window != nullptr && window->Lock()) {
		DrawBitmap(bitmap);
		window->Unlock();
	}
}


void
StatView::DrawPiece(BView* view, BRect rect, int pieceID)
{
	DrawPiecePicture(view, rect, pieceID, kPitch);
}
