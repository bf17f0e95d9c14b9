#include "GameTestSupport.h"

#include "DigitalFont.h"
#include "TStringView.h"

#include <Entry.h>
#include <Font.h>
#include <Sound.h>
#include <StringView.h>
#include <View.h>

#include <iterator>
#include <set>
#include <utility>

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kShadow = {92, 92, 92, 255};

// Four equal offsets make EmptyQ, which tests a piece's four cells, answer for one single cell.
BPoint gSameCell[4] = {BPoint(0, 0), BPoint(0, 0), BPoint(0, 0), BPoint(0, 0)};

}	// namespace


using GameViewTest = GameFixture;


// #pragma mark - scoring and levels


struct ScoreCase {
	int32 startLevel;
	int32 rows;
	// 5 * level + 10 * level * rows * rows: four rows at level 15 give 75 + 2400 = 2475.
	int32 points;
};

class GameViewScoreTest : public GameFixture, public testing::WithParamInterface<ScoreCase> {};

TEST_P(GameViewScoreTest, LandingScoresByLevelAndRows)
{
	const ScoreCase c = GetParam();
	SetStart(c.startLevel);
	StartGame();
	// The helper returns the points of this one landing; as it is the game's first, the total
	// score below must be the same number.
	EXPECT_EQ(ClearRowsWithBar(c.rows), c.points);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), c.rows);
		EXPECT_EQ(Game()->Score(), c.points);
		EXPECT_TRUE(Game()->GameInProgress());
	});
}

INSTANTIATE_TEST_SUITE_P(Landings, GameViewScoreTest, testing::Values(
	ScoreCase{1, 0, 5}, ScoreCase{1, 1, 15}, ScoreCase{3, 2, 135}, ScoreCase{2, 3, 190},
	ScoreCase{1, 4, 165}, ScoreCase{15, 4, 2475}));


// The score is padded with zeros to six digits, while lines and level are shown as plain numbers.
TEST_F(GameViewTest, ScoreShowsWithSixDigitsAtLeast)
{
	SetStart(3);
	StartGame();
	ClearRowsWithBar(2);
	Locked([&] {
		EXPECT_STREQ(fWindow->Score()->GetText(), "000135");
		EXPECT_STREQ(fWindow->Lines()->ValueView()->Text(), "2");
		EXPECT_STREQ(fWindow->Level()->ValueView()->Text(), "3");
	});
}


// A landing on a score already high: the view shows every digit past six, and the score stops at
// the largest it can hold.
struct HighScoreCase {
	int32 before;
	int32 startLevel;
	int32 rows;
	int32 after;
	const char* shown;
};

void
PrintTo(const HighScoreCase& c, std::ostream* out)
{
	*out << c.before << " at level " << c.startLevel << ", " << c.rows << " rows";
}

class GameViewHighScoreTest : public GameFixture,
	public testing::WithParamInterface<HighScoreCase> {};

TEST_P(GameViewHighScoreTest, ScoreShowsAllItsDigitsAndStopsAtTheLargest)
{
	const HighScoreCase c = GetParam();
	SetStart(c.startLevel);
	StartGame();
	Locked([&] { Game()->SetScoreForTest(c.before); });
	ClearRowsWithBar(c.rows);
	Locked([&] {
		EXPECT_EQ(Game()->Score(), c.after);
		EXPECT_STREQ(fWindow->Score()->GetText(), c.shown);
	});
}

INSTANTIATE_TEST_SUITE_P(Scores, GameViewHighScoreTest, testing::Values(
	HighScoreCase{999995, 1, 0, 1000000, "1000000"},
	HighScoreCase{1234000, 2, 1, 1234030, "1234030"},
	HighScoreCase{INT32_MAX - 4, 1, 0, INT32_MAX, "2147483647"},
	HighScoreCase{INT32_MAX, 15, 4, INT32_MAX, "2147483647"}));


TEST_F(GameViewTest, LevelRisesOncePerLanding)
{
	SetStart(1);
	StartGame();
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), 8);
		EXPECT_EQ(Game()->Level(), 1);
	});
	// 8 to 12 lines: one rise, scored at the level before it.
	EXPECT_EQ(ClearRowsWithBar(4), 165);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), 12);
		EXPECT_EQ(Game()->Level(), 2);
		EXPECT_STREQ(fWindow->Level()->ValueView()->Text(), "2");
	});
	// A landing without rows now scores 5 * 2 = 10, so the new level counts from the landing after
	// the rise.
	EXPECT_EQ(ClearRowsWithBar(0), 10);
	Locked([&] { EXPECT_EQ(Game()->Level(), 2); });

	// 12, 16, then 18 and 21: at 21 lines the level becomes 3.
	ClearRowsWithBar(4);
	// 18 lines stay below the 20 that the rise to level 3 needs. The next three rows pass that
	// mark without meeting it exactly.
	ClearRowsWithBar(2);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), 18);
		EXPECT_EQ(Game()->Level(), 2);
	});
	ClearRowsWithBar(3);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), 21);
		EXPECT_EQ(Game()->Level(), 3);
	});
}


// The lines needed are counted from the start of the game, not from level 1: start level 5 gives
// way to 6 at 4 + 4 + 2 = 10 lines.
TEST_F(GameViewTest, HigherStartLevelRisesAtTenLines)
{
	SetStart(5);
	StartGame();
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	Locked([&] { EXPECT_EQ(Game()->Level(), 5); });
	ClearRowsWithBar(2);
	Locked([&] {
		EXPECT_EQ(Game()->Lines(), 10);
		EXPECT_EQ(Game()->Level(), 6);
		EXPECT_EQ(Game()->StartLevel(), 5);
	});
}


// #pragma mark - keys


struct KeyCase {
	// A signed byte, so character codes above 127 are stored as negative numbers and need the
	// casts in the table below.
	int8 binding;
	const char* pressed;
	// Whether the press takes the piece from column 5 to column 4.
	bool moves;
};

class GameViewKeyTest : public GameFixture, public testing::WithParamInterface<KeyCase> {};

// The pressed letter is raised to upper case but the binding is compared as stored. A binding of
// 'j' is therefore matched by neither "j" nor "J". Bytes outside ASCII are not raised: 0xE9 does
// not match a binding of 0xC9.
TEST_P(GameViewKeyTest, LettersCompareInUpperCase)
{
	const KeyCase c = GetParam();
	fPrefs->SetInt8(kPrefLeft, c.binding);
	// The setting alone changes nothing in the view until PrefsChanged or NewGame reads it.
	Locked([&] { Game()->PrefsChanged(); });
	StartGame();
	FallingPiece(4);
	Locked([&] {
		Game()->KeyDown(c.pressed, 1);
		EXPECT_EQ(Game()->CurrentPiece()->Position().x, c.moves ? 4 : 5);
	});
}

INSTANTIATE_TEST_SUITE_P(Bindings, GameViewKeyTest, testing::Values(
	KeyCase{'J', "j", true}, KeyCase{'J', "J", true}, KeyCase{'j', "j", false},
	KeyCase{'j', "J", false}, KeyCase{'1', "1", true}, KeyCase{'J', "k", false},
	KeyCase{(int8)0xe9, "\xe9", true}, KeyCase{(int8)0xc9, "\xe9", false}));


