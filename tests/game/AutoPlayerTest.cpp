/*
 * Lets a bot play whole games in the well and checks the record of each against rules worked out
 * here a second time. PlayGame takes a seed and options and returns the landings with the final
 * score, lines and level. The tests add up the landings themselves and compare the sums with those
 * totals, the statistics panel and the window's notices. One player and one window serve all games
 * of a test, so the notices add up over the run.
 */
#include "AutoPlayer.h"

#include "GameTestSupport.h"

namespace {

class AutoPlayerTest : public GameFixture {};

int32
PointsFor(int32 level, int32 rows)
{
	// Two rows at level 3 give 15 + 120 = 135 points; a landing without rows at level 1 gives 5.
	return 5 * level + 10 * level * rows * rows;
}

}	// namespace


TEST_F(AutoPlayerTest, FiftyGamesKeepTheWellsRules)
{
	autoplay::AutoPlayer player(fWindow, Game(), fPrefs);
	autoplay::PlayOptions options;
	options.thoughtfulPieces = 60;
	int32 totalLines = 0;
	int32 multiRow = 0;
	for (uint32 seed = 1; seed <= 50; seed++) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		// Seed 15 gives start level 1 with 7 rows of debris, seed 16 level 2 with none.
		fPrefs->SetInt32(kPrefStartLevel, 1 + seed % 15);
		fPrefs->SetInt32(kPrefRowsOfDebris, seed % 8);
		const autoplay::GameRecord game = player.PlayGame(seed, options);

		ASSERT_TRUE(game.ended);
		ASSERT_FALSE(game.landings.empty());
		int64 sum = 0;
		int32 lines = 0;
		int32 level = 1 + seed % 15;
		for (const autoplay::Landing& landing : game.landings) {
			ASSERT_TRUE(autoplay::AutoPlayer::NoFullRow(landing.after));
			ASSERT_TRUE(autoplay::AutoPlayer::BandReachesFloor(landing.after));
			ASSERT_GE(landing.rowsCleared, 0);
			ASSERT_LE(landing.rowsCleared, 4);
			ASSERT_EQ(landing.level, level);
			ASSERT_EQ(landing.points, PointsFor(landing.level, landing.rowsCleared));
			sum += landing.points;
			lines += landing.rowsCleared;
			// Comes after the points check, since a landing scores at the level before its rise.
			// From start level 3 the level becomes 4 at 10 lines and 5 at 20, by one step a
			// landing at most.
			if (lines >= 10 * (level - (int32)(1 + seed % 15) + 1))
				level++;
			multiRow += landing.rowsCleared >= 2;
		}
		EXPECT_EQ(game.score, sum);
		EXPECT_EQ(game.lines, lines);
		EXPECT_EQ(game.level, level);
		// The first piece, and one more for every landing (the last one ended the game).
		EXPECT_EQ(game.pieces, (int32)game.landings.size() + 1);
		totalLines += lines;

		Locked([&] {
			EXPECT_FALSE(Game()->GameInProgress());
			int32 counted = 0;
			for (int i = 0; i < 7; i++)
				counted += fWindow->Stats()->CounterAt(i);
			EXPECT_EQ(counted, game.pieces);
		});
	}
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fWindow->GameOverNotices(), 50);
	// The bot clears rows, often several at once: the checks above saw real play.
	EXPECT_GT(totalLines, 500);
	EXPECT_GT(multiRow, 20);
}


TEST_F(AutoPlayerTest, SameSeedSameGame)
{
	autoplay::AutoPlayer player(fWindow, Game(), fPrefs);
	autoplay::PlayOptions options;
	options.thoughtfulPieces = 30;
	const autoplay::GameRecord first = player.PlayGame(77, options);
	const autoplay::GameRecord second = player.PlayGame(77, options);
	EXPECT_EQ(first.score, second.score);
	EXPECT_EQ(first.pieces, second.pieces);
	ASSERT_EQ(first.landings.size(), second.landings.size());
	for (size_t i = 0; i < first.landings.size(); i++)
		EXPECT_EQ(first.landings[i].pieceID, second.landings[i].pieceID);
}


TEST_F(AutoPlayerTest, PieceLimitEndsTheGameAsAnAbort)
{
	autoplay::AutoPlayer player(fWindow, Game(), fPrefs);
	autoplay::PlayOptions options;
	options.pieceLimit = 5;
	const autoplay::GameRecord game = player.PlayGame(5, options);
	// Stopping at the limit still closes the game in the view, but the record does not count it as
	// ended.
	EXPECT_FALSE(game.ended);
	EXPECT_EQ(game.landings.size(), 5u);
	Locked([&] { EXPECT_FALSE(Game()->GameInProgress()); });
}
