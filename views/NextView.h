// The next piece, centred on a black square; a grey square while switched off.
#ifndef NEXT_VIEW_H
#define NEXT_VIEW_H

#include <View.h>

class BBitmap;

class NextView : public BView {
public:
	explicit NextView(BRect frame);
	virtual ~NextView();

	virtual void Draw(BRect updateRect);

	void SetNextPiece(int pieceID);
	void Clear();
	void SetDrawNext(bool drawNext);

	// For tests and the gallery.
	int32 Piece() const { return piece; }
	bool DrawNextQ() const { return drawNext; }
	BBitmap* Bitmap() const { return bitmap; }
	int32 RenderCount() const { return renderCount; }

private:
	void UpdateBitmap();
	void DrawPiece();

	BBitmap* bitmap;
	BView* drawView;
	int32 piece;
	bool drawNext;
	int32 renderCount;
};

#endif
