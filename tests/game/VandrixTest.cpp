/*
 * Exercises how a piece turns, shifts, falls and drops, by comparing its four cell offsets, its
 * position, the board's cells, the offscreen pixels and the publish count. A cell of a piece lies
 * at position plus offset, with y growing downwards and row 0 the top of the well. Some tests put
 * a piece in play with FallingPiece and fetch it through CurrentPiece; others build one directly
 * on the game, which starts it above the well. The game and its pieces are handled inside Locked,
 * and tests that store cells in several cases call InitBoard between them.
 */
#include "GameTestSupport.h"

#include "Pieces.h"

#include <cmath>

namespace {

using VandrixTest = GameFixture;

// Copies the four cells into a vector, so whole shapes compare with == in cell order and a
// snapshot keeps its values when the piece turns later.
std::vector<BPoint>
Offsets(const Vandrix& piece)
{
	return std::vector<BPoint>(piece.Cells(), piece.Cells() + 4);
}

std::vector<BPoint>
TableOffsets(int id)
{
	std::vector<BPoint> offsets;
	for (int i = 0; i < 4; i++)
		offsets.push_back(BPoint((float)kPieceDef[id][i][0], (float)kPieceDef[id][i][1]));
	return offsets;
}

// Turning swaps the coordinates and negates one, which can make -0.0 out of 0. That equals 0 in a
// plain comparison, so the sign bit is tested separately.
bool
WholeNumbers(const Vandrix& piece)
{
	for (const BPoint& p : Offsets(piece)) {
		if (p.x != std::floor(p.x) || p.y != std::floor(p.y))
			return false;
		if ((p.x == 0 && std::signbit(p.x)) || (p.y == 0 && std::signbit(p.y)))
			return false;
	}
	return true;
}

}	// namespace


// With the position at (5, -1), offsets of -1 to 0 in y give rows -2 to -1, and offsets of -1 to 2
// in x give columns 4 to 7. No cell is inside the well yet.
TEST_F(VandrixTest, NewPieceWaitsAboveTheWell)
{
	Locked([&] {
		for (int id = 0; id < 7; id++) {
			Vandrix piece(Game(), id);
			EXPECT_EQ(piece.Position(), BPoint(5, -1));
			EXPECT_EQ(piece.GetPieceID(), id);
			EXPECT_EQ(piece.CanRotateQ(), id != 0);
			EXPECT_EQ(Offsets(piece), TableOffsets(id));
			EXPECT_EQ(piece.Color(), make_color((uint8)kColors[id][0], (uint8)kColors[id][1],
				(uint8)kColors[id][2]));
			for (const BPoint& p : Offsets(piece)) {
				EXPECT_GE(piece.Position().y + p.y, -2);
				EXPECT_LE(piece.Position().y + p.y, -1);
				EXPECT_GE(piece.Position().x + p.x, 4);
				EXPECT_LE(piece.Position().x + p.x, 7);
			}
		}
	});
}


TEST_F(VandrixTest, RandomPiecesCoverEveryId)
{
	// A fixed seed repeats the same rand() sequence, so the check that 200 pieces cover all seven
	// ids does not pass or fail by chance.
	srand(3);
	std::set<int> seen;
	Locked([&] {
		for (int i = 0; i < 200; i++) {
			Vandrix piece(Game());
			ASSERT_GE(piece.GetPieceID(), 0);
			ASSERT_LT(piece.GetPieceID(), 7);
			seen.insert(piece.GetPieceID());
		}
	});
	EXPECT_EQ(seen.size(), 7u);
}


TEST_F(VandrixTest, ColoursBelongToTheirIds)
{
	Locked([&] {
		for (int a = 0; a < 7; a++) {
			Vandrix one(Game(), a), other(Game(), a);
			EXPECT_EQ(one.Color(), other.Color());
			// Starting at a + 1 compares each pair of different ids once; equal ids are covered by
			// the two pieces above.
			for (int b = a + 1; b < 7; b++) {
				Vandrix third(Game(), b);
				EXPECT_NE(one.Color(), third.Color()) << a << " and " << b;
			}
		}
	});
}