// A layout without Latin letters: the key's Cyrillic letter and, beside it, the same key's
// character on the first Latin layout, which the game plays.
TEST_F(GameViewTest, AKeyOfANonLatinLayoutPlaysAsTheFirstLatinLayoutsKey)
{
	struct Case {
		const char* bytes;
		char latin;
		// The column after this key. The piece is not put back between cases, so their order
		// matters: 5, then 4, 3, 4, and twice no move.
		int32 x;
	};
	const Case cases[] = {
		{"\xd0\xbe", 'j', 4},	// the J key on Russian
		{"\xd0\x9e", 'J', 3},	// with Shift
		{"\xd0\xb4", 'l', 4},	// the L key
		{"\xc3\xa9", 0, 4},		// é: no Latin key, no move
		{"\xd1\x84", 'a', 4},	// the A key, bound to nothing
	};
	StartGame();
	FallingPiece(4);	// from column 5
	for (const Case& c : cases) {
		Display()->TypeLayoutKey(fWindow, c.bytes, c.latin);
		ASSERT_TRUE(Idle());
		Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().x, c.x) << c.bytes; });
	}
}


// Keys of real layouts as the display delivers them: a binding is the first byte of what the key
// types, so on AZERTY é and è, both 0xC3, are one key, and the dead circumflex binds as '^'; on
// a layout without Latin letters the key plays as the first Latin layout's.
TEST_F(GameViewTest, AKeyOfARealLayoutPlaysByTheFirstByteOfItsCharacter)
{
	struct Case {
		const char* layouts;
		// Index into the comma-separated layouts: in "us,ru" group 1 is the Russian one.
		int32 group;
		// Names the physical key by what it types on a US keyboard, whatever the layout makes of
		// it.
		char usKeycap;
		uint32 modifiers;
		// The column after this key, counted on from the case before: 5, then 4, 3, 2, 2, 3, 3, 2,
		// 1. Reordering the cases would change these numbers.
		int32 x;
	};
	const Case cases[] = {
		{"fr", 0, '2', 0, 4},				// é
		{"fr", 0, '7', 0, 3},				// è
		{"fr", 0, '9', 0, 2},				// ç
		{"fr", 0, '2', B_SHIFT_KEY, 2},		// Shift+é is 2
		{"fr", 0, '[', 0, 3},				// the dead circumflex: "right"
		{"us,ru", 1, 'j', 0, 3},			// Cyrillic o, on the J key: J is bound to nothing
		{"ru,fr", 0, '\'', 0, 2},			// Cyrillic e, where AZERTY has ù: 0xC3
		{"de", 0, '[', 0, 1},				// ü, 0xC3 too
	};
	// Takes "left" away from J, so the Cyrillic key that plays as J must leave the piece where it
	// is.
	fPrefs->SetInt8(kPrefLeft, (int8)0xc3);
	fPrefs->SetInt8(kPrefRight, '^');
	Locked([&] { Game()->PrefsChanged(); });
	StartGame();
	FallingPiece(4);	// from column 5
	for (const Case& c : cases) {
		ASSERT_TRUE(Display()->TypeKeymapKey(fWindow, c.layouts, c.usKeycap, c.modifiers,
			c.group)) << c.layouts << " " << c.usKeycap;
		ASSERT_TRUE(Idle());
		Locked([&] {
			// The layout and key are printed on failure because a wrong move also shifts the
			// columns of the cases after it.
			EXPECT_EQ(Game()->CurrentPiece()->Position().x, c.x)
				<< c.layouts << " " << c.usKeycap;
		});
	}
}


TEST_F(GameViewTest, EveryActionFollowsItsBinding)
{
	StartGame();
	FallingPiece(1);	// the bar, flat in row 0, columns 4 to 7
	Press("L");
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().x, 6); });
	Press("J");
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().x, 5); });
	Press("K");
	// The "down" key moves the piece by one row, from row 0 to row 1, and does not land it.
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().y, 1); });
	Press("O");
	// The first cell shows how the bar is turned. Flat, it is at (-1, 0), left of the centre. O
	// takes it above the centre, U brings it back, and a second U takes it below. Rows grow
	// downwards.
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Cells()[0], BPoint(0, -1)); });
	Press("U");
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Cells()[0], BPoint(-1, 0)); });
	Press("u");
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Cells()[0], BPoint(0, 1)); });
	// An arrow key is no binding.
	Press("\x1c");
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().x, 5); });
}


// With one key bound to two actions, the view must carry out the drop and leave out the move.
TEST_F(GameViewTest, DropWinsOverLeftOnTheSameKey)
{
	fPrefs->SetInt8(kPrefDrop, 'J');
	fPrefs->SetInt8(kPrefLeft, 'J');
	Locked([&] { Game()->PrefsChanged(); });
	StartGame();
	FallingPiece(4);
	// The next piece already exists while this one falls, so the two addresses differ and a
	// changed pointer shows that the piece landed.
	Vandrix* falling = Locked([&] { return Game()->CurrentPiece(); });
	Press("j");
	Locked([&] {
		EXPECT_NE(Game()->CurrentPiece(), falling);
		EXPECT_EQ(Game()->Score(), 5);
		// The T landed in its column, not one to the left.
		EXPECT_NE(Game()->CellAt(5, 18), Game()->EmptyColor());
		// One step to the left would have filled (3, 19) and left (6, 19) empty.
		EXPECT_EQ(Game()->CellAt(3, 19), Game()->EmptyColor());
		EXPECT_NE(Game()->CellAt(6, 19), Game()->EmptyColor());
	});
}


// A key bound to several actions plays the first of them in the order drop, fast, left, right,
// ccw, cw: with the key taken from each action in turn, the next one plays.
TEST_F(GameViewTest, AKeyOfSeveralActionsPlaysTheFirstInOrder)
{
	struct Action {
		const char* pref;
		int8 ownKey;		// once the shared key is taken from it
		bool lands;
		BPoint position;	// where the flat bar from (5, 0) goes, when it does not land
		BPoint firstCell;
	};
	const Action order[] = {
		{kPrefDrop, '1', true, BPoint(), BPoint()},
		{kPrefFast, '2', false, BPoint(5, 1), BPoint(-1, 0)},
		{kPrefLeft, '3', false, BPoint(4, 0), BPoint(-1, 0)},
		{kPrefRight, '4', false, BPoint(6, 0), BPoint(-1, 0)},
		{kPrefCcw, '5', false, BPoint(5, 0), BPoint(0, 1)},
		{kPrefCw, '6', false, BPoint(5, 0), BPoint(0, -1)},
	};
	StartGame();
	for (size_t first = 0; first < std::size(order); first++) {
		SCOPED_TRACE(order[first].pref);
		for (size_t i = 0; i < std::size(order); i++)
			fPrefs->SetInt8(order[i].pref, i < first ? order[i].ownKey : 'J');
		Locked([&] { Game()->PrefsChanged(); });
		FallingPiece(1);	// the bar, flat in row 0, columns 4 to 7
		Vandrix* falling = Locked([&] { return Game()->CurrentPiece(); });
		Press("j");
		Locked([&] {
			const Action& a = order[first];
			Vandrix* piece = Game()->CurrentPiece();
			EXPECT_EQ(piece != falling, a.lands);
			if (!a.lands) {
				EXPECT_EQ(piece->Position(), a.position);
				EXPECT_EQ(piece->Cells()[0], a.firstCell);
			}
		});
	}
}


