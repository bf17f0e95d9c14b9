// The well on the headless display: a key press travelling to a published frame, a full repaint,
// a four-row landing with the fade's pauses on the virtual clock, and whole autoplayed games.
#include "AutoPlayer.h"
#include "GameMessages.h"
#include "GameView.h"
#include "PlayWindow.h"
#include "TPreferences.h"
#include "Vandrix.h"

#include <Autolock.h>
#include <Backends.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <OS.h>
#include <TestApp.h>
#include <VirtualClock.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

const rgb_color kDebris = {128, 128, 128, 255};

// A well in a window laid out like the main one, its settings in a scratch folder, with a game
// running and its first piece in row 0.
struct Well {
	// At `scale` pixels a unit.
	explicit Well(int32 scale = 1)
	{
		BPrivate::select_display_scale(scale);
		char pattern[] = "/tmp/pelmora-bench-XXXXXX";
		const char* dir = mkdtemp(pattern);
		folder = dir != nullptr ? dir : "/tmp";
		setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
		BPrivate::set_virtual_clock(true);
		app = new TestApp();
		prefs = new TPreferences("Pelmora_data");
		prefs->ApplyDefaults();
		prefs->SetBool(kPrefSoundsOn, false);
		window = new PlayWindow(prefs);
		window->Show();
		app->WaitForIdle();
	}

	~Well()
	{
		if (window->Lock()) {
			window->Game()->GameOver();
			window->Quit();
		}
		delete app;
		delete prefs;
		BPrivate::select_display_scale(0);
		BPrivate::set_virtual_clock(false);
		std::error_code error;
		std::filesystem::remove_all(folder, error);
	}

	GameView* Game() { return window->Game(); }

	void Start()
	{
		BAutolock lock(window);
		srand(1);
		Game()->NewGame();
		BMessage tick(MSG_TICK);
		Game()->MessageReceived(&tick);
		Game()->MessageReceived(&tick);
	}

	std::string folder;
	TestApp* app;
	TPreferences* prefs;
	PlayWindow* window;
};

// Presses the keys in turn through the display, each time until its frame is published.
void
KeyToFrame(benchmark::State& state, const char* first, const char* second, int32 scale = 1)
{
	Well well(scale);
	well.Start();
	BPrivate::HeadlessDisplay* display = well.app->Display();
	bool flip = false;
	for (auto _ : state) {
		const int32 published = display->PublishCount(well.window);
		display->KeyDown(well.window, flip ? second : first);
		while (display->PublishCount(well.window) == published)
			display->WaitForIdle();
		state.PauseTiming();
		display->KeyUp(well.window, flip ? second : first);
		display->WaitForIdle();
		state.ResumeTiming();
		flip = !flip;
	}
	state.SetItemsProcessed(state.iterations());
}

}	// namespace


void
BM_KeyToFrameShift(benchmark::State& state)
{
	KeyToFrame(state, "J", "L");
}
BENCHMARK(BM_KeyToFrameShift)->Unit(benchmark::kMicrosecond);


void
BM_KeyToFrameRotate(benchmark::State& state)
{
	KeyToFrame(state, "O", "U");
}
BENCHMARK(BM_KeyToFrameRotate)->Unit(benchmark::kMicrosecond);


// The same while the store saves without a pause on another thread, as its saver does after a
// name or an option: the frame must not wait for the disk.
void
BM_KeyToFrameShiftWhileSaving(benchmark::State& state)
{
	std::atomic<bool> stop{false};
	std::atomic<int64> saves{0};
	std::thread saver;
	{
		Well well;
		well.Start();
		saver = std::thread([&] {
			while (!stop) {
				well.prefs->Save();
				saves++;
			}
		});
		BPrivate::HeadlessDisplay* display = well.app->Display();
		bool flip = false;
		for (auto _ : state) {
			const int32 published = display->PublishCount(well.window);
			display->KeyDown(well.window, flip ? "L" : "J");
			while (display->PublishCount(well.window) == published)
				display->WaitForIdle();
			state.PauseTiming();
			display->KeyUp(well.window, flip ? "L" : "J");
			display->WaitForIdle();
			state.ResumeTiming();
			flip = !flip;
		}
		stop = true;
		saver.join();
	}
	state.counters["saves"] = (double)saves;
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyToFrameShiftWhileSaving)->Unit(benchmark::kMicrosecond);


// One whole save of the store: what a window's thread would wait for if it saved itself.
void
BM_SaveStore(benchmark::State& state)
{
	Well well;
	for (auto _ : state)
		well.prefs->Save();
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMicrosecond);