// Rotate(0) maps (x, y) to (-y, x), clockwise on screen: the T's stem goes from (0, -1) to (1, 0).
// Rotate(1) maps (x, y) to (y, -x), which takes the stem from (0, -1) to (-1, 0).
TEST_F(VandrixTest, RotationExamples)
{
	FallingPiece(1);
	Locked([&] {
		Vandrix* bar = Game()->CurrentPiece();
		bar->Rotate(0);
		EXPECT_EQ(Offsets(*bar),
			(std::vector<BPoint>{BPoint(0, -1), BPoint(0, 0), BPoint(0, 1), BPoint(0, 2)}));
	});
	FallingPiece(4);
	Locked([&] {
		Vandrix* tee = Game()->CurrentPiece();
		tee->Rotate(0);
		EXPECT_EQ(Offsets(*tee),
			(std::vector<BPoint>{BPoint(0, -1), BPoint(0, 0), BPoint(0, 1), BPoint(1, 0)}));
		tee->Rotate(1);
		EXPECT_EQ(Offsets(*tee), TableOffsets(4));
		tee->Rotate(1);
		EXPECT_EQ(Offsets(*tee),
			(std::vector<BPoint>{BPoint(0, 1), BPoint(0, 0), BPoint(0, -1), BPoint(-1, 0)}));
	});
}


TEST_F(VandrixTest, TurnsAccumulateAndUndo)
{
	// Starts at 1 because id 0, the square, does not turn.
	for (int id = 1; id < 7; id++) {
		SCOPED_TRACE(id);
		Locked([&] { Game()->InitBoard(); });
		FallingPiece(id);
		Locked([&] {
			Vandrix* piece = Game()->CurrentPiece();
			Game()->KeyDown("K", 1);
			Game()->KeyDown("K", 1);	// room to turn: row 2
			// The keys keep the cell order, so a half turn of the bar counts as a new state: its
			// first cell moves from (-1, 0) to (1, 0). Comparing covered cells without order would
			// find fewer than four states for the skews.
			std::set<std::vector<std::pair<float, float>>> distinct;
			for (int turn = 0; turn < 4; turn++) {
				std::vector<std::pair<float, float>> key;
				for (const BPoint& p : Offsets(*piece))
					key.push_back({p.x, p.y});
				distinct.insert(key);
				piece->Rotate(0);
				EXPECT_TRUE(WholeNumbers(*piece));
			}
			EXPECT_EQ(Offsets(*piece), TableOffsets(id));
			EXPECT_EQ(distinct.size(), 4u);	// the bar and the skews too
			for (int turn = 0; turn < 4; turn++)
				piece->Rotate(1);
			EXPECT_EQ(Offsets(*piece), TableOffsets(id));
			// Both orders are tried, since each direction has to undo the other from the starting
			// shape.
			piece->Rotate(0);
			piece->Rotate(1);
			EXPECT_EQ(Offsets(*piece), TableOffsets(id));
			piece->Rotate(1);
			piece->Rotate(0);
			EXPECT_EQ(Offsets(*piece), TableOffsets(id));
			EXPECT_TRUE(WholeNumbers(*piece));
		});
	}
}


TEST_F(VandrixTest, SquareNeverTurnsAndDrawsNothingForIt)
{
	FallingPiece(0);
	ASSERT_TRUE(Idle());
	Locked([&] {
		Vandrix* square = Game()->CurrentPiece();
		const int32 published = Display()->PublishCount(fWindow);
		// Four 0s against three 1s leave a net quarter turn, so a square that did turn would not
		// end on its table offsets by cancellation.
		for (int ccw : {0, 1, 1, 0, 0, 0, 1})
			square->Rotate(ccw);
		EXPECT_EQ(Offsets(*square), TableOffsets(0));
		EXPECT_EQ(Display()->PublishCount(fWindow), published);
	});
}