TEST_F(GameViewTest, KeysDoNothingWithoutAFallingPiece)
{
	// First state without a piece: no game has been started yet.
	Press(" ");
	Press("J");
	Locked([&] {
		Game()->NewGame();
		// Second state: NewGame alone makes no piece, the first tick does, so the keys below fall
		// in the gap between them.
		EXPECT_EQ(Game()->CurrentPiece(), nullptr);
	});
	Press(" ");
	Press("K");
	Locked([&] {
		EXPECT_EQ(Game()->CurrentPiece(), nullptr);
		EXPECT_EQ(Game()->Score(), 0);
	});
}


TEST_F(GameViewTest, HardDropLandsAtOnceAndTheNextPieceWaitsAbove)
{
	StartGame();
	FallingPiece(2);
	// Kept to show that the drop moves this same object up to be the falling piece instead of
	// making another.
	Vandrix* following = Locked([&] { return Game()->NextPiece(); });
	Press(" ");
	Locked([&] {
		EXPECT_EQ(Game()->CurrentPiece(), following);
		// The new piece is left one row above the well until the next tick, so a drop does not
		// also cost it a row.
		EXPECT_EQ(Game()->CurrentPiece()->Position(), BPoint(5, -1));
		EXPECT_NE(Game()->NextPiece(), nullptr);
		EXPECT_NE(Game()->NextPiece(), following);
		// The skew lies on the floor: (4, 19), (5, 19), (5, 18), (6, 18).
		for (auto [x, y] : {std::pair{4, 19}, {5, 19}, {5, 18}, {6, 18}})
			EXPECT_NE(Game()->CellAt(x, y), Game()->EmptyColor()) << x << ", " << y;
		EXPECT_EQ(Game()->Score(), 5);
	});
}


TEST_F(GameViewTest, HardDropAboveTheWellLosesCellsButPlayGoesOn)
{
	StartGame();
	Locked([&] {
		// Row 0 is the last free one in these two columns, so the square cannot fall any further.
		// The stack fills two cells of ten in a row, so no row is completed.
		for (int32 y = 1; y < 20; y++) {
			Game()->SetCell(4, y, kDebris);
			Game()->SetCell(5, y, kDebris);
		}
	});
	FallingPiece(0);	// the square: (4, -1), (5, -1), (4, 0), (5, 0)
	Press(" ");
	Locked([&] {
		EXPECT_TRUE(Game()->GameInProgress());
		EXPECT_EQ(Game()->Score(), 5);
		// The two cells of the square that lie in row 0 reach the grid in its own colour. The two
		// in row -1 have no cell to go to and are dropped without ending the game.
		const rgb_color square = make_color(139, 43, 109);
		EXPECT_EQ(Game()->CellAt(4, 0), square);
		EXPECT_EQ(Game()->CellAt(5, 0), square);
		EXPECT_EQ(Game()->CurrentPiece()->Position(), BPoint(5, -1));
	});
}


// #pragma mark - pause


TEST_F(GameViewTest, PauseIgnoresKeysAndTicksAndResumeRestoresThePicture)
{
	StartGame();
	FallingPiece(6);
	// The frame is compared later, so the piece must have reached the display before it is copied.
	ASSERT_TRUE(Idle());
	const std::vector<uint32> before = WellPixels();
	// The pixels above come from the view's off-screen image, these from the window as the display
	// shows it. Both have to return unchanged after the pause.
	std::vector<uint32> frameBefore;
	int32 w, h;
	ASSERT_TRUE(Display()->CopyFrame(fWindow, &frameBefore, &w, &h));

	Locked([&] { Game()->TogglePause(); });
	EXPECT_TRUE(Locked([&] { return Game()->PausedQ(); }));
	EXPECT_NE(WellPixels(), before);	// "PAUSED" over the well

	const BPoint where = Locked([&] { return Game()->CurrentPiece()->Position(); });
	for (const char* key : {"J", "L", "K", "O", "U", " ", "\x1c"})
		Press(key);
	Tick();
	Tick();
	Locked([&] {
		EXPECT_EQ(Game()->CurrentPiece()->Position(), where);
		// The keys above include the space bar, which would have landed the piece and scored.
		EXPECT_EQ(Game()->Score(), 0);
		EXPECT_EQ(Game()->CellAt(5, 19), Game()->EmptyColor());
	});

	Locked([&] { Game()->TogglePause(); });
	ASSERT_TRUE(Idle());
	EXPECT_EQ(WellPixels(), before);
	std::vector<uint32> frameAfter;
	ASSERT_TRUE(Display()->CopyFrame(fWindow, &frameAfter, &w, &h));
	EXPECT_EQ(frameAfter, frameBefore);

	// The ticks ignored during the pause are not made up for: the first tick after it moves the
	// piece by exactly one row.
	Tick();
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Position().y, where.y + 1); });
}


TEST_F(GameViewTest, ResumeBeforeTheFirstPieceClearsTheMessage)
{
	// No tick follows, so there is no piece yet. Resuming has to remove the message even with no
	// piece to draw.
	Locked([&] { Game()->NewGame(); });
	const std::vector<uint32> before = WellPixels();
	Locked([&] { Game()->TogglePause(); });
	EXPECT_NE(WellPixels(), before);
	Locked([&] { Game()->TogglePause(); });
	EXPECT_EQ(WellPixels(), before);
}


// #pragma mark - game over


TEST_F(GameViewTest, BlockedFirstStepEndsTheGame)
{
	StartGame();
	ClearRowsWithBar(0);	// 5 points, so the score takes a place in the table
	Locked([&] {
		// The piece that follows the bar is a random one, still waiting in row -1 around column 5.
		ASSERT_EQ(Game()->CurrentPiece()->Position().y, -1);
		// Columns 3 to 8 are wide enough to stop whichever shape waits there. The row keeps gaps
		// at its sides, so it does not count as complete.
		for (int32 x = 3; x <= 8; x++)
			Game()->SetCell(x, 0, kDebris);
	});
	Tick();
	ASSERT_TRUE(wait_until(Display(), [&] { return fWindow->GameOverNotices() == 1; }));
	Locked([&] {
		EXPECT_FALSE(Game()->GameInProgress());
		EXPECT_EQ(Game()->CurrentPiece(), nullptr);
		EXPECT_EQ(Game()->NextPiece(), nullptr);
		EXPECT_EQ(fWindow->Next()->Piece(), -1);
		int32 best = 0;
		// Place 0 is the top of the score table. With a fresh settings store 5 points are enough
		// to take it.
		EXPECT_EQ(fPrefs->FindInt32(kPrefScore, 0, &best), B_OK);
		EXPECT_EQ(best, 5);
		// The score, rows and level views keep their values until the next game.
		EXPECT_STREQ(fWindow->Score()->GetText(), "000005");
	});
	// "GAME OVER" in white over the well.
	int32 white = 0;
	// The band lies around the baseline of the message. A lower limit on white pixels is asked
	// for, so the test does not depend on the exact shape of the letters.
	for (int32 y = 170; y <= 195; y++) {
		for (int32 x = 0; x < 190; x++)
			white += WellPixel(x, y) == kWhite;
	}
	EXPECT_GT(white, 50);

	// More ticks and keys change nothing.
	const std::vector<uint32> after = WellPixels();
	Tick();
	Press(" ");
	// The final picture must stay as well: a late tick or key may neither draw a piece nor wipe
	// the message.
	EXPECT_EQ(WellPixels(), after);
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece(), nullptr); });
	EXPECT_EQ(fWindow->GameOverNotices(), 1);
}


