// One piece: the one falling through the well, or the next one waiting above it.
#ifndef VANDRIX_H
#define VANDRIX_H

#include <GraphicsDefs.h>
#include <Point.h>
#include <SupportDefs.h>

class BView;
class GameView;

// Made by the well view with new and ended with a plain delete (no virtual destructor), so the
// class is final.
class Vandrix final {
public:
	explicit Vandrix(GameView* owner);
	// A piece of a chosen id, for tests and the autoplay driver.
	Vandrix(GameView* owner, int32 pieceID);

	virtual void Rotate(int ccw);
	void Shift(int direction);
	int ShiftDown();
	bool Drop();
	void Set();
	void Erase();
	void Draw();
	int GetPieceID();

	// For tests and the autoplay driver.
	BPoint Position() const { return position; }
	const BPoint* Cells() const { return cells; }
	rgb_color Color() const { return color; }
	bool CanRotateQ() const { return canRotate; }

private:
	void Init(GameView* owner, int32 pieceID);
	void PaintCell(BPoint cell);

	rgb_color color;
	bool canRotate;
	BPoint position;
	BPoint bottomLeft;
	BPoint bottomRight;
	BPoint topLeft;
	BPoint topRight;
	BPoint cells[4];
	GameView* owner;
	BView* offView;
	int32 pieceID;
};

#endif
