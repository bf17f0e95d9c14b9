// How often each piece has come into play: a small picture and a bar per piece id.
#ifndef STAT_VIEW_H
#define STAT_VIEW_H

#include <View.h>

class BBitmap;

class StatView : public BView {
public:
	static constexpr int32 kRows = 7;

	StatView(BRect frame, const char* name, int numCounters);
	virtual ~StatView();

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);

	void Increment(int index);
	void Reset();
	void Update();
	void DrawPiece(BView* view, BRect rect, int pieceID);

	// For tests and the gallery.
	int32 CountCounters() const { return numCounters; }
	int32 CounterAt(int32 index) const;
	BBitmap* Bitmap() const { return bitmap; }
	bool PiecesDrawnQ() const { return piecesDrawn; }
	int32 UpdateCount() const { return updateCount; }

private:
	int32 numCounters;
	int32* counters;
	BBitmap* bitmap;
	BView* drawView;
	bool piecesDrawn;
	int32 updateCount;
};

#endif