TEST_F(GameViewTest, TickQueuedBeforeGameOverIsIgnored)
{
	StartGame();
	// One lock spans both steps. The window's thread cannot handle the posted tick before the lock
	// is released, so the tick is sure to arrive after GameOver has run.
	Locked([&] {
		BMessage tick(MSG_TICK);
		fWindow->PostMessage(&tick, Game());
		Game()->GameOver();
	});
	ASSERT_TRUE(Idle());
	Locked([&] {
		EXPECT_FALSE(Game()->GameInProgress());
		EXPECT_EQ(Game()->CurrentPiece(), nullptr);
		EXPECT_EQ(Game()->NextPiece(), nullptr);
	});
}


// Without a running game the call must not send the window a notice.
TEST_F(GameViewTest, GameOverOutsideAGameDoesNothing)
{
	Locked([&] { Game()->GameOver(); });
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fWindow->GameOverNotices(), 0);
}


TEST_F(GameViewTest, StatisticsCountEachPieceAsItStartsToFall)
{
	StartGame();
	Locked([&] {
		StatView* stats = fWindow->Stats();
		int32 total = 0;
		for (int i = 0; i < 7; i++)
			total += stats->CounterAt(i);
		// The first tick makes two pieces, but only the falling one is counted; the other appears
		// in the next-piece panel.
		EXPECT_EQ(total, 1);
		EXPECT_EQ(stats->CounterAt(Game()->CurrentPiece()->GetPieceID()), 1);
		EXPECT_EQ(fWindow->Next()->Piece(), Game()->NextPiece()->GetPieceID());
	});
	// SetCurrentPiece does not count the piece it is given. The total rises from 1 to 2 below
	// because the drop lets the waiting piece start to fall.
	FallingPiece(3);
	Press(" ");
	Locked([&] {
		int32 total = 0;
		for (int i = 0; i < 7; i++)
			total += fWindow->Stats()->CounterAt(i);
		EXPECT_EQ(total, 2);
		EXPECT_EQ(fWindow->Next()->Piece(), Game()->NextPiece()->GetPieceID());
		Game()->GameOver();
	});
	// The panel keeps its counts after the game; a new game resets them.
	Locked([&] {
		int32 total = 0;
		for (int i = 0; i < 7; i++)
			total += fWindow->Stats()->CounterAt(i);
		EXPECT_EQ(total, 2);
		// NewGame makes no piece, so the counters read 0 until its first tick.
		Game()->NewGame();
		EXPECT_EQ(fWindow->Stats()->CounterAt(0) + fWindow->Stats()->CounterAt(3), 0);
		EXPECT_STREQ(fWindow->Score()->GetText(), "000000");
	});
}


// #pragma mark - settings


TEST_F(GameViewTest, SettingsChangedMidGameKeepTheLevel)
{
	// The game starts with values that all differ from those set below, so each value the view
	// takes over or holds back can be seen.
	SetStart(1, 0, true);
	StartGame();
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	Locked([&] { ASSERT_EQ(Game()->Level(), 2); });

	fPrefs->SetInt32(kPrefStartLevel, 9);
	fPrefs->SetInt32(kPrefRowsOfDebris, 7);
	fPrefs->SetBool(kPrefSoundsOn, false);
	fPrefs->SetInt8(kPrefLeft, 'A');
	Locked([&] {
		// During a game the call takes over sounds and keys. Start level and debris stay as the
		// game began, and so do the level and lines reached.
		Game()->PrefsChanged();
		EXPECT_EQ(Game()->Level(), 2);
		EXPECT_EQ(Game()->StartLevel(), 1);
		EXPECT_EQ(Game()->RowsOfDebris(), 0);
		EXPECT_FALSE(Game()->SoundsOnQ());
		EXPECT_EQ(Game()->Lines(), 12);
	});
	FallingPiece(4);
	Press("a");
	Locked([&] {
		EXPECT_EQ(Game()->CurrentPiece()->Position().x, 4);
		Game()->GameOver();
		// The same call with no game running does take over the start level and the debris.
		Game()->PrefsChanged();
		EXPECT_EQ(Game()->Level(), 9);
		EXPECT_EQ(Game()->StartLevel(), 9);
		EXPECT_EQ(Game()->RowsOfDebris(), 7);
	});
}


TEST_F(GameViewTest, NewGameReadsTheSettings)
{
	// PrefsChanged is not called here: NewGame itself has to read the changed settings.
	SetStart(7, 3, false);
	fPrefs->SetInt8(kPrefCw, 'W');
	StartGame();
	Locked([&] {
		EXPECT_EQ(Game()->Level(), 7);
		EXPECT_EQ(Game()->StartLevel(), 7);
		EXPECT_EQ(Game()->RowsOfDebris(), 3);
		EXPECT_FALSE(Game()->SoundsOnQ());
		EXPECT_EQ(Game()->Score(), 0);
		EXPECT_EQ(Game()->Lines(), 0);
		EXPECT_STREQ(fWindow->Level()->ValueView()->Text(), "7");
		EXPECT_STREQ(fWindow->Lines()->ValueView()->Text(), "0");
	});
	FallingPiece(1);
	Press("w");
	// The bar has turned upright, so the new binding was read too, in either case of the letter.
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece()->Cells()[0], BPoint(0, -1)); });
}


// #pragma mark - the grid


