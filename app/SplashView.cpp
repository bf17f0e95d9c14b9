/*
 * Unpacks the run-length picture once, at construction, into a bitmap that the view owns and
 * repaints from.
 */
#include "SplashView.h"

#include "Splash.h"

#include <Bitmap.h>
#include <Pieces.h>

#include <cstring>
#include <vector>

SplashView::SplashView(BRect frame)
	:
	BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW),
	bitmap(nullptr)
{
	// Damaged data leaves the rest of the picture in the windows' grey.
	std::vector<uchar> pixels(kSplashPixels, 27);
	Expand(splash_raw, splash_raw_size, pixels.data(), pixels.size());

	bitmap = new BBitmap(BRect(0, 0, kSplashWidth - 1, kSplashHeight - 1), B_CMAP8, false, false);
	bitmap->SetBits(pixels.data(), kSplashPixels, 0, B_CMAP8);
	SetViewColor(BGCOLOR);
}


SplashView::~SplashView()
{
	delete bitmap;
}


ssize_t
SplashView::Expand(const uchar* raw, size_t rawSize, uchar* out, size_t outSize)
{
	size_t written = 0;
	for (size_t i = 0; i + 1 < rawSize; i += 2) {
		size_t run = (size_t)raw[i] + 1;
		// `written` never exceeds `outSize`, so the subtraction cannot wrap.
		if (run > outSize - written)
			return B_BAD_DATA;
		// The pair (4, 9) writes five bytes of 9; storing length less one lets a byte describe
		// runs of 1 to 256.
		memset(out + written, raw[i + 1], run);
		written += run;
	}
	return (ssize_t)written;
}


void
SplashView::Draw(BRect updateRect)
{
	DrawBitmap(bitmap);
}


void
SplashView::MouseDown(BPoint where)
{
}
