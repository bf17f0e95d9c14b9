// A 24 x 24 picture in the system colour map.
#ifndef ICON_VIEW_H
#define ICON_VIEW_H

#include <View.h>

class BBitmap;

class IconView : public BView {
public:
	// `data`: 576 colour map indexes, row after row.
	IconView(BRect frame, const uchar* data);
	virtual ~IconView();

	virtual void Draw(BRect updateRect);

private:
	BBitmap* bitmap;
};

#endif
