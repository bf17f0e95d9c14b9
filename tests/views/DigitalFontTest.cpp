#include "DigitalFont.h"

#include "PixelProbe.h"
#include "ViewWindow.h"
#include "Pieces.h"

#include <Bitmap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const rgb_color kInk = RGB(0, 0, 0);

// An off-screen segment font that draws without a window: Draw paints into its own bitmap.
struct Font {
	DigitalFont view;

	explicit Font(const char* text, BRect frame = BRect(0, 0, 95, 30))
		:
		view(frame, "score", text, true)
	{
		view.SetBackgroundColor(BGCOLOR);
		view.SetCharColor(kInk);
	}

	rgb_color Draw(int32 x, int32 y)
	{
		view.Draw(BRect());
		return At(x, y);
	}

	rgb_color At(int32 x, int32 y) { return BitmapPixel(view.OffscreenBitmap(), x, y); }
};

}	// namespace


TEST(DigitalFontTest, SixZeroesSitInCellsFifteenPixelsApart)
{
	Font font("000000");
	font.view.Draw(BRect());
	for (int i = 0; i < 6; i++) {
		const int32 left = 4 + 15 * i;
		SCOPED_TRACE(left);
		EXPECT_EQ(font.At(left, 15), kInk);			// left stroke
		EXPECT_EQ(font.At(left + 10, 15), kInk);	// right stroke
		EXPECT_EQ(font.At(left + 5, 5), kInk);		// top bar
		EXPECT_EQ(font.At(left + 5, 25), kInk);		// bottom bar
		EXPECT_EQ(font.At(left + 5, 15), BGCOLOR);	// a zero has no middle bar
		EXPECT_EQ(font.At(left + 12, 15), BGCOLOR);	// the gap to the next cell
	}
	// Nothing after the sixth cell.
	EXPECT_EQ(font.At(93, 15), BGCOLOR);
}


TEST(DigitalFontTest, EmptyTextDrawsOnlyTheBackground)
{
	Font font("");
	font.view.Draw(BRect());
	for (int32 y = 0; y <= 30; y++) {
		for (int32 x = 0; x <= 95; x++)
			ASSERT_EQ(font.At(x, y), BGCOLOR) << x << ", " << y;
	}
}


// Bytes without a glyph take a whole blank cell; the next character moves on by one advance.
class DigitalFontBlankTest : public testing::TestWithParam<int> {};

