// The display views drawing into their off-screen bitmaps: the segment font against the length of
// its text, the preview and the statistics panel.
#include "DigitalFont.h"
#include "NextView.h"
#include "Pieces.h"
#include "StatView.h"

#include <benchmark/benchmark.h>

#include <string>


void
BM_SegmentFontDraw(benchmark::State& state)
{
	const int32 length = (int32)state.range(0);
	std::string text;
	const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
	// The modulus matches the 37 characters of the alphabet, so a longer text starts over at 0;
	// index 40 gives 3.
	for (int32 i = 0; i < length; i++)
		text += alphabet[i % 37];
	// The frame widens by 15 per character: 6 characters give a right edge of 4 + 90 + 10 = 104.
	DigitalFont font(BRect(0, 0, 4 + 15 * length + 10, 30), "", text.c_str(), true);
	font.SetBackgroundColor(BGCOLOR);
	for (auto _ : state)
		font.Draw(BRect());
	state.SetItemsProcessed(state.iterations());
	// The counter holds a total and kIsRate divides it by the elapsed time, so runs of different
	// lengths can be compared.
	state.counters["chars"] = benchmark::Counter((double)length * state.iterations(),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SegmentFontDraw)->Arg(1)->Arg(6)->Arg(32)->Arg(128)->Arg(511)
	->Unit(benchmark::kMicrosecond);


void
BM_PreviewSetNextPiece(benchmark::State& state)
{
	NextView view(BRect(1, 1, 94, 94));
	int piece = 0;
	for (auto _ : state) {
		view.SetNextPiece(piece);
		piece = (piece + 1) % kPieceCount;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreviewSetNextPiece)->Unit(benchmark::kMicrosecond);


void
BM_StatisticsIncrement(benchmark::State& state)
{
	StatView view(BRect(216, 286, 311, 408), "stats", 7);
	view.Update();
	int piece = 0;
	for (auto _ : state) {
		view.Increment(piece);
		// A step of three varies the piece from call to call; with seven pieces the order is 0, 3,
		// 6, 2, 5, 1, 4.
		piece = (piece + 3) % kPieceCount;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatisticsIncrement)->Unit(benchmark::kMicrosecond);