TEST_F(VandrixTest, BlockedRotationKeepsTheCellsButRedraws)
{
	FallingPiece(1);	// flat in row 0, columns 4 to 7
	ASSERT_TRUE(Idle());
	Locked([&] {
		// Upright at (5, 0) the bar would take (5, -1), (5, 0), (5, 1) and (5, 2), so one filled
		// cell is enough to refuse the turn. The offsets must then be the old ones, although one
		// publish still happens.
		Game()->SetCell(5, 1, kDebris);	// upright it would cover (5, 1)
		Vandrix* bar = Game()->CurrentPiece();
		const int32 published = Display()->PublishCount(fWindow);
		bar->Rotate(0);
		EXPECT_EQ(Offsets(*bar), TableOffsets(1));
		EXPECT_EQ(bar->Position(), BPoint(5, 0));
		EXPECT_EQ(Display()->PublishCount(fWindow), published + 1);
		// Still painted in its place.
		EXPECT_EQ(BitmapPixel(Game()->OffscreenBitmap(), 4 * 19 + 9, 9), bar->Color());
	});
}


TEST_F(VandrixTest, ShiftStopsAtTheWalls)
{
	FallingPiece(1);
	ASSERT_TRUE(Idle());
	Locked([&] {
		Vandrix* bar = Game()->CurrentPiece();
		// Four shifts bring x from 5 to 1, where the leftmost offset of -1 reaches column 0. The
		// remaining calls push against the wall and must change nothing.
		for (int i = 0; i < 8; i++)
			bar->Shift(2);
		EXPECT_EQ(bar->Position().x, 1);	// cells in columns 0 to 3
		int32 published = Display()->PublishCount(fWindow);
		bar->Shift(2);
		EXPECT_EQ(bar->Position().x, 1);
		EXPECT_EQ(Display()->PublishCount(fWindow), published);

		// Six shifts bring x from 1 to 7, where the offset of 2 reaches column 9; the rest are
		// refused. A refused shift publishes nothing, unlike a refused turn.
		for (int i = 0; i < 12; i++)
			bar->Shift(3);
		EXPECT_EQ(bar->Position().x, 7);	// columns 6 to 9
		published = Display()->PublishCount(fWindow);
		bar->Shift(3);
		bar->Shift(7);	// any direction but 2 is right
		EXPECT_EQ(bar->Position().x, 7);
		EXPECT_EQ(Display()->PublishCount(fWindow), published);

		bar->Shift(0);
		EXPECT_EQ(bar->Position().x, 7);
		bar->Shift(2);
		EXPECT_EQ(bar->Position().x, 6);
	});
}


TEST_F(VandrixTest, ShiftIsBlockedByCells)
{
	FallingPiece(0);	// columns 4 and 5
	Locked([&] {
		// At x = 4 the square would cover columns 3 and 4, so the filled cell at (3, 0) holds it
		// at 5. The way right stays open.
		Game()->SetCell(3, 0, kDebris);
		Vandrix* square = Game()->CurrentPiece();
		square->Shift(2);
		EXPECT_EQ(square->Position().x, 5);
		square->Shift(3);
		EXPECT_EQ(square->Position().x, 6);
	});
}