TEST_P(DigitalFontBlankTest, ByteWithoutGlyphIsABlankCell)
{
	const char text[4] = {'8', (char)GetParam(), '8', '\0'};
	Font font(text);
	font.view.Draw(BRect());
	// The middle cell spans 19 to 29; the strokes of its neighbours end 1.5 pixels out.
	for (int32 y = 0; y <= 30; y++) {
		for (int32 x = 17; x <= 31; x++)
			ASSERT_EQ(font.At(x, y), BGCOLOR) << "byte " << GetParam() << " at " << x << ", " << y;
	}
	EXPECT_EQ(font.At(34, 15), kInk);
	EXPECT_EQ(font.At(44, 15), kInk);
	EXPECT_EQ(DigitalFont::SegmentCount((unsigned char)GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DigitalFontBlankTest,
	testing::Values(' ', '.', '/', ':', ';', '<', '=', '>', '?', '@', 'a', 'z', '[', '~', '!', 0x01,
		0x7f, 0x80, 0xa9, 0xc3, 0xff));


// Every glyph as the anchor pairs of its segments: the glyph has that many segments, the middle
// of each is inked, and every probe of a grid over the cell that no segment comes near stays
// blank, so a segment moved to another place inks a probe it must not.
TEST(DigitalFontTest, EveryGlyphDrawsItsSegmentsAndNothingElse)
{
	const BPoint anchors[11] = {{0, 0}, {5, 0}, {10, 0}, {0, 10}, {5, 10}, {10, 10}, {0, 20},
		{5, 20}, {10, 20}, {10, 5}, {10, 15}};
	struct Glyph {
		char c;
		std::vector<std::pair<int, int>> segments;
	};
	const Glyph glyphs[] = {
		{'-', {{3, 4}, {4, 5}}},
		{'0', {{0, 2}, {0, 3}, {3, 6}, {6, 8}, {8, 5}, {5, 2}}},
		{'1', {{1, 4}, {4, 7}}},
		{'2', {{0, 2}, {2, 5}, {5, 3}, {3, 6}, {6, 8}}},
		{'3', {{0, 2}, {2, 5}, {5, 3}, {5, 8}, {8, 6}}},
		{'4', {{0, 3}, {3, 5}, {2, 5}, {5, 8}}},
		{'5', {{0, 2}, {0, 3}, {3, 5}, {5, 8}, {8, 6}}},
		{'6', {{0, 2}, {0, 3}, {3, 6}, {6, 8}, {8, 5}, {5, 3}}},
		{'7', {{0, 2}, {2, 4}, {4, 7}}},
		{'8', {{0, 2}, {2, 5}, {5, 8}, {8, 6}, {6, 3}, {3, 0}, {3, 5}}},
		{'9', {{0, 2}, {2, 5}, {5, 8}, {3, 0}, {3, 5}}},
		{'A', {{6, 3}, {3, 0}, {0, 2}, {2, 5}, {5, 8}, {3, 5}}},
		{'B', {{0, 2}, {2, 5}, {5, 8}, {8, 6}, {6, 3}, {3, 0}, {3, 5}}},
		{'C', {{0, 2}, {3, 0}, {6, 3}, {6, 8}}},
		{'D', {{6, 3}, {3, 0}, {0, 1}, {1, 9}, {9, 5}, {5, 10}, {10, 7}, {7, 6}}},
		{'E', {{0, 2}, {3, 0}, {6, 3}, {6, 8}, {3, 5}}},
		{'F', {{0, 2}, {3, 0}, {6, 3}, {3, 5}}},
		{'G', {{0, 2}, {0, 3}, {3, 6}, {6, 8}, {8, 5}, {5, 4}}},
		{'H', {{0, 3}, {3, 6}, {2, 5}, {5, 8}, {3, 5}}},
		{'I', {{0, 1}, {1, 2}, {1, 4}, {4, 7}, {6, 7}, {7, 8}}},
		{'J', {{2, 5}, {5, 8}, {8, 6}}},
		{'K', {{0, 3}, {3, 6}, {3, 2}, {3, 8}}},
		{'L', {{0, 3}, {3, 6}, {6, 8}}},
		{'M', {{0, 3}, {3, 6}, {0, 4}, {2, 4}, {2, 5}, {5, 8}}},
		{'N', {{0, 3}, {3, 6}, {0, 4}, {4, 8}, {5, 8}, {2, 5}}},
		{'O', {{0, 3}, {3, 6}, {0, 2}, {2, 5}, {5, 8}, {6, 8}}},
		{'P', {{6, 3}, {3, 0}, {0, 2}, {2, 5}, {5, 3}}},
		{'Q', {{0, 3}, {3, 6}, {6, 8}, {8, 5}, {5, 2}, {0, 2}, {4, 8}}},
		{'R', {{0, 3}, {3, 6}, {0, 2}, {2, 5}, {5, 3}, {3, 8}}},
		{'S', {{0, 2}, {0, 3}, {3, 5}, {5, 8}, {8, 6}}},
		{'T', {{0, 2}, {1, 4}, {4, 7}}},
		{'U', {{0, 3}, {3, 6}, {6, 8}, {8, 5}, {5, 2}}},
		{'V', {{0, 3}, {3, 7}, {7, 5}, {5, 2}}},
		{'W', {{0, 3}, {3, 6}, {6, 4}, {4, 8}, {8, 5}, {5, 2}}},
		{'X', {{0, 4}, {4, 2}, {4, 6}, {4, 8}}},
		{'Y', {{0, 4}, {4, 2}, {4, 7}}},
		{'Z', {{0, 2}, {2, 4}, {4, 6}, {6, 8}}},
	};
	ASSERT_EQ(std::size(glyphs), 37u);

	// Every 2.5 pixels across and down the cell: the anchors and the middles of all segments.
	std::vector<BPoint> probes;
	for (float y = 0; y <= 20; y += 2.5f) {
		for (float x = 0; x <= 10; x += 2.5f)
			probes.push_back(BPoint(x, y));
	}
	// How far a point of the cell is from the nearest segment of the glyph.
	auto distance = [&](const Glyph& glyph, BPoint p) {
		float nearest = 1e9f;
		for (auto [from, to] : glyph.segments) {
			const BPoint a = anchors[from];
			const BPoint d = anchors[to] - a;
			const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y)
				/ (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
			nearest = std::min(nearest, std::hypot(a.x + t * d.x - p.x, a.y + t * d.y - p.y));
		}
		return nearest;
	};
	// The pen is 3 pixels wide: a probe this far from every segment is clear of all of them.
	const float kClear = 2.5f;

	for (const Glyph& glyph : glyphs) {
		EXPECT_EQ(DigitalFont::SegmentCount((unsigned char)glyph.c),
			(int32)glyph.segments.size()) << glyph.c;
		const char text[2] = {glyph.c, '\0'};
		Font font(text);
		font.view.Draw(BRect());
		for (BPoint p : probes) {
			// The first cell's top left corner is at (4, 5) of the view.
			const int32 x = 4 + (int32)p.x;
			const int32 y = 5 + (int32)p.y;
			const float d = distance(glyph, p);
			if (d < 0.01f) {
				EXPECT_EQ(font.At(x, y), kInk) << glyph.c << " at " << p.x << ", " << p.y;
			} else if (d >= kClear) {
				EXPECT_EQ(font.At(x, y), BGCOLOR) << glyph.c << " at " << p.x << ", " << p.y;
			}
		}
	}
}


TEST(DigitalFontTest, SharedGlyphsLookAlike)
{
	const char* pairs[][2] = {{"8", "B"}, {"5", "S"}, {"0", "O"}};
	for (const auto& pair : pairs) {
		Font a(pair[0]);
		Font b(pair[1]);
		a.view.Draw(BRect());
		b.view.Draw(BRect());
		for (int32 y = 0; y <= 30; y++) {
			for (int32 x = 0; x <= 20; x++)
				ASSERT_EQ(a.At(x, y), b.At(x, y)) << pair[0] << pair[1] << " at " << x << ", " << y;
		}
	}
}


TEST(DigitalFontTest, DistinctGlyphsDiffer)
{
	// The middle bar tells 8 from 0, the right side 6 from 8, the top E from L.
	struct {
		const char* text;
		int32 x, y;
		bool inked;
	} const cases[] = {
		{"8", 9, 15, true}, {"0", 9, 15, false}, {"6", 14, 10, false}, {"8", 14, 10, true},
		{"E", 9, 5, true}, {"L", 9, 5, false}, {"-", 9, 15, true}, {"-", 9, 5, false},
		{"1", 9, 10, true}, {"1", 4, 10, false}, {"D", 14, 10, true}, {"D", 12, 5, false}
	};
	for (const auto& c : cases) {
		Font font(c.text);
		EXPECT_EQ(font.Draw(c.x, c.y) == kInk, c.inked) << c.text << " at " << c.x << ", " << c.y;
	}
}


TEST(DigitalFontTest, CursorAlternatesInTheCellAfterTheText)
{
	Font font("AB");
	font.view.ShowCursor();
	// The cursor block is (34, 5) to (44, 25).
	const rgb_color expected[] = {BGCOLOR, kInk, BGCOLOR, kInk, BGCOLOR};
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(font.Draw(39, 15), expected[i]) << "draw " << i;
		EXPECT_EQ(font.At(35, 6), expected[i]) << "draw " << i;
		EXPECT_EQ(font.At(47, 15), BGCOLOR) << "draw " << i;
		EXPECT_EQ(font.view.BlinkCount(), i + 1);
	}
}


TEST(DigitalFontTest, CursorOfAnEmptyTextFillsTheFirstCell)
{
	Font font("");
	font.view.ShowCursor();
	font.view.Draw(BRect());
	font.view.Draw(BRect());
	for (int32 y = 6; y <= 24; y++) {
		for (int32 x = 5; x <= 13; x++)
			ASSERT_EQ(font.At(x, y), kInk) << x << ", " << y;
	}
	EXPECT_EQ(font.At(17, 15), BGCOLOR);
	EXPECT_EQ(font.At(9, 28), BGCOLOR);
}


TEST(DigitalFontTest, HiddenCursorDoesNotCountDraws)
{
	Font font("12");
	font.view.Draw(BRect());
	font.view.Draw(BRect());
	EXPECT_EQ(font.view.BlinkCount(), 0);
	EXPECT_EQ(font.At(39, 15), BGCOLOR);
}


TEST(DigitalFontTest, CharSizeChangesAdvanceAndCursorButNotGlyphs)
{
	Font font("11", BRect(0, 0, 120, 60));
	font.view.SetCharSize(20, 40);	// no window: stores, draws nothing
	font.view.ShowCursor();
	font.view.Draw(BRect());
	font.view.Draw(BRect());	// the cursor's visible phase

	// A "1" is the vertical centre line x = 9 of its cell; the second one sits 30 to the right.
	EXPECT_EQ(font.At(9, 15), kInk);
	EXPECT_EQ(font.At(39, 15), kInk);
	EXPECT_EQ(font.At(24, 15), BGCOLOR);	// where it would be with the default advance
	// The glyphs keep their 20 pixel height.
	EXPECT_EQ(font.At(9, 24), kInk);
	EXPECT_EQ(font.At(9, 32), BGCOLOR);
	// The cursor block is 20 by 40 from (64, 5).
	EXPECT_EQ(font.At(66, 7), kInk);
	EXPECT_EQ(font.At(82, 43), kInk);
	EXPECT_EQ(font.At(87, 43), BGCOLOR);
	EXPECT_EQ(font.At(70, 48), BGCOLOR);
	EXPECT_FLOAT_EQ(font.view.CharWidth(), 20);
	EXPECT_FLOAT_EQ(font.view.CharHeight(), 40);
}


TEST(DigitalFontTest, ManySegmentsAllReachTheBitmap)
{
	// 40 eights need 280 segments, more than one line array holds.
	const std::string eights(40, '8');
	Font font(eights.c_str(), BRect(0, 0, 620, 30));
	font.view.Draw(BRect());
	for (int i = 0; i < 40; i++) {
		const int32 left = 4 + 15 * i;
		ASSERT_EQ(font.At(left + 5, 15), kInk) << "character " << i;
		ASSERT_EQ(font.At(left + 10, 20), kInk) << "character " << i;
	}
}


TEST(DigitalFontTest, TextNeverOverrunsItsBuffer)
{
	const std::string longText(700, '7');

	DigitalFont made(BRect(0, 0, 95, 30), "", longText.c_str(), true);
	EXPECT_EQ(strlen(made.GetText()), 511u);

	DigitalFont set(BRect(0, 0, 95, 30), "", "", false);
	set.SetText(longText.c_str());
	EXPECT_EQ(strlen(set.GetText()), 511u);
	EXPECT_EQ(set.GetText()[510], '7');

	DigitalFont typed(BRect(0, 0, 95, 30), "", "", false);
	typed.KeyDown(longText.c_str(), (int32)longText.size());
	EXPECT_EQ(strlen(typed.GetText()), 511u);
	typed.KeyDown("\b", 1);
	typed.KeyDown("Q", 1);
	EXPECT_EQ(strlen(typed.GetText()), 511u);
	EXPECT_EQ(typed.GetText()[510], 'Q');
}


TEST(DigitalFontTest, ConstructorKeepsTextAsGivenSetTextUpperCases)
{
	DigitalFont font(BRect(0, 0, 95, 30), "", "ab\xe9z", false);
	EXPECT_STREQ(font.GetText(), "ab\xe9z");
	font.SetText("name-\xe9q 9");
	EXPECT_STREQ(font.GetText(), "NAME-\xe9Q 9");
	font.SetText(nullptr);
	EXPECT_STREQ(font.GetText(), "");
}


TEST(DigitalFontTest, KeysEditTheText)
{
	DigitalFont font(BRect(0, 0, 95, 30), "", "", false);
	font.KeyDown("\b", 1);
	EXPECT_STREQ(font.GetText(), "");
	font.KeyDown("ab-1 ", 5);
	EXPECT_STREQ(font.GetText(), "AB-1 ");
	// Other bytes are ignored, among them the bytes of a UTF-8 letter.
	font.KeyDown("!.\t\x1c\xc3\xa9", 6);
	EXPECT_STREQ(font.GetText(), "AB-1 ");
	font.KeyDown("\b\b", 2);
	EXPECT_STREQ(font.GetText(), "AB-");
	font.KeyDown("zZ9", 3);
	EXPECT_STREQ(font.GetText(), "AB-ZZ9");
}


TEST(DigitalFontTest, ColourSetters)
{
	DigitalFont font(BRect(0, 0, 95, 30), "", "", true);
	font.SetCharColor(make_color(1, 2, 3, 77));
	font.SetCharColor(255, 0, 0x1ff);
	EXPECT_EQ(font.CharColor().red, 255);
	EXPECT_EQ(font.CharColor().green, 0);
	EXPECT_EQ(font.CharColor().blue, 0xff);
	EXPECT_EQ(font.CharColor().alpha, 77);
	font.SetCharColor(make_color(9, 8, 7, 6));
	EXPECT_EQ(font.CharColor().alpha, 6);

	font.SetBackgroundColor(make_color(0, 0, 0, 44));
	font.SetBackgroundColor(0x100 + 10, 20, 30);
	EXPECT_EQ(font.BackgroundColor().red, 10);
	EXPECT_EQ(font.BackgroundColor().blue, 30);
	EXPECT_EQ(font.BackgroundColor().alpha, 44);
}


TEST(DigitalFontTest, DrawsDirectlyWhenNotOffscreen)
{
	// Without an off-screen bitmap there is nothing of its own to read; it must still not crash
	// outside a window.
	DigitalFont font(BRect(0, 0, 95, 30), "", "0123456789", false);
	font.SetBackgroundColor(0, 0, 0);
	font.Draw(BRect());
	EXPECT_EQ(font.OffscreenBitmap(), nullptr);
}


// #pragma mark - in a window


TEST(DigitalFontOnScreenTest, SetTextShowsAtOnce)
{
	DigitalFont* font = new DigitalFont(BRect(10, 20, 105, 50), "score", "000000", true);
	font->SetBackgroundColor(BGCOLOR);
	OnScreen screen(font);
	BAutolock lock(screen.window);
	// Window coordinates: the view's (4, 15) is the first cell's left stroke.
	font->SetText("  1");
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 4, 20 + 15), BGCOLOR);
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 39, 20 + 15), kInk);
	font->SetText("8");
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 4, 20 + 15), kInk);
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 10 + 39, 20 + 15), BGCOLOR);
}


