// The main window at scales 1, 2 and 3, in the middle of a paused game: outside its text every
// pixel at scale N is the pixel at scale 1 it comes from, and its text is rendered at N times the
// size, not enlarged: N times the stems, N² times the ink, and sharp edges.
#include "AppTestSupport.h"

#include <Backends.h>
#include <MenuBar.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Capture {
	std::vector<uint32> pixels;
	int32 width = 0;
	int32 height = 0;
	int32 scale = 1;
	std::vector<BRect> textRuns;	// in window units
	std::vector<bool> antialiased;
	std::vector<BRect> stemRuns;	// the part of each that holds only text, where its first
									// stroke from the left is a letter's stem

	uint32 At(int32 x, int32 y) const { return pixels[(size_t)y * width + x]; }
};

// How far a pixel is from the background, 0 to 1.
double
ink(uint32 pixel, uint32 background)
{
	double sum = 0;
	for (int shift = 0; shift <= 16; shift += 8)
		sum += std::abs((int)((pixel >> shift) & 0xff) - (int)((background >> shift) & 0xff));
	return sum / (3 * 255);
}

// The commonest colour of a run at scale 1: its background.
uint32
background_of(const Capture& c, BRect run)
{
	std::map<uint32, int32> counts;
	for (int32 y = (int32)run.top; y <= (int32)run.bottom; y++) {
		for (int32 x = (int32)run.left; x <= (int32)run.right; x++)
			counts[c.At(x * c.scale, y * c.scale)]++;
	}
	return std::max_element(counts.begin(), counts.end(),
		[](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

struct Ink {
	double total = 0;	// summed ink
	int32 partial = 0;	// pixels between a tenth and nine tenths of the run's fullest ink
	int32 inked = 0;	// pixels of more than a tenth
};

Ink
ink_of(const Capture& c, BRect run, uint32 background)
{
	Ink result;
	double full = 0;
	for (int pass = 0; pass < 2; pass++) {
		for (int32 y = (int32)run.top * c.scale; y < ((int32)run.bottom + 1) * c.scale; y++) {
			for (int32 x = (int32)run.left * c.scale; x < ((int32)run.right + 1) * c.scale; x++) {
				double amount = ink(c.At(x, y), background);
				if (pass == 0) {
					full = std::max(full, amount);
					result.total += amount;
					continue;
				}
				if (amount > 0.1 * full)
					result.inked++;
				if (amount > 0.1 * full && amount < 0.9 * full)
					result.partial++;
			}
		}
	}
	return result;
}

// The width of the first stroke met from the left on a row of the run's ink, weighted by ink (a
// one-bit run: in whole pixels of its text colour, the fullest ink, without its shadow).
double
first_stem(const Capture& c, BRect run, uint32 background, bool antialiased)
{
	int32 top = -1, bottom = -1;
	double full = 0;
	for (int32 y = (int32)run.top * c.scale; y < ((int32)run.bottom + 1) * c.scale; y++) {
		for (int32 x = (int32)run.left * c.scale; x < ((int32)run.right + 1) * c.scale; x++)
			full = std::max(full, ink(c.At(x, y), background));
	}
	auto weight = [&](int32 x, int32 y) {
		double amount = ink(c.At(x, y), background) / full;
		return antialiased ? amount : (amount > 0.9 ? 1.0 : 0.0);
	};
	for (int32 y = (int32)run.top * c.scale; y < ((int32)run.bottom + 1) * c.scale; y++) {
		for (int32 x = (int32)run.left * c.scale; x < ((int32)run.right + 1) * c.scale; x++) {
			if (weight(x, y) > 0.5) {
				if (top < 0)
					top = y;
				bottom = y;
				break;
			}
		}
	}
	if (top < 0)
		return 0;
	// Two thirds down: below the bowls of P and R, above the baseline.
	const int32 y = top + (bottom - top) * 2 / 3;
	double width = 0;
	bool started = false;
	for (int32 x = (int32)run.left * c.scale; x < ((int32)run.right + 1) * c.scale; x++) {
		double amount = weight(x, y);
		if (amount > 0.1)
			started = true;
		else if (started)
			break;
		width += amount;
	}
	return width;
}

class ScaledWindowTest : public AppFixture {
protected:
	void SetUp() override {}	// each test starts its own application, one a scale

	void TearDown() override { BPrivate::select_display_scale(0); }

	Capture Play(int32 scale)
	{
		Capture capture;
		capture.scale = scale;
		BPrivate::select_display_scale(scale);
		srand(19);
		AppFixture::SetUp();
		Post(Main(), MSG_NEW_GAME);
		for (const char* key : {"", "j", "o", " ", "", "l", "l", "u", " ", "", "k", "k"}) {
			if (key[0] == '\0') {
				BMessage pulse(MSG_TICK);
				Main()->PostMessage(&pulse, Game());
				EXPECT_TRUE(Idle());
			} else {
				Display()->TypeKey(Main(), key);
				EXPECT_TRUE(Idle());
			}
		}
		Post(Main(), MSG_PAUSE);
		WithMain([&]() {
			// The menu titles, "Play" first.
			BRect bar = Main()->MenuBar()->Frame();
			capture.textRuns.push_back(bar);
			capture.stemRuns.push_back(BRect(bar.left + 3, bar.top + 2, bar.left + 60,
				bar.bottom - 2));
			capture.antialiased.push_back(true);
			// The labels "Rows:" and "Level:" above their counters.
			for (const char* name : {"lines", "level"}) {
				BRect frame = Main()->FindView(name)->Frame();
				capture.textRuns.push_back(frame);
				capture.stemRuns.push_back(BRect(frame.left, frame.top, frame.right,
					frame.top + 15));
				capture.antialiased.push_back(true);
			}
			// "PAUSED" over the middle of the well.
			BRect well = Game()->ConvertToScreen(Game()->Bounds());
			well.OffsetBy(-Main()->Frame().left, -Main()->Frame().top);
			capture.textRuns.push_back(BRect(well.left, well.top + 160, well.right, well.top + 200));
			capture.stemRuns.push_back(capture.textRuns.back());
			capture.antialiased.push_back(false);	// one-bit, with a grey shadow
			return 0;
		});
		EXPECT_TRUE(Display()->CopyFrame(Main(), &capture.pixels, &capture.width,
			&capture.height));
		Post(Main(), MSG_PAUSE);
		AppFixture::TearDown();
		return capture;
	}

	static bool InText(const Capture& c, int32 x, int32 y)
	{
		for (const BRect& run : c.textRuns) {
			if (run.Contains(BPoint(x, y)))
				return true;
		}
		return false;
	}
};

TEST_F(ScaledWindowTest, OutsideTextEveryPixelIsItsUnitAndTextIsRenderedAtTheScale)
{
	const Capture one = Play(1);
	ASSERT_EQ(324, one.width);
	ASSERT_EQ(424, one.height);
	for (int32 n : {2, 3}) {
		SCOPED_TRACE(testing::Message() << "scale " << n);
		const Capture scaled = Play(n);
		ASSERT_EQ(324 * n, scaled.width);
		ASSERT_EQ(424 * n, scaled.height);
		ASSERT_EQ(one.textRuns.size(), scaled.textRuns.size());

		int32 wrong = 0;
		for (int32 y = 0; y < scaled.height; y++) {
			for (int32 x = 0; x < scaled.width; x++) {
				if (InText(one, x / n, y / n))
					continue;
				if (scaled.At(x, y) != one.At(x / n, y / n) && wrong++ < 5) {
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
						<< scaled.At(x, y) << ", its unit " << one.At(x / n, y / n);
				}
			}
		}
		EXPECT_EQ(0, wrong);

		for (size_t i = 0; i < one.textRuns.size(); i++) {
			SCOPED_TRACE(testing::Message() << "text run " << i);
			const BRect run = one.textRuns[i];
			EXPECT_EQ(run, scaled.textRuns[i]);
			const BRect text = one.stemRuns[i];
			const uint32 background = background_of(one, text);
			const Ink small = ink_of(one, text, background);
			const Ink large = ink_of(scaled, text, background);
			ASSERT_GT(small.total, 10);
			EXPECT_NEAR(n * n, large.total / small.total, 0.1 * n * n)
				<< small.total << " then " << large.total;
			const double smallStem = first_stem(one, text, background, one.antialiased[i]);
			const double largeStem = first_stem(scaled, text, background, one.antialiased[i]);
			ASSERT_GT(smallStem, 0.5);
			// One-bit stems are whole pixels at either size, each hinted to the nearest: half a
			// pixel either way at scale 1 (N at scale N) and half a pixel at scale N.
			const double slack = one.antialiased[i] ? 0.1 * n * smallStem : 0.5 * n + 0.5;
			EXPECT_NEAR(n * smallStem, largeStem, slack) << smallStem << " then " << largeStem;
			// An enlarged picture would keep the share of half-inked pixels; a sharp one has its
			// grey edges one pixel wide, so a smaller share of its ink is grey.
			if (one.antialiased[i]) {
				ASSERT_GT(small.partial, 0);
				EXPECT_LT((double)large.partial / large.inked,
					0.8 * small.partial / small.inked)
					<< small.partial << "/" << small.inked << " then " << large.partial << "/"
					<< large.inked;
			}
		}
	}
}

}	// namespace