// The result is 0 after a move. At rest, the three cases here give 1 plus the number of cells
// still above the well: 1, 3 and 5.
TEST_F(VandrixTest, ShiftDownMovesOrComesToRest)
{
	Locked([&] {
		Game()->InitBoard();
		// Into an empty top row: moves.
		Vandrix piece(Game(), 3);
		EXPECT_EQ(piece.ShiftDown(), 0);
		EXPECT_EQ(piece.Position(), BPoint(5, 0));

		// Its row-0 cells blocked: rests with all four cells above the well, stores nothing.
		Game()->InitBoard();
		for (int32 x = 3; x <= 7; x++)
			Game()->SetCell(x, 0, kDebris);
		Vandrix blocked(Game(), 6);
		EXPECT_EQ(blocked.ShiftDown(), 5);
		// Counting the whole board shows that the resting piece added nothing to the five cells
		// set above.
		int32 occupied = 0;
		for (int32 x = 0; x < 10; x++) {
			for (int32 y = 0; y < 20; y++)
				occupied += Game()->CellAt(x, y) != Game()->EmptyColor();
		}
		EXPECT_EQ(occupied, 5);
		EXPECT_EQ(blocked.Position(), BPoint(5, -1));

		// Two cells in row 0, two above: 3, and only the row-0 cells are stored.
		Game()->InitBoard();
		Game()->SetCell(4, 1, kDebris);
		Vandrix square(Game(), 0);
		// The first call brings the square to y = 0, with cells in rows -1 and 0. The second would
		// need (4, 1), so it rests there.
		EXPECT_EQ(square.ShiftDown(), 0);
		EXPECT_EQ(square.ShiftDown(), 3);
		EXPECT_EQ(Game()->CellAt(4, 0), square.Color());
		EXPECT_EQ(Game()->CellAt(5, 0), square.Color());

		// On the floor: 1.
		Game()->InitBoard();
		Vandrix bar(Game(), 1);
		// Twenty moves take the bar from row -1 to row 19; the next call finds the floor and
		// stores it.
		for (int i = 0; i < 20; i++)
			EXPECT_EQ(bar.ShiftDown(), 0);
		EXPECT_EQ(bar.ShiftDown(), 1);
		for (int32 x = 4; x <= 7; x++)
			EXPECT_EQ(Game()->CellAt(x, 19), bar.Color());
	});
}


TEST_F(VandrixTest, DropOnlyFromInsideTheWell)
{
	Locked([&] {
		Game()->InitBoard();
		// The bitmap is 10 by 20 cells of 19 pixels, hence 190 by 380. Copying the pixels before
		// the refused drop lets the test detect any drawing it did. Reading them as one run relies
		// on rows without padding.
		const std::vector<uint32> before = [&] {
			const uint32* bits = static_cast<const uint32*>(Game()->OffscreenBitmap()->Bits());
			return std::vector<uint32>(bits, bits + 190 * 380);
		}();
		Vandrix above(Game(), 5);
		EXPECT_FALSE(above.Drop());
		EXPECT_EQ(above.Position(), BPoint(5, -1));
		const uint32* bits = static_cast<const uint32*>(Game()->OffscreenBitmap()->Bits());
		EXPECT_EQ(std::vector<uint32>(bits, bits + 190 * 380), before);

		Vandrix falling(Game(), 5);
		// One step down brings the piece to row 0, from where Drop is accepted. At (5, 19) its
		// offsets (-1, -1) and (1, 0) land on (4, 18) and (6, 19), the two cells checked.
		falling.ShiftDown();
		EXPECT_TRUE(falling.Drop());
		EXPECT_EQ(falling.Position(), BPoint(5, 19));
		EXPECT_EQ(Game()->CellAt(4, 18), falling.Color());
		EXPECT_EQ(Game()->CellAt(6, 19), falling.Color());
		// Drawn where it rests.
		EXPECT_EQ(BitmapPixel(Game()->OffscreenBitmap(), 4 * 19 + 9, 18 * 19 + 9),
			falling.Color());

		// Resting on the floor already: stored where it is.
		Game()->InitBoard();
		Vandrix low(Game(), 1);
		for (int i = 0; i < 20; i++)
			low.ShiftDown();
		EXPECT_TRUE(low.Drop());
		EXPECT_EQ(low.Position(), BPoint(5, 19));
		EXPECT_EQ(Game()->CellAt(7, 19), low.Color());
	});
}


TEST_F(VandrixTest, EraseLeavesTheGridAlone)
{
	FallingPiece(2);
	Locked([&] {
		Vandrix* piece = Game()->CurrentPiece();
		piece->Erase();
		// Pixel (5 * 19 + 9, 9) is the middle of cell (5, 0), which this piece covers with its
		// offset (0, 0). A falling piece exists in the bitmap but not in the grid, so erasing and
		// redrawing change pixels only.
		EXPECT_EQ(BitmapPixel(Game()->OffscreenBitmap(), 5 * 19 + 9, 9), RGB(0, 0, 0));
		EXPECT_EQ(Game()->CellAt(5, 0), Game()->EmptyColor());
		piece->Draw();
		EXPECT_EQ(BitmapPixel(Game()->OffscreenBitmap(), 5 * 19 + 9, 9), piece->Color());
	});
}