TEST(DigitalFontOnScreenTest, EnterAsksTheWindowToCloseAndKeepsTheText)
{
	DigitalFont* font = new DigitalFont(BRect(0, 0, 200, 30), "", "", true);
	font->SetBackgroundColor(0, 0, 0);
	font->SetCharColor(255, 0, 0);
	OnScreen screen(font);
	{
		BAutolock lock(screen.window);
		font->MakeFocus(true);
	}
	screen.Display()->TypeKey(screen.window, "a");
	screen.Display()->TypeKey(screen.window, "7");
	screen.Display()->TypeKey(screen.window, "\n");
	ASSERT_TRUE(screen.app.WaitForIdle());
	EXPECT_EQ(screen.window->quitRequests.load(), 1);
	BAutolock lock(screen.window);
	EXPECT_STREQ(font->GetText(), "A7");
	EXPECT_EQ(screen.Display()->PixelAt(screen.window, 4, 5), RGB(255, 0, 0));
}


TEST(DigitalFontOnScreenTest, EveryDrawAdvancesTheBlink)
{
	DigitalFont* font = new DigitalFont(BRect(0, 0, 200, 30), "", "", true);
	font->SetBackgroundColor(0, 0, 0);
	font->SetCharColor(0, 255, 0);
	OnScreen screen(font);
	BAutolock lock(screen.window);
	font->ShowCursor();
	const int32 start = font->BlinkCount();
	font->KeyDown("A", 1);
	EXPECT_EQ(font->BlinkCount(), start + 1);
	font->KeyDown("\b", 1);	// changes the text and still redraws
	EXPECT_EQ(font->BlinkCount(), start + 2);
	font->Pulse();
	EXPECT_EQ(font->BlinkCount(), start + 3);
	font->SetText("B");
	EXPECT_EQ(font->BlinkCount(), start + 4);
	font->SetCharSize(10, 20);
	EXPECT_EQ(font->BlinkCount(), start + 5);
	// The cursor after "B" shows in the phase of the count before the last draw.
	const rgb_color cursor = screen.Display()->PixelAt(screen.window, 24, 15);
	EXPECT_EQ(cursor, (start + 4) % 2 == 1 ? RGB(0, 255, 0) : RGB(0, 0, 0));
}


TEST(DigitalFontOnScreenTest, PulseWithoutCursorDrawsNothing)
{
	DigitalFont* font = new DigitalFont(BRect(0, 0, 200, 30), "", "", true);
	font->SetBackgroundColor(0, 0, 0);
	OnScreen screen(font);
	BAutolock lock(screen.window);
	const int32 published = screen.Display()->PublishCount(screen.window);
	font->Pulse();
	font->Pulse();
	EXPECT_EQ(screen.Display()->PublishCount(screen.window), published);
	EXPECT_EQ(font->BlinkCount(), 0);
}