TEST_F(GameViewTest, EmptyQBounds)
{
	struct {
		BPoint cell;
		bool occupied;	// the grid cell at that place, where there is one
		// What EmptyQ must answer. Places above the well count as empty between its side walls;
		// places beside or below it do not.
		bool empty;
	} const cases[] = {
		{BPoint(3, -1), false, true}, {BPoint(3, -5), false, true}, {BPoint(10, -1), false, false},
		{BPoint(-1, -1), false, false}, {BPoint(0, 20), false, false}, {BPoint(9, 20), false, false},
		{BPoint(0, 19), false, true}, {BPoint(9, 0), false, true}, {BPoint(9, 0), true, false},
		{BPoint(-1, 5), false, false}, {BPoint(10, 5), false, false}, {BPoint(4, 19), true, false}
	};
	Locked([&] {
		Game()->InitBoard();
		for (const auto& c : cases) {
			// SetCell is for cells inside the grid, so places outside are tested without setting
			// anything. Column 9, row 0 is tried twice, first free and then occupied.
			if (c.cell.y >= 0 && c.cell.y < 20 && c.cell.x >= 0 && c.cell.x < 10)
				Game()->SetCell((int32)c.cell.x, (int32)c.cell.y, c.occupied ? kDebris : kBlack);
			EXPECT_EQ(Game()->EmptyQ(c.cell, gSameCell), c.empty) << c.cell.x << ", " << c.cell.y;
		}
		// A black cell of any alpha is empty.
		Game()->SetCell(2, 2, make_color(0, 0, 0, 255));
		EXPECT_TRUE(Game()->EmptyQ(BPoint(2, 2), gSameCell));
		// The smallest blue value makes the cell occupied even at alpha 0: the colour decides, not
		// the alpha.
		Game()->SetCell(2, 2, make_color(0, 0, 1, 0));
		EXPECT_FALSE(Game()->EmptyQ(BPoint(2, 2), gSameCell));
		// One bad cell of four is enough.
		BPoint offsets[4] = {BPoint(0, 0), BPoint(1, 0), BPoint(2, 0), BPoint(3, 0)};
		// From column 6 the four offsets reach column 9, the last one; from column 7 they reach
		// 10, outside the well.
		EXPECT_TRUE(Game()->EmptyQ(BPoint(6, 5), offsets));
		EXPECT_FALSE(Game()->EmptyQ(BPoint(7, 5), offsets));
	});
}


TEST_F(GameViewTest, SetSkipsCellsAboveTheWell)
{
	Locked([&] {
		Game()->InitBoard();
		BPoint offsets[4] = {BPoint(-1, -1), BPoint(0, -1), BPoint(-1, 0), BPoint(0, 0)};
		const rgb_color red = make_color(200, 0, 0);
		// The offsets make a square whose upper half lies in row -1.
		Game()->Set(BPoint(5, 0), offsets, red);
		int32 changed = 0;
		for (int32 x = 0; x < 10; x++) {
			// Counts over the whole grid, so a cell above the well that was written to some other
			// place would be noticed.
			for (int32 y = 0; y < 20; y++)
				changed += Game()->CellAt(x, y) != Game()->EmptyColor();
		}
		EXPECT_EQ(changed, 2);
		EXPECT_EQ(Game()->CellAt(4, 0), red);
		EXPECT_EQ(Game()->CellAt(5, 0), red);
	});
}


namespace {

// Rows given as ten characters, '#' occupied; the top rows not listed are empty.
void
FillBottom(GameView* game, const std::vector<const char*>& rows)
{
	game->InitBoard();
	// The rows are listed from the top down and end on the floor: four of them start at y = 16.
	// Each string must have at least ten characters.
	int32 y = 20 - (int32)rows.size();
	for (const char* row : rows) {
		for (int32 x = 0; x < 10; x++)
			game->SetCell(x, y, row[x] == '#' ? kDebris : kBlack);
		y++;
	}
}

// Reads the lowest rows back from the top down in the form FillBottom takes, so a picture before
// and one after can be compared directly. Colours are lost: a cell is either '#' or '.'.
std::vector<std::string>
Bottom(GameView* game, int32 count)
{
	std::vector<std::string> rows;
	for (int32 y = 20 - count; y < 20; y++) {
		std::string row;
		for (int32 x = 0; x < 10; x++)
			row += game->CellAt(x, y) != game->EmptyColor() ? '#' : '.';
		rows.push_back(row);
	}
	return rows;
}

}	// namespace


TEST_F(GameViewTest, RemoveCompletedRows)
{
	struct {
		std::vector<const char*> before;
		// The number of rows that RemoveCompletedRows must report.
		int removed;
		std::vector<std::string> after;
	} const cases[] = {
		// Two full rows around a partial one: it moves down one, the rows above it two.
		{{"....#.....", "##########", "#.#.......", "##########"}, 2,
			{"..........", "..........", "....#.....", "#.#......."}},
		// Four at once.
		{{"...#......", "##########", "##########", "##########", "##########"}, 4,
			{"..........", "..........", "..........", "..........", "...#......"}},
		// An empty bottom row ends the scan at once: nothing changes.
		{{"##########", ".........."}, 0, {"##########", ".........."}},
		// No full row.
		{{".#########", "#########."}, 0, {".#########", "#########."}},
		{{"##########"}, 1, {".........."}},
	};
	for (const auto& c : cases) {
		Locked([&] {
			// Refills the grid, so the cases do not depend on each other. In the first one the
			// full rows are 17 and 19: row 18 ends at 19 and row 16 at 18.
			FillBottom(Game(), c.before);
			EXPECT_EQ(Game()->RemoveCompletedRows(), c.removed);
			EXPECT_EQ(Bottom(Game(), (int32)c.after.size()), c.after);
			// Everything above the listed rows is empty.
			for (int32 y = 0; y < 20 - (int32)c.after.size(); y++) {
				for (int32 x = 0; x < 10; x++)
					ASSERT_EQ(Game()->CellAt(x, y), Game()->EmptyColor()) << x << ", " << y;
			}
		});
	}
}


TEST_F(GameViewTest, ShiftDownKeepsColours)
{
	Locked([&] {
		Game()->InitBoard();
		// Two colours tell a moved cell from a cell of a removed row left behind.
		const rgb_color a = make_color(1, 2, 3), b = make_color(4, 5, 6);
		for (int32 x = 0; x < 10; x++) {
			Game()->SetCell(x, 19, a);
			Game()->SetCell(x, 17, a);
		}
		Game()->SetCell(3, 18, b);
		Game()->SetCell(7, 16, b);
		// The removed rows are listed from the lowest up. The cell in row 18 has one of them below
		// it and moves to 19; the cell in row 16 has two and moves to 18.
		int rows[2] = {19, 17};
		Game()->ShiftDown(rows, 2);
		EXPECT_EQ(Game()->CellAt(3, 19), b);
		EXPECT_EQ(Game()->CellAt(7, 18), b);
		EXPECT_EQ(Game()->CellAt(0, 19), Game()->EmptyColor());
		EXPECT_EQ(Game()->CellAt(0, 17), Game()->EmptyColor());
	});
}


