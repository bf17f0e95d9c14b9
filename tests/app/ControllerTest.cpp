// Playing with a game controller: its buttons as the six actions, Start for the game, the repeat
// of a held direction on the virtual clock, and the modal windows.
#include "AboutWindow.h"
#include "AppTestSupport.h"
#include "HighScoreWindow.h"

#include <DigitalFont.h>
#include <InterfaceDefs.h>
#include <Vandrix.h>

#include <vector>

namespace {

const int32 kPad = 1;

// What a piece looks like to the player: where it is, its cells, and the score.
struct PieceState {
	const Vandrix* piece = nullptr;
	BPoint position;
	std::vector<BPoint> cells;
	int32 score = 0;

	bool operator==(const PieceState& other) const
	{
		return piece == other.piece && position == other.position && cells == other.cells
			&& score == other.score;
	}
};

// What an action did to a piece: moved or turned it, or landed it (the next piece, drawn at
// random, takes its place) with the points of the landing.
struct Outcome {
	bool landed;
	BPoint move;
	std::vector<BPoint> cells;
	int32 points;

	bool operator==(const Outcome& other) const
	{
		return landed == other.landed && points == other.points
			&& (landed || (move == other.move && cells == other.cells));
	}
};

Outcome
outcome(const PieceState& before, const PieceState& after)
{
	return {after.piece != before.piece, after.position - before.position, after.cells,
		after.score - before.score};
}

}	// namespace


class ControllerTest : public AppFixture {
protected:
	void SetUp() override
	{
		AppFixture::SetUp();
		Display()->ControllerAdded(kPad);
	}

	void Press(int32 button)
	{
		Display()->PressController(kPad, button);
		ASSERT_TRUE(Idle());
	}

	void Hold(int32 button)
	{
		Display()->ControllerDown(kPad, button);
		ASSERT_TRUE(Idle());
		// The repeat's delay runs from its first sleep: the gravity thread and the repeat asleep.
		const int32 sleepers = (InGame() ? 1 : 0) + (Repeating() ? 1 : 0);
		ASSERT_TRUE(wait_until(Display(), [&] {
			return BPrivate::virtual_sleepers() == sleepers;
		}));
	}

	void Release(int32 button)
	{
		Display()->ControllerUp(kPad, button);
		ASSERT_TRUE(Idle());
	}

	void Tick()
	{
		BMessage pulse(MSG_TICK);
		Main()->PostMessage(&pulse, Game());
		ASSERT_TRUE(Idle());
	}

	// Start begins a game; two ticks bring its first piece, which is then replaced by a piece of
	// the given shape four rows down, moved `shift` columns (right when positive).
	void StartWithPiece(int32 id, int32 shift = 0)
	{
		Press(B_CONTROLLER_START);
		ASSERT_TRUE(InGame());
		Tick();
		Tick();
		PlacePiece(id, shift);
	}

	void PlacePiece(int32 id, int32 shift = 0)
	{
		WithMain([&] {
			Vandrix* piece = new Vandrix(Game(), id);
			Game()->SetCurrentPiece(piece);
			for (int i = 0; i < 4; i++)
				piece->ShiftDown();
			for (int i = 0; i < shift; i++)
				piece->Shift(3);
			for (int i = 0; i > shift; i--)
				piece->Shift(2);
		});
	}

	PieceState State()
	{
		return WithMain([&] {
			PieceState state;
			state.score = Game()->Score();
			Vandrix* piece = Game()->CurrentPiece();
			if (piece == nullptr)
				return state;
			state.piece = piece;
			state.position = piece->Position();
			state.cells.assign(piece->Cells(), piece->Cells() + 4);
			return state;
		});
	}

	float X() { return State().position.x; }

	// Lets the virtual clock run on, then waits until every sleeper is back asleep and every
	// message it posted is handled.
	void Advance(bigtime_t microseconds)
	{
		const int32 sleepers = BPrivate::virtual_sleepers();
		BPrivate::advance_virtual_clock(microseconds);
		ASSERT_TRUE(wait_until(Display(), [&] {
			return !BPrivate::virtual_sleeper_due() && BPrivate::virtual_sleepers() == sleepers;
		}));
		ASSERT_TRUE(Idle());
	}

	bool Repeating()
	{
		return WithMain([&] { return Game()->RepeatingQ(); });
	}
};


TEST_F(ControllerTest, EachButtonActsAsItsBoundKey)
{
	struct {
		int32 button;
		const char* key;
	} const cases[] = {
		{B_CONTROLLER_DPAD_LEFT, "j"},
		{B_CONTROLLER_DPAD_RIGHT, "l"},
		{B_CONTROLLER_DPAD_DOWN, "k"},
		{B_CONTROLLER_DPAD_UP, " "},
		{B_CONTROLLER_SOUTH, "o"},
		{B_CONTROLLER_EAST, "u"},
	};
	StartWithPiece(5);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.key);
		PlacePiece(5);
		PieceState before = State();
		Press(c.button);
		const Outcome byPad = outcome(before, State());
		EXPECT_FALSE(byPad == (Outcome{false, BPoint(0, 0), before.cells, 0}));

		PlacePiece(5);
		before = State();
		Display()->TypeKey(Main(), c.key);
		ASSERT_TRUE(Idle());
		EXPECT_TRUE(outcome(before, State()) == byPad);
	}
	// Turning clockwise and counter-clockwise differ for this shape.
	PlacePiece(5);
	Press(B_CONTROLLER_SOUTH);
	const PieceState clockwise = State();
	PlacePiece(5);
	Press(B_CONTROLLER_EAST);
	EXPECT_FALSE(State() == clockwise);
}


