// The rasteriser's and the font engine's hot paths at the sizes the game uses.
#include "render/Render.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace BPrivate;

struct BenchSurface {
	BenchSurface(int32 width, int32 height)
		: pixels((size_t)width * height, 0xff000000u), surface{pixels.data(), width, height, width},
		clip{0, 0, width - 1, height - 1} {}

	std::vector<uint32> pixels;
	Surface surface;
	ClipRect clip;
};

// The well's whole image, filled as a repaint starts.
void
BM_FillWell(benchmark::State& state)
{
	BenchSurface s(190, 380);
	DrawState draw = default_draw_state();
	draw.high = make_color(0, 0, 0);
	for (auto _ : state) {
		fill_rect(s.surface, s.clip, BRect(0, 0, 189, 379), draw);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 190 * 380);
}
BENCHMARK(BM_FillWell);

// The well's image copied to the window, as after every move.
void
BM_CopyWell(benchmark::State& state)
{
	BenchSurface from(190, 380), to(190, 380);
	for (auto _ : state) {
		draw_surface(to.surface, to.clip, from.surface, BRect(0, 0, 189, 379),
			BRect(0, 0, 189, 379), B_OP_COPY);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 190 * 380);
}
BENCHMARK(BM_CopyWell);

// A full line array of segment-font strokes at pen size 3.
void
BM_LineArrayPen3(benchmark::State& state)
{
	BenchSurface s(400, 40);
	DrawState draw = default_draw_state();
	draw.penSize = 3;
	draw.cap = B_ROUND_CAP;
	draw.join = B_ROUND_JOIN;
	for (auto _ : state) {
		for (int32 i = 0; i < 255; i++) {
			float x = 4 + (i % 25) * 15;
			BPoint a(x, 5 + (i % 3) * 10);
			BPoint b = i % 2 == 0 ? BPoint(x + 10, a.y) : BPoint(x, a.y + 10);
			stroke_line(s.surface, s.clip, a, b, draw, make_color(255, 0, 0));
		}
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 255);
}
BENCHMARK(BM_LineArrayPen3);

// The overlay text: bold, size 24, one-bit glyphs.
void
BM_DrawStringBold24OneBit(benchmark::State& state)
{
	BenchSurface s(190, 380);
	BFont font(be_bold_font);
	font.SetSize(24);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	FontEngine& engine = FontEngine::Default();
	for (auto _ : state) {
		float width = engine.DrawString(s.surface, s.clip, font, "GAME OVER", 9, BPoint(20, 189),
			make_color(255, 255, 255), B_OP_COPY);
		benchmark::DoNotOptimize(width);
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_DrawStringBold24OneBit);

}	// namespace

BENCHMARK_MAIN();
