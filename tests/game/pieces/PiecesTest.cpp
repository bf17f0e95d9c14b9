// The seven shapes and their colours, written out: the other tests compare pieces with these
// tables, so only here does a changed offset or colour show.
#include "Pieces.h"

#include <gtest/gtest.h>

namespace {

// Offsets are x, y pairs with negative y above the piece's origin, so the T's stem is (0, -1).
// Colours are listed red, green, blue.
struct PieceCase {
	const char* shape;
	int32 offsets[4][2];
	int32 color[3];
};

// The row number is the piece id, and the offsets are compared one by one, so neither rows nor the
// cells within a row may be reordered alone.
const PieceCase kPieces[] = {
	{"2 by 2 square", {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}, {139, 43, 109}},
	{"straight bar of four", {{-1, 0}, {0, 0}, {1, 0}, {2, 0}}, {179, 91, 204}},
	{"skew rising to the right", {{-1, 0}, {0, 0}, {0, -1}, {1, -1}}, {57, 133, 107}},
	{"skew falling to the right", {{-1, -1}, {0, -1}, {0, 0}, {1, 0}}, {192, 93, 70}},
	{"T, stem up", {{-1, 0}, {0, 0}, {1, 0}, {0, -1}}, {166, 192, 72}},
	{"three, a cell up at the left end", {{0, 0}, {1, 0}, {-1, 0}, {-1, -1}}, {151, 62, 162}},
	{"three, a cell up at the right end", {{-1, 0}, {0, 0}, {1, 0}, {1, -1}}, {61, 89, 133}},
};

}	// namespace


TEST(PiecesTest, ShapesAndColoursByPieceId)
{
	// Stops the test when the count changes, because the loop below would otherwise index kPieces
	// by a wrong bound.
	ASSERT_EQ(kPieceCount, 7);
	for (int32 id = 0; id < kPieceCount; id++) {
		const PieceCase& piece = kPieces[id];
		SCOPED_TRACE(piece.shape);
		for (int32 i = 0; i < 4; i++) {
			EXPECT_EQ(kPieceDef[id][i][0], piece.offsets[i][0]) << "offset " << i << " x";
			EXPECT_EQ(kPieceDef[id][i][1], piece.offsets[i][1]) << "offset " << i << " y";
		}
		for (int32 c = 0; c < 3; c++)
			EXPECT_EQ(kColors[id][c], piece.color[c]) << "component " << c;
	}
}


TEST(PiecesTest, BackgroundGrey)
{
	EXPECT_EQ(BGCOLOR.red, 216);
	EXPECT_EQ(BGCOLOR.green, 216);
	EXPECT_EQ(BGCOLOR.blue, 216);
	// The alpha is 0 here, so code comparing whole colours must not expect 255.
	EXPECT_EQ(BGCOLOR.alpha, 0);
}