TEST_F(ControllerTest, RebindingTheKeysLeavesTheButtonsTheirActions)
{
	Prefs()->SetInt8(kPrefLeft, 'Z');
	Prefs()->SetInt8(kPrefRight, 'J');
	Post(Main(), MSG_NEW_KEYS);
	StartWithPiece(1);
	const float x = X();
	Press(B_CONTROLLER_DPAD_LEFT);
	EXPECT_EQ(X(), x - 1);
	Display()->TypeKey(Main(), "j");
	ASSERT_TRUE(Idle());
	EXPECT_EQ(X(), x);
}


TEST_F(ControllerTest, StartBeginsPausesResumesAndNeverAborts)
{
	Press(B_CONTROLLER_START);
	EXPECT_TRUE(InGame());
	WithMain([&] { EXPECT_NE(nullptr, Item("Abort Game")); });
	Tick();
	Tick();

	Press(B_CONTROLLER_START);
	EXPECT_TRUE(InGame());
	WithMain([&] {
		EXPECT_TRUE(Game()->PausedQ());
		EXPECT_NE(nullptr, Item("Resume"));
	});
	// Paused: the pad moves nothing.
	const PieceState paused = State();
	Press(B_CONTROLLER_DPAD_LEFT);
	Press(B_CONTROLLER_DPAD_UP);
	EXPECT_TRUE(State() == paused);

	Press(B_CONTROLLER_START);
	WithMain([&] {
		EXPECT_FALSE(Game()->PausedQ());
		EXPECT_NE(nullptr, Item("Pause"));
	});
	Press(B_CONTROLLER_DPAD_LEFT);
	EXPECT_EQ(X(), paused.position.x - 1);
}


TEST_F(ControllerTest, NothingHappensBeforeTheFirstPieceOrWithoutAGame)
{
	Press(B_CONTROLLER_DPAD_LEFT);
	Press(B_CONTROLLER_SOUTH);
	EXPECT_FALSE(InGame());
	Press(B_CONTROLLER_START);
	Hold(B_CONTROLLER_DPAD_LEFT);
	EXPECT_FALSE(Repeating());
	Release(B_CONTROLLER_DPAD_LEFT);
	EXPECT_EQ(nullptr, WithMain([&] { return Game()->CurrentPiece(); }));
}


TEST_F(ControllerTest, AHeldDirectionRepeatsAfterTheDefaultDelayAtThirtyASecond)
{
	StartWithPiece(1, 4);	// at the right wall: room for every repeat below
	const float x = X();
	Hold(B_CONTROLLER_DPAD_LEFT);
	EXPECT_EQ(X(), x - 1);
	Advance(499999);
	EXPECT_EQ(X(), x - 1);
	Advance(1);
	EXPECT_EQ(X(), x - 2);
	Advance(33332);
	EXPECT_EQ(X(), x - 2);
	Advance(1);
	EXPECT_EQ(X(), x - 3);
	Advance(33333);
	EXPECT_EQ(X(), x - 4);

	// Let go: it stops at once.
	Release(B_CONTROLLER_DPAD_LEFT);
	EXPECT_FALSE(Repeating());
	Advance(1000000);
	EXPECT_EQ(X(), x - 4);
}


TEST_F(ControllerTest, TheRepeatFollowsTheDesktopsSettings)
{
	Display()->SetKeyRepeat(250000, 20);
	StartWithPiece(1, -4);
	const float x = X();
	Hold(B_CONTROLLER_DPAD_RIGHT);
	Advance(249999);
	EXPECT_EQ(X(), x + 1);
	Advance(1);
	EXPECT_EQ(X(), x + 2);
	Advance(49999);
	EXPECT_EQ(X(), x + 2);
	Advance(1);
	EXPECT_EQ(X(), x + 3);
	Release(B_CONTROLLER_DPAD_RIGHT);
}


TEST_F(ControllerTest, OnlyLeftRightAndDownRepeat)
{
	const int32 buttons[] = {B_CONTROLLER_DPAD_UP, B_CONTROLLER_SOUTH, B_CONTROLLER_EAST,
		B_CONTROLLER_START};
	StartWithPiece(5);
	for (int32 button : buttons) {
		SCOPED_TRACE(button);
		Hold(button);
		EXPECT_FALSE(Repeating());
		Release(button);
		if (button == B_CONTROLLER_START)
			Press(B_CONTROLLER_START);	// resume
	}
	Hold(B_CONTROLLER_DPAD_DOWN);
	EXPECT_TRUE(Repeating());
	Release(B_CONTROLLER_DPAD_DOWN);
	EXPECT_FALSE(Repeating());
}