TEST_F(GameViewTest, DebrisRowsHoldOneToNineCells)
{
	// Values outside 0 to 20 must be held at the nearer end, up to the limits of the type. The
	// last one is written as a difference because 2147483648 does not fit an int.
	for (int32 debris : {0, 1, 5, 14, 20, 25, -3, 2147483647, -2147483647 - 1}) {
		fPrefs->SetInt32(kPrefRowsOfDebris, debris);
		// No game is running, so the view takes over the new number of rows at once.
		Locked([&] { Game()->PrefsChanged(); });
		const int32 expected = std::clamp(debris, (int32)0, (int32)20);
		// The debris is random, so many seeds are tried; a single one could miss a row that comes
		// out empty or full.
		for (uint32 seed = 1; seed <= 60; seed++) {
			srand(seed);
			Locked([&] {
				Game()->InitBoard();
				for (int32 y = 0; y < 20; y++) {
					int32 cells = 0;
					for (int32 x = 0; x < 10; x++) {
						const rgb_color c = Game()->CellAt(x, y);
						if (c != Game()->EmptyColor()) {
							EXPECT_EQ(c, kDebris);
							cells++;
						}
					}
					// With 5 rows of debris these are rows 15 to 19. Such a row must have a gap,
					// or it would be complete from the start.
					if (y >= 20 - expected) {
						ASSERT_GE(cells, 1) << "debris " << debris << " row " << y;
						ASSERT_LE(cells, 9) << "debris " << debris << " row " << y;
					} else
						ASSERT_EQ(cells, 0) << "debris " << debris << " row " << y;
				}
			});
		}
	}
}


// #pragma mark - gravity


TEST(GameViewGravityTest, IntervalShrinksWithTheLevel)
{
	struct {
		int32 level;
		// In microseconds: one second, less a tenth for each level. Level 2 gives 1000000 * 0.9 *
		// 0.9 = 810000. Level 34 would come to about 27800 and is held at 30000. Levels below 0
		// count as 0.
		bigtime_t interval;
	} const cases[] = {{0, 1000000}, {1, 900000}, {2, 810000}, {15, 205891}, {33, 30903},
		{34, 30000}, {40, 30000}, {1000, 30000}, {-4, 1000000}};
	for (const auto& c : cases)
		EXPECT_EQ(GameView::GravityInterval(c.level), c.interval) << c.level;
}


// The gravity thread has woken for every wake-up that came due, posted its tick and sleeps again.
// No wake-up due first, then asleep: the other order can see it asleep just before it wakes, and
// then not due.
bool
GravityAsleep()
{
	return wait_until(nullptr, [] {
		return !BPrivate::virtual_sleeper_due() && BPrivate::virtual_sleepers() == 1;
	});
}


class GameViewTimerTest : public GameFixture, public testing::WithParamInterface<int32> {};

TEST_P(GameViewTimerTest, FirstTickComesOneIntervalAfterTheStart)
{
	const int32 level = GetParam();
	SetStart(level);
	Locked([&] { Game()->NewGame(); });
	ASSERT_TRUE(wait_until(nullptr, [] { return BPrivate::virtual_sleepers() == 1; }));
	const bigtime_t interval = GameView::GravityInterval(level);

	// A tick due now would have been posted before the thread sleeps again.
	BPrivate::advance_virtual_clock(interval - 1);
	ASSERT_TRUE(GravityAsleep());
	ASSERT_TRUE(Idle());
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece(), nullptr); });

	BPrivate::advance_virtual_clock(1);
	ASSERT_TRUE(wait_until(Display(), [&] {
		return Locked([&] { return Game()->CurrentPiece() != nullptr; });
	}));
	// The second tick brings the first piece into the well.
	ASSERT_TRUE(GravityAsleep());
	BPrivate::advance_virtual_clock(interval);
	ASSERT_TRUE(wait_until(Display(), [&] {
		return Locked([&] { return Game()->CurrentPiece()->Position().y == 0; });
	}));
}

// Level 40 is among those held at the shortest interval of 30000.
INSTANTIATE_TEST_SUITE_P(Levels, GameViewTimerTest, testing::Values(1, 15, 40));


TEST_F(GameViewTest, NoTickIsPostedWhileAPieceRests)
{
	SetStart(1);
	StartGame();
	ASSERT_TRUE(GravityAsleep());
	const bigtime_t interval = GameView::GravityInterval(1);
	// An upright bar in column 0, one row above the floor and a row it completes.
	Locked([&] {
		for (int32 x = 1; x < 10; x++)
			Game()->SetCell(x, 19, kDebris);
		Vandrix* bar = new Vandrix(Game(), 1);
		Game()->SetCurrentPiece(bar);
		bar->ShiftDown();
		bar->Rotate(0);
		for (int i = 0; i < 5; i++)
			bar->Shift(2);
		// The upright bar covers the row above its position and the two below, so at 17 it lies in
		// rows 16 to 19 and the next tick must land it.
		while (bar->Position().y < 17)
			bar->ShiftDown();
	});

	// The landing waits in the row fade for the well's image, which the test holds: the piece
	// rests for as long as the test wants, while the gravity thread wakes three times.
	BBitmap* image = Game()->OffscreenBitmap();
	// Holding the image stops the window's thread inside the landing, so Locked must not be used
	// until Unlock: it would wait for the window, which waits for the image.
	ASSERT_TRUE(image->Lock());
	BMessage tick(MSG_TICK);
	fWindow->PostMessage(&tick, Game());
	// Asked without the window's lock for that reason.
	EXPECT_TRUE(wait_until(nullptr, [&] { return Game()->RestingQ(); }));
	for (int i = 0; i < 3; i++) {
		BPrivate::advance_virtual_clock(interval);
		// Waits after each step, so that the thread really wakes three times and does not find
		// several intervals gone at one waking.
		EXPECT_TRUE(GravityAsleep());
	}
	image->Unlock();
	ASSERT_TRUE(Idle());

	// No tick was queued behind the landing: the new piece still waits above the well.
	const float waiting = Locked([&] {
		EXPECT_FALSE(Game()->RestingQ());
		EXPECT_EQ(Game()->CellAt(1, 19), Game()->EmptyColor());	// the row went
		return Game()->CurrentPiece()->Position().y;
	});
	// A tick queued during the landing would have been handled by now and have moved the piece to
	// row 0.
	EXPECT_EQ(waiting, -1);
	// Gravity goes on as before once the piece is no longer resting.
	BPrivate::advance_virtual_clock(interval);
	EXPECT_TRUE(wait_until(Display(), [&] {
		return Locked([&] { return Game()->CurrentPiece()->Position().y == waiting + 1; });
	}));
}


