// Renders the well in its window into PNGs under gallery/ in the working folder, to be looked at.
#include "AutoPlayer.h"
#include "GameTestSupport.h"

#include <filesystem>

namespace {

class WellGallery : public GameFixture {
protected:
	// Waits for the window to settle first, so that the picture holds what was drawn before the
	// call. A failed ASSERT_TRUE leaves Save alone; the calling test goes on.
	void Save(const char* name)
	{
		ASSERT_TRUE(Idle());
		std::filesystem::create_directories("gallery");
		const std::string path = std::string("gallery/") + name;
		EXPECT_TRUE(Display()->SavePNG(fWindow, path.c_str()));
	}
};

}	// namespace


TEST_F(WellGallery, EveryPieceInTheWell)
{
	SetStart(3, 4);
	srand(11);
	StartGame();
	// Each shape laid on the debris, then a falling bar.
	const int32 columns[7] = {1, 5, 8, 2, 6, 4, 7};
	for (int32 id = 0; id < 7; id++) {
		Locked([&] {
			Vandrix* piece = new Vandrix(Game(), id);
			Game()->SetCurrentPiece(piece);
			piece->ShiftDown();
			// Shift(2) steps left and Shift(3) right, one column a call. The two loops end once
			// the column is reached, so the debris must leave the way free.
			while (piece->Position().x > columns[id])
				piece->Shift(2);
			while (piece->Position().x < columns[id])
				piece->Shift(3);
			Game()->KeyDown(" ", 1);
		});
	}
	FallingPiece(1);
	Locked([&] {
		Game()->CurrentPiece()->Rotate(0);
		Game()->KeyDown("K", 1);
		Game()->KeyDown("K", 1);
	});
	Save("well-pieces.png");
}


TEST_F(WellGallery, PausedAndGameOver)
{
	autoplay::AutoPlayer player(fWindow, Game(), fPrefs);
	SetStart(2, 6);
	srand(5);
	StartGame();
	Locked([&] {
		// One string of keys for each piece, sent before its drop; the empty one drops the piece
		// where it is.
		const char* moves[] = {"JJJJ", "LLLL", "", "JJ", "LL", "OJJJJ", "OLLLL", "UL"};
		for (const char* keys : moves) {
			if (Game()->CurrentPiece() == nullptr)
				break;
			player.Tick();
			for (const char* k = keys; *k != '\0'; k++)
				player.Key(*k);
			player.Key(' ');
		}
		player.Tick();
		player.Tick();
		// A failure here leaves the lambda, so the game would not be paused but the picture still
		// taken.
		ASSERT_TRUE(Game()->GameInProgress());
		Game()->TogglePause();
	});
	Save("well-paused.png");
	Locked([&] { Game()->GameOver(); });
	Save("well-game-over.png");
}