TEST_F(ControllerTest, ARepeatNeverOutlivesAPause)
{
	StartWithPiece(1, 4);
	const float x = X();
	Hold(B_CONTROLLER_DPAD_LEFT);
	Advance(500000);
	ASSERT_EQ(X(), x - 2);
	Post(Main(), MSG_PAUSE);
	EXPECT_FALSE(Repeating());
	Post(Main(), MSG_PAUSE);
	// Still held after the resume, but the repeat has ended: a new press starts another.
	Advance(1000000);
	EXPECT_EQ(X(), x - 2);
	Release(B_CONTROLLER_DPAD_LEFT);
}


TEST_F(ControllerTest, ARepeatNeverOutlivesTheGame)
{
	StartWithPiece(1, 4);
	Hold(B_CONTROLLER_DPAD_DOWN);
	ASSERT_TRUE(Repeating());
	Post(Main(), MSG_NEW_GAME);	// "Abort Game"
	EXPECT_FALSE(InGame());
	EXPECT_FALSE(Repeating());
	Advance(1000000);
	EXPECT_FALSE(InGame());
	Release(B_CONTROLLER_DPAD_DOWN);
}


TEST_F(ControllerTest, PullingOutThePadStopsItsRepeat)
{
	StartWithPiece(1, 4);
	const float x = X();
	Hold(B_CONTROLLER_DPAD_LEFT);
	Display()->ControllerRemoved(kPad);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(Repeating());
	Advance(1000000);
	EXPECT_EQ(X(), x - 1);

	// Plugged in again, it plays again.
	Display()->ControllerAdded(kPad);
	Press(B_CONTROLLER_DPAD_LEFT);
	EXPECT_EQ(X(), x - 2);
}


TEST_F(ControllerTest, TheAboutBoxTakesThePadAndAOrStartDismissesIt)
{
	const int32 dismissers[] = {B_CONTROLLER_SOUTH, B_CONTROLLER_START};
	StartWithPiece(1);
	Post(Main(), MSG_PAUSE);
	for (int32 dismisser : dismissers) {
		SCOPED_TRACE(dismisser);
		Post(Main(), MSG_ABOUT);
		BWindow* about = nullptr;
		ASSERT_TRUE(wait_until(Display(), [&] {
			about = dynamic_cast<AboutWindow*>(ShownWindow("About Pelmora..."));
			return about != nullptr;
		}));
		// The other buttons do nothing there, and nothing in the main window either.
		Press(B_CONTROLLER_EAST);
		Press(B_CONTROLLER_DPAD_LEFT);
		EXPECT_TRUE(Display()->IsShown(about));
		WithMain([&] { EXPECT_TRUE(Game()->PausedQ()); });

		Press(dismisser);
		ASSERT_TRUE(wait_until(Display(), [&] { return !BLooper::IsValid(about); }));
		// Start went to the about box, not to the game: still paused.
		WithMain([&] { EXPECT_TRUE(Game()->PausedQ()); });
	}
}


TEST_F(ControllerTest, TheNameWindowTypesNothingFromThePad)
{
	StartWithPiece(1);
	Press(B_CONTROLLER_DPAD_UP);	// a landing scores, so the score enters the table
	Post(Main(), MSG_NEW_GAME);
	HighScoreWindow* names = nullptr;
	ASSERT_TRUE(wait_until(Display(), [&] {
		names = dynamic_cast<HighScoreWindow*>(ShownWindow("High Scores..."));
		return names != nullptr;
	}));
	const int32 buttons[] = {B_CONTROLLER_DPAD_LEFT, B_CONTROLLER_DPAD_RIGHT,
		B_CONTROLLER_DPAD_UP, B_CONTROLLER_DPAD_DOWN, B_CONTROLLER_SOUTH, B_CONTROLLER_EAST,
		B_CONTROLLER_START};
	for (int32 button : buttons)
		Press(button);
	EXPECT_TRUE(Display()->IsShown(names));
	EXPECT_FALSE(InGame());	// Start did not begin a game behind the name window
	{
		BAutolock lock(names);
		EXPECT_STREQ("", names->NameView(0)->GetText());
	}
	Display()->TypeKey(names, "\n");
	ASSERT_TRUE(wait_until(Display(), [&] { return !BLooper::IsValid(names); }));
}


TEST_F(ControllerTest, LosingTheWindowStopsARepeat)
{
	StartWithPiece(1, 4);
	Hold(B_CONTROLLER_DPAD_LEFT);
	ASSERT_TRUE(Repeating());
	Display()->Activate(Main(), false);
	ASSERT_TRUE(Idle());
	EXPECT_FALSE(Repeating());
	Release(B_CONTROLLER_DPAD_LEFT);
}