// The same at 2 and 3 pixels a unit (Arg), as on a HiDPI desktop.
void
BM_KeyToFrameShiftScaled(benchmark::State& state)
{
	KeyToFrame(state, "J", "L", (int32)state.range(0));
}
BENCHMARK(BM_KeyToFrameShiftScaled)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);


// The lower half of the grid two thirds full: 67 cells.
void
FillLowerHalf(GameView* game)
{
	for (int32 y = 10; y < 20; y++) {
		for (int32 x = 0; x < 10; x++) {
			if ((x + y) % 3 != 0)
				game->SetCell(x, y, kDebris);
		}
	}
}


// Times `frame` on a well with a game running, its grid two thirds full in the lower half or empty.
template<typename Frame>
void
TimeWellFrames(benchmark::State& state, bool lowerHalfFull, Frame frame, int32 scale = 1)
{
	Well well(scale);
	well.Start();
	BAutolock lock(well.window);
	if (lowerHalfFull)
		FillLowerHalf(well.Game());
	for (auto _ : state)
		frame(well.Game());
	state.SetItemsProcessed(state.iterations());
}


// Rebuilding the whole picture from a half-full grid and showing it.
void
BM_WellRepaintAndPresent(benchmark::State& state)
{
	TimeWellFrames(state, true, [](GameView* game) { game->Update(true); });
}
BENCHMARK(BM_WellRepaintAndPresent)->Unit(benchmark::kMicrosecond);


// The same at 2 and 3 pixels a unit (Arg).
void
BM_WellRepaintAndPresentScaled(benchmark::State& state)
{
	TimeWellFrames(state, true, [](GameView* game) { game->Update(true); },
		(int32)state.range(0));
}
BENCHMARK(BM_WellRepaintAndPresentScaled)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);


// Its two halves: the picture rebuilt off screen (cells: Arg 1, an empty grid: Arg 0), and the
// picture copied to the window and published.
void
BM_WellRepaintOnly(benchmark::State& state)
{
	TimeWellFrames(state, state.range(0) != 0, [](GameView* game) { game->Update(false); });
}
BENCHMARK(BM_WellRepaintOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


void
BM_WellPresentOnly(benchmark::State& state)
{
	TimeWellFrames(state, false, [](GameView* game) { game->Draw(BRect()); });
}
BENCHMARK(BM_WellPresentOnly)->Unit(benchmark::kMicrosecond);


// The two halves at 2 and 3 pixels a unit (Arg).
void
BM_WellRepaintOnlyScaled(benchmark::State& state)
{
	TimeWellFrames(state, true, [](GameView* game) { game->Update(false); },
		(int32)state.range(0));
}
BENCHMARK(BM_WellRepaintOnlyScaled)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);


void
BM_WellPresentOnlyScaled(benchmark::State& state)
{
	TimeWellFrames(state, false, [](GameView* game) { game->Draw(BRect()); },
		(int32)state.range(0));
}
BENCHMARK(BM_WellPresentOnlyScaled)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);


// An upright bar completing four rows: the drop, the fade (its pauses on the virtual clock), the
// removal, the repaint and the displays' updates.
void
BM_LandingClearsFourRows(benchmark::State& state)
{
	Well well;
	well.Start();
	BAutolock lock(well.window);
	GameView* game = well.Game();
	for (auto _ : state) {
		state.PauseTiming();
		for (int32 y = 16; y < 20; y++) {
			for (int32 x = 1; x < 10; x++)
				game->SetCell(x, y, kDebris);
		}
		Vandrix* bar = new Vandrix(game, 1);
		game->SetCurrentPiece(bar);
		bar->ShiftDown();
		bar->Rotate(0);
		for (int i = 0; i < 5; i++)
			bar->Shift(2);
		state.ResumeTiming();
		game->KeyDown(" ", 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LandingClearsFourRows)->Unit(benchmark::kMicrosecond);


// Whole games by the autoplay driver, from the first piece to the game's end.
void
BM_AutoplayGames(benchmark::State& state)
{
	Well well;
	autoplay::AutoPlayer player(well.window, well.Game(), well.prefs);
	autoplay::PlayOptions options;
	options.thoughtfulPieces = (int32)state.range(0);
	options.keepLandings = false;
	uint32 seed = 1;
	int64 pieces = 0;
	for (auto _ : state) {
		autoplay::GameRecord game = player.PlayGame(seed++, options);
		pieces += game.pieces;
		benchmark::DoNotOptimize(game.score);
	}
	state.SetItemsProcessed(state.iterations());
	state.counters["pieces"] = benchmark::Counter((double)pieces, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayGames)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
