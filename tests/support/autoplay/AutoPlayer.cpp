/*
 * Plays by simulation: the view's colours are read into a grid of booleans, Choose() tries each
 * turn and column on copies of it, and PlayPiece() sends the matching keys to the real view.
 * PlayGame() repeats this under the window lock until the game ends, a piece fails to land or the
 * limit is reached. The grid helpers at the top work on plain data and never touch the view.
 */
#include "AutoPlayer.h"

#include "GameMessages.h"
#include "GameView.h"
#include "TPreferences.h"
#include "Vandrix.h"

#include <Message.h>
#include <OS.h>
#include <VirtualClock.h>
#include <Window.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace autoplay {

namespace {

struct Cells {
	BPoint at[4];
};

Cells
RotatedClockwise(const Cells& cells, int32 turns)
{
	Cells result = cells;
	for (int32 t = 0; t < turns; t++) {
		// With y growing downwards, (1, 0) goes to (0, 1) and then to (-1, 0), which is clockwise.
		// Adding 0.0f turns a negative zero into a plain one.
		for (BPoint& p : result.at)
			p.Set(-p.y + 0.0f, p.x + 0.0f);
	}
	return result;
}

// Cells above row 0 count as free as long as their column is inside the well, because a piece may
// still stick out at the top.
bool
Free(const Grid& grid, int32 x, int32 y, const Cells& cells)
{
	for (const BPoint& p : cells.at) {
		const int32 cx = x + (int32)p.x;
		const int32 cy = y + (int32)p.y;
		if (cx < 0 || cx >= kColumns || cy >= kRows)
			return false;
		if (cy >= 0 && grid[cx][cy])
			return false;
	}
	return true;
}

// Lower is better: holes first, then the height of the stack, then its roughness.
int64
Rate(const Grid& grid, bool lost)
{
	// A previous of -1 marks the first column, which has no left neighbour to compare with.
	int64 holes = 0, heightSum = 0, highest = 0, roughness = 0, previous = -1;
	for (int32 x = 0; x < kColumns; x++) {
		int32 height = 0;
		bool covered = false;
		for (int32 y = 0; y < kRows; y++) {
			if (grid[x][y]) {
				if (!covered)
					height = kRows - y;
				covered = true;
			} else if (covered)
				holes++;
		}
		heightSum += height;
		highest = std::max<int64>(highest, height);
		if (previous >= 0)
			roughness += std::abs(height - previous);
		previous = height;
	}
	// One hole outweighs everything after it: the highest column gives at most 2000, the height
	// sum 800 and the roughness 180, together less than 10000. The penalty for lost cells in turn
	// exceeds any possible number of holes.
	return (lost ? 1000000000 : 0) + holes * 10000 + highest * 100 + heightSum * 4 + roughness;
}

void
ClearFullRows(Grid* grid)
{
	for (int32 y = kRows - 1; y >= 0;) {
		bool full = true;
		for (int32 x = 0; x < kColumns; x++)
			full = full && (*grid)[x][y];
		if (!full) {
			y--;
			continue;
		}
		// y stays put after the shift, since the row that was above is now at y and may be full as
		// well.
		for (int32 r = y; r >= 1; r--) {
			for (int32 x = 0; x < kColumns; x++)
				(*grid)[x][r] = (*grid)[x][r - 1];
		}
		for (int32 x = 0; x < kColumns; x++)
			(*grid)[x][0] = false;
	}
}

}	// namespace


AutoPlayer::AutoPlayer(BWindow* window, GameView* game, TPreferences* prefs)
	:
	fWindow(window),
	fGame(game),
	fLeft('J'),
	fRight('L'),
	fDrop(' '),
	fFast('K'),
	fCcw('U'),
	fCw('O')
{
	if (prefs != nullptr) {
		fLeft = (char)prefs->GetInt8(kPrefLeft);
		fRight = (char)prefs->GetInt8(kPrefRight);
		fDrop = (char)prefs->GetInt8(kPrefDrop);
		fFast = (char)prefs->GetInt8(kPrefFast);
		fCcw = (char)prefs->GetInt8(kPrefCcw);
		fCw = (char)prefs->GetInt8(kPrefCw);
	}
}


void
AutoPlayer::Tick()
{
	BMessage tick(MSG_TICK);
	fGame->MessageReceived(&tick);
}


void
AutoPlayer::Key(char byte)
{
	const char bytes[2] = {byte, '\0'};
	fGame->KeyDown(bytes, 1);
}


Grid
AutoPlayer::ReadGrid() const
{
	Grid grid;
	const rgb_color empty = fGame->EmptyColor();
	for (int32 x = 0; x < kColumns; x++) {
		for (int32 y = 0; y < kRows; y++)
			grid[x][y] = fGame->CellAt(x, y) != empty;
	}
	return grid;
}


bool
AutoPlayer::NoFullRow(const Grid& grid)
{
	for (int32 y = 0; y < kRows; y++) {
		bool full = true;
		for (int32 x = 0; x < kColumns; x++)
			full = full && grid[x][y];
		if (full)
			return false;
	}
	return true;
}


// Scans from the top and fails at the first empty row below an occupied one; an empty grid passes.
bool
AutoPlayer::BandReachesFloor(const Grid& grid)
{
	bool seenOccupied = false;
	for (int32 y = 0; y < kRows; y++) {
		bool any = false;
		for (int32 x = 0; x < kColumns; x++)
			any = any || grid[x][y];
		if (seenOccupied && !any)
			return false;
		seenOccupied = seenOccupied || any;
	}
	return true;
}


