// The about box's picture, expanded from its run-length data into a bitmap.
#ifndef SPLASH_VIEW_H
#define SPLASH_VIEW_H

#include <View.h>

class BBitmap;

class SplashView : public BView {
public:
	explicit SplashView(BRect frame);
	virtual ~SplashView();

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);

	// Expands (run length - 1, index) pairs into `out`. Returns the number of bytes written, or
	// B_BAD_DATA, writing nothing more, at the first run that would not fit; a trailing odd byte
	// is ignored.
	static ssize_t Expand(const uchar* raw, size_t rawSize, uchar* out, size_t outSize);

	BBitmap* Bitmap() const { return bitmap; }

private:
	BBitmap* bitmap;
};

#endif
