// A small bot that plays the well view of a window to the end, for tests and benchmarks. It
// feeds the view its key bytes and gravity ticks with the window locked and the virtual clock on,
// so fades and gravity take no real time and the gravity thread stays asleep.
#ifndef AUTO_PLAYER_H
#define AUTO_PLAYER_H

#include <SupportDefs.h>

#include <array>
#include <vector>

class BWindow;
class GameView;
class TPreferences;

namespace autoplay {

const int32 kColumns = 10;
const int32 kRows = 20;

// Occupied cells, by column then row.
typedef std::array<std::array<bool, kRows>, kColumns> Grid;

struct Landing {
	int32 pieceID;
	int32 level;		// before the landing
	int32 rowsCleared;
	int32 points;		// what the score grew by
	bool lostCells;		// some of the piece came to rest above the well
	Grid after;			// the grid once the landing was processed
};

struct GameRecord {
	uint32 seed = 0;
	int32 score = 0;
	int32 lines = 0;
	int32 level = 0;
	int32 pieces = 0;	// pieces that came into play
	bool ended = false;	// the game ended by itself (not by the piece limit)
	std::vector<Landing> landings;
};

struct PlayOptions {
	// After this many landings the bot stops thinking and drops every piece where it appears,
	// so that each game comes to its end soon.
	int32 thoughtfulPieces = 150;
	// A game still running after this many landings is ended as the menu's abort would.
	int32 pieceLimit = 3000;
	bool keepLandings = true;
};

class AutoPlayer {
public:
	// The key bytes come from the settings when given, else the default bindings.
	AutoPlayer(BWindow* window, GameView* game, TPreferences* prefs = nullptr);

	// Seeds the generator, starts a game and plays it to the end.
	GameRecord PlayGame(uint32 seed, const PlayOptions& options = PlayOptions());

	// With the window locked: one gravity tick, one key.
	void Tick();
	void Key(char byte);

	// True when no row of `grid` is full.
	static bool NoFullRow(const Grid& grid);
	// True when the rows holding a cell form one band down to the floor.
	static bool BandReachesFloor(const Grid& grid);
	Grid ReadGrid() const;

private:
	struct Placement {
		int32 rotations;
		int32 column;
	};

	bool PlayPiece(GameRecord* record, bool thoughtful, bool keepLanding);
	Placement Choose() const;

	BWindow* fWindow;
	GameView* fGame;
	char fLeft, fRight, fDrop, fFast, fCcw, fCw;
};

}	// namespace autoplay

#endif