GameRecord
AutoPlayer::PlayGame(uint32 seed, const PlayOptions& options)
{
	GameRecord record;
	record.seed = seed;

	const bool wasVirtual = BPrivate::virtual_clock_enabled();
	BPrivate::set_virtual_clock(true);
	srand(seed);

	// If the lock fails or a game is already running, nothing is played and the record holds just
	// the seed.
	if (fWindow->Lock()) {
		if (!fGame->GameInProgress()) {
			fGame->NewGame();
			// Counts finished landings: with thoughtfulPieces at 150, landings 0 to 149 are placed
			// by Choose() and later pieces drop where they are.
			int32 landings = 0;
			while (fGame->GameInProgress() && landings < options.pieceLimit) {
				if (!PlayPiece(&record, landings < options.thoughtfulPieces, options.keepLandings))
					break;
				landings++;
			}
			// Has to be read before GameOver() below, or a game cut off by the limit would look as
			// if it had ended by itself.
			record.ended = !fGame->GameInProgress();
			if (fGame->GameInProgress())
				fGame->GameOver();
			record.score = fGame->Score();
			record.lines = fGame->Lines();
			record.level = fGame->Level();
		}
		fWindow->Unlock();
	}
	BPrivate::set_virtual_clock(wasVirtual);
	return record;
}


bool
AutoPlayer::PlayPiece(GameRecord* record, bool thoughtful, bool keepLanding)
{
	// The first tick of a game makes the first two pieces.
	if (fGame->CurrentPiece() == nullptr) {
		Tick();
		if (fGame->CurrentPiece() == nullptr)
			return false;
		record->pieces++;
	}

	// A new piece waits above the well; a tick brings it in, or ends the game.
	Vandrix* piece = fGame->CurrentPiece();
	// True only while all four cells are above row 0; one cell inside the well is enough to start
	// steering.
	auto aboveTheWell = [](Vandrix* p) {
		for (int i = 0; i < 4; i++) {
			if (p->Position().y + p->Cells()[i].y >= 0)
				return false;
		}
		return true;
	};
	while (aboveTheWell(piece)) {
		Tick();
		piece = fGame->CurrentPiece();
		if (!fGame->GameInProgress() || piece == nullptr)
			return false;
	}

	if (thoughtful) {
		// Turns come before moves because the target column was worked out for the turned shape.
		const Placement target = Choose();
		for (int32 i = 0; i < target.rotations; i++)
			Key(fCw);
		while (piece->Position().x != target.column) {
			const float before = piece->Position().x;
			Key(piece->Position().x > target.column ? fLeft : fRight);
			// A key that leaves the column unchanged means the way is blocked; stopping here
			// avoids an endless loop, and the piece drops from the column it reached.
			if (piece->Position().x == before)
				break;
		}
	}

	// Where the drop will leave it, to know whether cells will be lost.
	Grid grid = ReadGrid();
	Cells cells;
	for (int i = 0; i < 4; i++)
		cells.at[i] = piece->Cells()[i];
	int32 y = (int32)piece->Position().y;
	const int32 x = (int32)piece->Position().x;
	// On an empty grid, a piece whose lowest cell has offset 1 stops at y = 18, with that cell in
	// row 19.
	while (Free(grid, x, y + 1, cells))
		y++;
	bool lost = false;
	for (const BPoint& p : cells.at)
		lost = lost || y + (int32)p.y < 0;

	Landing landing;
	landing.pieceID = piece->GetPieceID();
	landing.level = fGame->Level();
	// Score and lines are totals for the game, so they are noted before the drop and subtracted
	// afterwards.
	const int32 scoreBefore = fGame->Score();
	const int32 linesBefore = fGame->Lines();

	Key(fDrop);
	if (fGame->CurrentPiece() == piece)
		return false;	// the drop did not take; nothing more to do
	record->pieces++;

	landing.rowsCleared = fGame->Lines() - linesBefore;
	landing.points = fGame->Score() - scoreBefore;
	landing.lostCells = lost;
	landing.after = ReadGrid();
	if (keepLanding)
		record->landings.push_back(landing);
	return true;
}


// Tries every turn and column from the piece's current height, lets it fall on a copy of the grid
// and rates the result. If nothing fits, the piece stays unturned in its current column.
AutoPlayer::Placement
AutoPlayer::Choose() const
{
	Vandrix* piece = fGame->CurrentPiece();
	const Grid grid = ReadGrid();
	Cells start;
	for (int i = 0; i < 4; i++)
		start.at[i] = piece->Cells()[i];
	const int32 y0 = (int32)piece->Position().y;

	Placement best = {0, (int32)piece->Position().x};
	int64 bestRating = INT64_MAX;
	const int32 turns = piece->CanRotateQ() ? 4 : 1;
	for (int32 r = 0; r < turns; r++) {
		const Cells cells = RotatedClockwise(start, r);
		// Starts left of the well and ends right of it because cell offsets can be negative or
		// positive, so the origin may lie outside while the cells are inside; Free() rejects the
		// rest.
		for (int32 x = -2; x < kColumns + 2; x++) {
			if (!Free(grid, x, y0, cells))
				continue;
			int32 y = y0;
			while (Free(grid, x, y + 1, cells))
				y++;
			Grid after = grid;
			bool lost = false;
			for (const BPoint& p : cells.at) {
				const int32 cy = y + (int32)p.y;
				// A cell above the well has no place in the grid, so it is only noted as lost.
				if (cy < 0)
					lost = true;
				else
					after[x + (int32)p.x][cy] = true;
			}
			// Full rows go first, so that a placement is rated by the stack it leaves behind.
			ClearFullRows(&after);
			const int64 rating = Rate(after, lost);
			// Strictly less, so a tie keeps the earlier find: fewer turns, then the column further
			// left.
			if (rating < bestRating) {
				bestRating = rating;
				best = {r, x};
			}
		}
	}
	return best;
}

}	// namespace autoplay