TEST_F(GameViewTest, ALevelChangeTakesEffectFromTheNextSleep)
{
	SetStart(1);
	// Taken before the game starts, so that the time used up by the fades can be subtracted from
	// the first sleep.
	const bigtime_t start = system_time();
	StartGame();
	ASSERT_TRUE(GravityAsleep());
	// Ten rows, cleared on this thread, raise the level to 2 during the first sleep; their fades
	// move the virtual clock on.
	for (int32 rows : {4, 4, 2})
		ClearRowsWithBar(rows);
	// 4 + 4 + 2 lines reach the 10 that the first rise needs.
	ASSERT_EQ(Locked([&] { return Game()->Level(); }), 2);
	const bigtime_t slept = system_time() - start;
	const bigtime_t first = GameView::GravityInterval(1);
	const bigtime_t second = GameView::GravityInterval(2);
	// The fades must not use up the whole first sleep, or a tick would fall due before the test
	// looks. If each takes 240000, as the fade test measures, three make 720000 of 900000.
	ASSERT_LT(slept, first);
	ASSERT_LT(second, first);
	auto row = [&] { return Locked([&] { return Game()->CurrentPiece()->Position().y; }); };
	const float waiting = row();

	// The sleep in progress keeps the interval of level 1...
	BPrivate::advance_virtual_clock(first - slept - 1);
	ASSERT_TRUE(GravityAsleep());
	ASSERT_TRUE(Idle());
	EXPECT_EQ(row(), waiting);
	BPrivate::advance_virtual_clock(1);
	EXPECT_TRUE(wait_until(Display(), [&] { return row() == waiting + 1; }));

	// ...and the next one has level 2's.
	ASSERT_TRUE(GravityAsleep());
	// Level 2 sleeps 810000, so after 809999 the piece must still be in its row.
	BPrivate::advance_virtual_clock(second - 1);
	ASSERT_TRUE(GravityAsleep());
	ASSERT_TRUE(Idle());
	EXPECT_EQ(row(), waiting + 1);
	BPrivate::advance_virtual_clock(1);
	EXPECT_TRUE(wait_until(Display(), [&] { return row() == waiting + 2; }));
}


TEST_F(GameViewTest, NothingIsPostedAfterGameOver)
{
	StartGame();
	ASSERT_TRUE(wait_until(nullptr, [] { return BPrivate::virtual_sleepers() == 1; }));
	Locked([&] { Game()->GameOver(); });
	// Read without waiting: when GameOver returns, the gravity thread must already have left its
	// sleep.
	EXPECT_EQ(BPrivate::virtual_sleepers(), 0);
	// Twenty seconds are more than twenty intervals at level 1, time enough for a thread left
	// behind to show itself.
	for (int i = 0; i < 20; i++)
		BPrivate::advance_virtual_clock(1000000);
	ASSERT_TRUE(Idle());
	Locked([&] { EXPECT_EQ(Game()->CurrentPiece(), nullptr); });
	EXPECT_EQ(fWindow->GameOverNotices(), 1);
}


TEST_F(GameViewTest, ANewGameStartsANewThread)
{
	for (int round = 0; round < 3; round++) {
		Locked([&] { Game()->NewGame(); });
		// Exactly one sleeper in each round: a thread left over from the game before would make it
		// two.
		ASSERT_TRUE(wait_until(nullptr, [] { return BPrivate::virtual_sleepers() == 1; }));
		Locked([&] { Game()->GameOver(); });
		EXPECT_EQ(BPrivate::virtual_sleepers(), 0);
	}
}


// #pragma mark - drawing


TEST_F(GameViewTest, EmptyWellIsBlack)
{
	Locked([&] { Game()->InitBoard(); });
	for (uint32 pixel : WellPixels())
		ASSERT_EQ(pixel & 0x00ffffff, 0u);
}


TEST_F(GameViewTest, BevelledCellPixels)
{
	Locked([&] {
		Game()->InitBoard();
		Game()->SetCell(2, 3, make_color(200, 0, 0));
		Game()->Update(false);
	});
	// A cell is 19 pixels wide and high. Column 2 starts at 2 * 19 = 38 and ends at 56, row 3
	// starts at 57 and ends at 75.
	const int32 x0 = 38, y0 = 57, x1 = 56, y1 = 75;
	struct {
		int32 x, y;
		// The top and left edges are 32 lighter than the face, the bottom and right edges 32
		// darker, and values stay within 0 to 255. Where a light and a dark edge meet, the
		// darkening counts first: red goes 200, 168, 200, but green goes 0, 0, 32.
		rgb_color color;
	} const cases[] = {
		{x0 + 9, y0 + 9, RGB(200, 0, 0)}, {x0 + 1, y0 + 1, RGB(200, 0, 0)},
		{x1 - 1, y1 - 1, RGB(200, 0, 0)},
		{x0 + 9, y0, RGB(232, 32, 32)}, {x0, y0 + 9, RGB(232, 32, 32)},
		{x0 + 9, y1, RGB(168, 0, 0)}, {x1, y0 + 9, RGB(168, 0, 0)},
		{x0, y0, RGB(255, 64, 64)}, {x1, y1, RGB(136, 0, 0)},
		{x1, y0, RGB(200, 32, 32)}, {x0, y1, RGB(200, 32, 32)},
		{x0 - 1, y0, RGB(0, 0, 0)}, {x1 + 1, y1, RGB(0, 0, 0)}, {x0, y1 + 1, RGB(0, 0, 0)},
		{x0, y0 - 1, RGB(0, 0, 0)}
	};
	for (const auto& c : cases)
		EXPECT_EQ(WellPixel(c.x, c.y), c.color) << c.x << ", " << c.y;
}


TEST_F(GameViewTest, PieceAboveTheWellDrawsNothing)
{
	Locked([&] { Game()->InitBoard(); });
	const std::vector<uint32> before = WellPixels();
	Locked([&] {
		// A new piece starts in row -1, and the flat bar lies there whole. It is a local object,
		// not handed to the view as its current piece.
		Vandrix piece(Game(), 1);
		piece.Draw();
		piece.Erase();
		piece.Draw();
	});
	EXPECT_EQ(WellPixels(), before);
}


TEST_F(GameViewTest, PausedIsCentredOnBaseline189WithAShadow)
{
	Locked([&] {
		Game()->InitBoard();
		// With false as the second argument the message goes over the picture of the grid.
		Game()->ShowMessage("PAUSED", false);
	});

	// The same text drawn in white alone, where the rule puts it.
	BBitmap reference(BRect(0, 0, 189, 379), B_CMAP8, true);
	BView* view = new BView(reference.Bounds(), "", B_FOLLOW_NONE, B_WILL_DRAW);
	reference.AddChild(view);
	ASSERT_TRUE(reference.Lock());
	view->SetHighColor(kBlack);
	view->FillRect(reference.Bounds());
	BFont font(be_bold_font);
	font.SetSize(24);
	// Without smoothing a pixel is either text or background, so the two pictures can be compared
	// exactly.
	font.SetFlags(B_DISABLE_ANTIALIASING);
	view->SetFont(&font, B_FONT_ALL);
	// Both the width and the half are cut to whole pixels: a width of 100.6 gives (189 - 100) / 2
	// = 44.
	const int32 x = (189 - (int32)view->StringWidth("PAUSED")) / 2;
	view->SetHighColor(kWhite);
	view->DrawString("PAUSED", BPoint(x, 189));
	// Drawing may still be waiting in the view's queue; Sync makes sure it is in the bitmap before
	// the pixels are read.
	view->Sync();
	reference.Unlock();

	std::set<std::pair<int32, int32>> text;
	int32 lowest = 0;
	for (int32 py = 0; py < 380; py++) {
		for (int32 px = 0; px < 190; px++) {
			if (BitmapPixel(&reference, px, py) == kWhite) {
				text.insert({px, py});
				lowest = std::max(lowest, py);
			}
		}
	}
	ASSERT_GT(text.size(), 50u);
	// Capitals stand on the baseline, so the lowest white pixel must be close to 189. This checks
	// the reference itself before the well is measured against it.
	EXPECT_GE(lowest, 186);
	EXPECT_LE(lowest, 190);

	for (int32 py = 0; py < 380; py++) {
		for (int32 px = 0; px < 190; px++) {
			const rgb_color pixel = WellPixel(px, py);
			const bool inText = text.count({px, py}) > 0;
			// The shadow lies one pixel to the right of the text and two below, so its source is
			// found by going back that far. The text is tested first because it covers the shadow.
			const bool inShadow = text.count({px - 1, py - 2}) > 0;
			if (inText)
				ASSERT_EQ(pixel, kWhite) << px << ", " << py;
			else if (inShadow)
				ASSERT_EQ(pixel, kShadow) << px << ", " << py;
			else
				ASSERT_EQ(pixel, kBlack) << px << ", " << py;
		}
	}
}


TEST_F(GameViewTest, MessageWithClearBlanksTheWell)
{
	Locked([&] {
		Game()->InitBoard();
		Game()->SetCell(0, 19, kDebris);
		// Blanks the picture but not the grid: the next message, without clearing, brings the grey
		// cell back. Pixel (5, 370) is inside column 0, row 19, which starts at y = 361.
		Game()->ShowMessage("", true);
	});
	EXPECT_EQ(WellPixel(5, 370), RGB(0, 0, 0));
	Locked([&] { Game()->ShowMessage("", false); });
	EXPECT_EQ(WellPixel(5, 370), RGB(128, 128, 128));
}


TEST_F(GameViewTest, FadeSleepsThreeTimesAndPresentsFourTimes)
{
	Locked([&] {
		Game()->InitBoard();
		for (int32 x = 0; x < 10; x++) {
			Game()->SetCell(x, 19, make_color(255, 255, 255));
			Game()->SetCell(x, 17, make_color(160, 160, 160));
		}
		Game()->SetCell(4, 18, make_color(200, 100, 0));
		Game()->Update(true);
	});
	// Lets the drawing so far reach the display, so that it is not counted as part of the fade.
	ASSERT_TRUE(Idle());
	Locked([&] {
		const bigtime_t start = system_time();
		const int32 published = Display()->PublishCount(fWindow);
		int rows[2] = {19, 17};
		Game()->FlashRows(rows, 2);
		// Three sleeps of 80000 microseconds, measured on the virtual clock and therefore exact.
		EXPECT_EQ(system_time() - start, 240000);
		EXPECT_EQ(Display()->PublishCount(fWindow) - published, 4);
		// The grid is unchanged; only the picture faded, to about a sixteenth.
		EXPECT_EQ(Game()->CellAt(0, 19), make_color(255, 255, 255));
		EXPECT_EQ(Game()->CellAt(4, 18), make_color(200, 100, 0));
		const rgb_color faded = BitmapPixel(Game()->OffscreenBitmap(), 95, 19 * 19 + 9);
		// A sixteenth of 255 is about 16; the range leaves room for rounding at each step. The
		// pixel is in the middle of a cell, away from its bevel.
		EXPECT_LE(faded.red, 17);
		EXPECT_GE(faded.red, 14);
		// The row between was not touched.
		EXPECT_EQ(BitmapPixel(Game()->OffscreenBitmap(), 4 * 19 + 9, 18 * 19 + 9),
			make_color(200, 100, 0));
	});
}


// #pragma mark - without the display views


class GameViewBareTest : public GameFixture {
protected:
	// SetUp passes these flags to the window it makes, so the five display views are missing from
	// the start.
	uint32 LeaveOut() override
	{
		return PlayWindow::kNoScore | PlayWindow::kNoLines | PlayWindow::kNoLevel
			| PlayWindow::kNoStats | PlayWindow::kNoNext;
	}
};

TEST_F(GameViewBareTest, PlaysWithoutAnyDisplayView)
{
	StartGame();
	ClearRowsWithBar(4);
	ClearRowsWithBar(0);
	Locked([&] {
		// 165 points for four rows at level 1 and 5 for the landing without rows.
		EXPECT_EQ(Game()->Score(), 170);
		for (int32 x = 3; x <= 8; x++)
			Game()->SetCell(x, 0, kDebris);
	});
	Tick();
	ASSERT_TRUE(wait_until(Display(), [&] { return fWindow->GameOverNotices() == 1; }));
	Locked([&] { EXPECT_FALSE(Game()->GameInProgress()); });
}


// #pragma mark - life cycle


TEST_F(GameViewTest, ClosingTheWindowMidGameStopsGravity)
{
	StartGame();
	ASSERT_TRUE(wait_until(nullptr, [] { return BPrivate::virtual_sleepers() == 1; }));
	// Quit has to be called with the window locked. It also deletes the window, so the pointer is
	// cleared to keep TearDown from using it.
	fWindow->Lock();
	fWindow->Quit();
	fWindow = nullptr;
	// The thread ends on its own time after the window has gone, so this is waited for.
	ASSERT_TRUE(wait_until(nullptr, [] { return BPrivate::virtual_sleepers() == 0; }));
	// Several intervals pass, in which a thread still running would post to a view that no longer
	// exists.
	BPrivate::advance_virtual_clock(5000000);
	ASSERT_TRUE(Idle());
}


TEST_F(GameViewTest, SoundPlayerIsMadeEvenWithoutTheDropCue)
{
	EXPECT_NE(Locked([&] { return Game()->SoundPlayer(); }), nullptr);

	entry_ref missing;
	get_ref_for_path("/tmp/drop-of-no-pelmora.aiff", &missing);
	// A cue that cannot be opened gives a fixed format: 44100 Hz, two channels, 16 bits, in the
	// machine's byte order. An entry_ref that was not set gives the same rate.
	const media_raw_audio_format fixed = GameView::PlayerFormat(&missing);
	EXPECT_FLOAT_EQ(fixed.frame_rate, 44100);
	EXPECT_EQ(fixed.channel_count, 2u);
	EXPECT_EQ(fixed.format, (uint32)media_raw_audio_format::B_AUDIO_SHORT);
	EXPECT_EQ(fixed.byte_order, (uint32)B_MEDIA_HOST_ENDIAN);
	entry_ref empty;
	EXPECT_FLOAT_EQ(GameView::PlayerFormat(&empty).frame_rate, 44100);

	// A cue that opens gives its own format.
	entry_ref drop;
	ASSERT_EQ(get_ref_for_path(PELMORA_SOURCE_DIR "/sounds/drop.aiff", &drop), B_OK);
	BSound* sound = new BSound(&drop);
	ASSERT_EQ(sound->InitCheck(), B_OK);
	const media_raw_audio_format own = GameView::PlayerFormat(&drop);
	EXPECT_FLOAT_EQ(own.frame_rate, sound->Format().frame_rate);
	EXPECT_EQ(own.channel_count, sound->Format().channel_count);
	EXPECT_EQ(own.format, sound->Format().format);
	// BSound counts its references, so the one held since new is released instead of deleting the
	// object.
	sound->ReleaseRef();
}
