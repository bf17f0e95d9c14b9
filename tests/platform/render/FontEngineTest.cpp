// The font engine: faces, widths, heights, glyphs on their baseline, fallbacks, threads.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace BPrivate {
namespace {

// Pixels hold alpha in the top byte, then red, green and blue.
constexpr uint32 kBlack = 0xff000000u;
constexpr uint32 kWhite = 0xffffffffu;

// Changes a copy, so the shared system fonts keep their own size. The flags are replaced and not
// added to: the default of 0 leaves antialiasing on.
BFont
font_of(const BFont* base, float size, uint32 flags = 0)
{
	BFont font(base);
	font.SetSize(size);
	font.SetFlags(flags);
	return font;
}

// Measures up to the first NUL. Tests of embedded NULs, partial lengths or null text call
// StringWidth directly.
float
width_of(const BFont& font, const char* text)
{
	return FontEngine::Default().StringWidth(font, text, (int32)strlen(text));
}

// The rows and columns that hold ink.
struct Ink {
	// Starts inverted, so the first marked pixel sets all four edges. With no ink, bottom stays at
	// -1, which is how a test can tell that nothing was drawn.
	int32 top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

// The background must be the colour the surface was filled with, or the untouched pixels would
// count as ink.
Ink
ink_of(const TestSurface& s, uint32 background = kBlack)
{
	Ink ink;
	for (const auto& [x, y] : s.Marked(background)) {
		ink.top = std::min(ink.top, y);
		ink.bottom = std::max(ink.bottom, y);
		ink.left = std::min(ink.left, x);
		ink.right = std::max(ink.right, x);
	}
	return ink;
}

TEST(FontEngineTest, FindsTheThreeSystemFaces)
{
	EXPECT_TRUE(FontEngine::Default().HasFace(*be_plain_font));
	EXPECT_TRUE(FontEngine::Default().HasFace(*be_bold_font));
	EXPECT_TRUE(FontEngine::Default().HasFace(*be_fixed_font));
}

TEST(FontEngineTest, WidthGrowsWithTheTextAndTheSize)
{
	BFont font = font_of(be_plain_font, 12);
	EXPECT_EQ(0, width_of(font, ""));
	float one = width_of(font, "H");
	float two = width_of(font, "HH");
	float three = width_of(font, "HHH");
	EXPECT_GT(one, 4);
	EXPECT_LT(one, 12);
	// Exact multiples hold only if an advance is the same at each position and the pair "HH" is
	// not kerned.
	EXPECT_FLOAT_EQ(2 * one, two);
	EXPECT_FLOAT_EQ(3 * one, three);
	EXPECT_GT(width_of(font, "PAUSED"), width_of(font, "PAUSE"));
	float big = width_of(font_of(be_plain_font, 24), "HHHH");
	// Four letters at twice the size should be 8 times one letter; the slack is one pixel for each
	// letter.
	EXPECT_NEAR(2 * 4 * one, big, 4);
	// Only the bytes asked for count.
	EXPECT_FLOAT_EQ(one, FontEngine::Default().StringWidth(font, "HHH", 1));
}

TEST(FontEngineTest, FixedFontHasOneAdvance)
{
	BFont font = font_of(be_fixed_font, 12);
	EXPECT_FLOAT_EQ(width_of(font, "iiii"), width_of(font, "MMMM"));
	BFont plain = font_of(be_plain_font, 12);
	// The proportional face is the control: it shows that equal widths above come from the fixed
	// face and not from an engine that ignores the letters.
	EXPECT_LT(width_of(plain, "iiii"), width_of(plain, "MMMM"));
}

TEST(FontEngineTest, KerningPullsPairsTogether)
{
	for (const BFont* base : {be_plain_font, be_bold_font}) {
		// At 48 pixels the kerning is large enough to stand out from rounding.
		BFont font = font_of(base, 48);
		// The skip leaves the whole test, so a plain face without kerning also keeps the bold one
		// from being checked.
		if (!FontEngine::Default().HasKerning(font))
			GTEST_SKIP() << "the face found has no pair kerning";
		EXPECT_LT(width_of(font, "AV"), width_of(font, "A") + width_of(font, "V"));
		EXPECT_FLOAT_EQ(width_of(font, "HH"), 2 * width_of(font, "H"));
	}
}

TEST(FontEngineTest, HeightIsInPixels)
{
	font_height h12, h24;
	FontEngine::Default().GetHeight(font_of(be_plain_font, 12), &h12);
	FontEngine::Default().GetHeight(font_of(be_plain_font, 24), &h24);
	EXPECT_GT(h12.ascent, h12.descent);
	EXPECT_GT(h12.descent, 0);
	EXPECT_GE(h12.leading, 0);
	EXPECT_GE(h12.ascent + h12.descent, 12);
	EXPECT_LE(h12.ascent + h12.descent, 17);
	// Twice the size should give twice the height; two pixels are left for rounding.
	EXPECT_NEAR(2 * h12.ascent, h24.ascent, 2);
	EXPECT_NEAR(2 * h12.descent, h24.descent, 2);

	// Starting from ones shows that GetHeight really writes zeros: a struct left untouched would
	// add up to 3.
	font_height zero = {1, 1, 1};
	FontEngine::Default().GetHeight(font_of(be_plain_font, 0), &zero);
	EXPECT_EQ(0, zero.ascent + zero.descent + zero.leading);
}

struct BaselineCase {
	const char* name;
	const BFont* base;
	float size;
	uint32 flags;
};

class BaselineTest : public ::testing::TestWithParam<BaselineCase> {};

TEST_P(BaselineTest, CapitalSitsOnTheBaseline)
{
	const BaselineCase& c = GetParam();
	BFont font = font_of(c.base, c.size, c.flags);
	TestSurface s(60, 60);
	// The y passed to DrawString is the row just below a capital's feet, so with 40 here the last
	// inked row of "H" is 39.
	const int32 baseline = 40;
	float advance = FontEngine::Default().DrawString(s.Get(), s.All(), font, "H", 1,
		BPoint(5, baseline), make_color(255, 255, 255), B_OP_COPY);
	Ink ink = ink_of(s);
	ASSERT_GE(ink.bottom, 0) << "nothing drawn";
	EXPECT_EQ(baseline - 1, ink.bottom) << s.Picture();
	// A capital is about three quarters of the em tall.
	EXPECT_NEAR(c.size * 0.73f, baseline - ink.top, 2) << s.Picture();
	// The ink stays between the pen's start and the returned advance, so that the next letter
	// would not run into it.
	EXPECT_GE(ink.left, 5);
	EXPECT_LT(ink.right, 5 + advance);
	// Drawing and measuring must agree, or text placed by its width would be off.
	EXPECT_FLOAT_EQ(width_of(font, "H"), advance);

	// "g" reaches below the baseline.
	TestSurface g(60, 60);
	FontEngine::Default().DrawString(g.Get(), g.All(), font, "g", 1, BPoint(5, baseline),
		make_color(255, 255, 255), B_OP_COPY);
	EXPECT_GT(ink_of(g).bottom, baseline);
}

// Both faces run with and without antialiasing, since the two kinds of glyph must sit on the same
// baseline. The last argument takes each test's name from the case, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faces, BaselineTest, ::testing::Values(
	BaselineCase{"Plain12", be_plain_font, 12, 0},
	BaselineCase{"Plain12OneBit", be_plain_font, 12, B_DISABLE_ANTIALIASING},
	BaselineCase{"Bold24", be_bold_font, 24, 0},
	BaselineCase{"Bold24OneBit", be_bold_font, 24, B_DISABLE_ANTIALIASING}),
	[](const ::testing::TestParamInfo<BaselineCase>& info) { return std::string(info.param.name); });

TEST(FontEngineTest, OneBitGlyphsHaveOnlyTwoColours)
{
	TestSurface s(200, 40);
	FontEngine::Default().DrawString(s.Get(), s.All(),
		font_of(be_bold_font, 24, B_DISABLE_ANTIALIASING), "GAME OVER", 9, BPoint(2, 30),
		make_color(255, 255, 255), B_OP_COPY);
	// Gathers every pixel of the surface, background included. Equality with the pair then shows
	// that both colours occur and that no blended one does.
	std::set<uint32> colours;
	for (int32 y = 0; y < s.Height(); y++)
		for (int32 x = 0; x < s.Width(); x++)
			colours.insert(s.At(x, y));
	EXPECT_EQ((std::set<uint32>{kBlack, kWhite}), colours);
}

TEST(FontEngineTest, AntialiasedGlyphsBlendTheirEdges)
{
	TestSurface s(200, 40);
	FontEngine::Default().DrawString(s.Get(), s.All(), font_of(be_bold_font, 24), "GAME OVER", 9,
		BPoint(2, 30), make_color(255, 255, 255), B_OP_COPY);
	int32 partial = 0;
	for (int32 y = 0; y < s.Height(); y++) {
		for (int32 x = 0; x < s.Width(); x++) {
			rgb_color c = s.ColorAt(x, y);
			// White over opaque black can only give greys, so a difference between components
			// would mean that they were blended apart.
			EXPECT_TRUE(c.red == c.green && c.green == c.blue && c.alpha == 255);
			if (c.red != 0 && c.red != 255)
				partial++;
		}
	}
	EXPECT_GT(partial, 20);
}

TEST(FontEngineTest, OneBitGlyphsGoThroughTheMode)
{
	// The surface starts as red 100. Adding 100 to each component gives (200, 100, 100), which is
	// 0xffc86464, where copy mode would have left plain grey.
	TestSurface s(40, 40, 0xff640000u);
	FontEngine::Default().DrawString(s.Get(), s.All(), font_of(be_bold_font, 24,
		B_DISABLE_ANTIALIASING), "H", 1, BPoint(4, 30), make_color(100, 100, 100), B_OP_ADD);
	std::set<uint32> colours;
	for (int32 y = 0; y < s.Height(); y++)
		for (int32 x = 0; x < s.Width(); x++)
			colours.insert(s.At(x, y));
	EXPECT_EQ((std::set<uint32>{0xff640000u, 0xffc86464u}), colours);
}

TEST(FontEngineTest, DrawsOnlyInsideTheClip)
{
	BFont font = font_of(be_bold_font, 24, B_DISABLE_ANTIALIASING);
	TestSurface whole(60, 40), part(60, 40);
	FontEngine::Default().DrawString(whole.Get(), whole.All(), font, "HH", 2, BPoint(2, 30),
		make_color(255, 255, 255), B_OP_COPY);
	// Clip edges are inclusive. The bottom, 39, is the surface's last row, so the filter below has
	// no need to test it.
	ClipRect clip = {10, 15, 25, 39};
	FontEngine::Default().DrawString(part.Get(), clip, font, "HH", 2, BPoint(2, 30),
		make_color(255, 255, 255), B_OP_COPY);
	std::set<std::pair<int32, int32>> inside;
	for (const auto& p : whole.Marked())
		if (p.first >= 10 && p.first <= 25 && p.second >= 15)
			inside.insert(p);
	// Without this, two empty sets would compare equal and the test would pass with nothing drawn.
	EXPECT_FALSE(inside.empty());
	EXPECT_EQ(inside, part.Marked());

	// Text far off the surface or at absurd positions draws nothing and does not fail.
	TestSurface none(10, 10);
	FontEngine::Default().DrawString(none.Get(), none.All(), font, "HH", 2, BPoint(-1e30f, 1e30f),
		make_color(255, 255, 255), B_OP_COPY);
	FontEngine::Default().DrawString(none.Get(), none.All(), font, "HH", 2, BPoint(500, 5),
		make_color(255, 255, 255), B_OP_COPY);
	EXPECT_TRUE(none.Marked().empty());
}

TEST(FontEngineTest, MalformedTextIsSafe)
{
	BFont font = font_of(be_plain_font, 12);
	// Holds a three-byte sequence cut short before 'B', a byte that never occurs in UTF-8 and a
	// lead byte at the very end. There is no closing NUL, so only the length keeps the decoder
	// inside the array.
	const char broken[] = {'A', (char)0xe2, (char)0x82, 'B', (char)0xff, (char)0xc3};
	float width = FontEngine::Default().StringWidth(font, broken, sizeof(broken));
	// Malformed bytes must take up some width and must not swallow the letters around them.
	EXPECT_GT(width, width_of(font, "AB"));
	// A NUL ends the text even when the length says more.
	EXPECT_FLOAT_EQ(width_of(font, "A"), FontEngine::Default().StringWidth(font, "A\0B", 3));
	// Two bytes of UTF-8 make one letter.
	EXPECT_FLOAT_EQ(width_of(font, "e"), width_of(font, "\xc3\xa9"));
	// Checks only that drawing the broken text returns; which pixels it marks is left open.
	TestSurface s(40, 20);
	FontEngine::Default().DrawString(s.Get(), s.All(), font, broken, sizeof(broken),
		BPoint(1, 15), make_color(255, 255, 255), B_OP_COPY);
	EXPECT_EQ(0, FontEngine::Default().StringWidth(font, nullptr, 4));
	EXPECT_EQ(0, FontEngine::Default().StringWidth(font, "A", -1));
	EXPECT_EQ(0, FontEngine::Default().StringWidth(font_of(be_plain_font, -5), "A", 1));
}

TEST(FontEngineTest, HugeSizesAreMeasuredWithoutHugeGlyphs)
{
	float small = width_of(font_of(be_plain_font, 1000), "H");
	float huge = width_of(font_of(be_plain_font, 10000), "H");
	EXPECT_NEAR(10 * small, huge, 10);
	// The glyph would be thousands of pixels tall on a 20 pixel surface. The call only has to
	// return, so no pixels are compared.
	TestSurface s(20, 20);
	FontEngine::Default().DrawString(s.Get(), s.All(), font_of(be_plain_font, 10000), "H", 1,
		BPoint(0, 19), make_color(255, 255, 255), B_OP_COPY);
}

// Points the process-wide engine at a private fontconfig file. The setting outlasts the test
// object, so it has to be undone before other tests run.
class FontConfigTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/pelmora-fonts-XXXXXX";
		ASSERT_NE(nullptr, mkdtemp(pattern));
		fDirectory = pattern;
	}

	void TearDown() override
	{
		// Goes back to the system's fonts before the folder with the configuration is removed.
		// Doing it here covers tests that fail or skip half-way.
		FontEngine::Default().SetConfigFileForTesting(nullptr);
		// With an error_code, remove_all reports failure there and does not throw out of the
		// teardown.
		std::error_code error;
		std::filesystem::remove_all(fDirectory, error);
	}

	// A configuration whose only fonts are in `fontDirectory` (none when empty).
	std::string WriteConfig(const std::string& fontDirectory)
	{
		std::string path = fDirectory + "/fonts.conf";
		// The stream is closed when the function returns, so the caller passes on a complete file.
		std::ofstream out(path);
		out << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
		if (!fontDirectory.empty())
			out << "<dir>" << fontDirectory << "</dir>\n";
		// The cache lives in the temporary folder too and is removed with it.
		out << "<cachedir>" << fDirectory << "/cache</cachedir>\n</fontconfig>\n";
		return path;
	}

	std::string fDirectory;
};

TEST_F(FontConfigTest, NoFaceAtAllMeasuresAndDrawsNothing)
{
	FontEngine::Default().SetConfigFileForTesting(WriteConfig("").c_str());
	EXPECT_FALSE(FontEngine::Default().HasFace(*be_plain_font));
	EXPECT_EQ(0, width_of(*be_plain_font, "PAUSED"));
	// Asks through BFont itself, which must end in the same zero width as asking the engine.
	EXPECT_EQ(0, be_bold_font->StringWidth("GAME OVER"));
	font_height height = {1, 1, 1};
	be_plain_font->GetHeight(&height);
	EXPECT_EQ(0, height.ascent + height.descent + height.leading);
	TestSurface s(40, 20);
	EXPECT_EQ(0, FontEngine::Default().DrawString(s.Get(), s.All(), *be_plain_font, "H", 1,
		BPoint(1, 15), make_color(255, 255, 255), B_OP_COPY));
	EXPECT_TRUE(s.Marked().empty());

	// And the system's faces come back afterwards.
	FontEngine::Default().SetConfigFileForTesting(nullptr);
	// Shows that an engine which has found no face does not keep that result once the
	// configuration changes.
	EXPECT_GT(width_of(*be_plain_font, "PAUSED"), 0);
}

TEST_F(FontConfigTest, MissingFamilyFallsBackToAnotherFace)
{
	// The only font offered is not DejaVu Sans.
	std::string fonts = fDirectory + "/fonts";
	std::filesystem::create_directory(fonts);
	const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
	if (!std::filesystem::exists(serif))
		GTEST_SKIP() << "no stand-in font file";
	// The copy is the single font in the configured folder, so any face found must be this one,
	// for plain and bold alike.
	std::filesystem::copy_file(serif, fonts + "/Stand-in.ttf");
	FontEngine::Default().SetConfigFileForTesting(WriteConfig(fonts).c_str());
	EXPECT_TRUE(FontEngine::Default().HasFace(*be_bold_font));
	EXPECT_GT(width_of(*be_bold_font, "GAME OVER"), 0);
	TestSurface s(40, 20);
	FontEngine::Default().DrawString(s.Get(), s.All(), *be_plain_font, "H", 1, BPoint(1, 15),
		make_color(255, 255, 255), B_OP_COPY);
	EXPECT_FALSE(s.Marked().empty());
}

TEST(FontEngineThreadTest, SeveralThreadsDrawAtOnce)
{
	BFont font = font_of(be_bold_font, 24, B_DISABLE_ANTIALIASING);
	// Drawn before any thread starts, so it shows what undisturbed drawing gives.
	TestSurface reference(200, 40);
	FontEngine::Default().DrawString(reference.Get(), reference.All(), font, "PAUSED", 6,
		BPoint(2, 30), make_color(255, 255, 255), B_OP_COPY);
	float width = width_of(font, "PAUSED");

	constexpr int kThreads = 4;
	// Every thread has its own surface and width slot, so the engine is what they share. Both
	// vectors have their full size before the threads start and never move.
	std::vector<TestSurface> surfaces(kThreads, TestSurface(200, 40));
	std::vector<float> widths(kThreads, 0);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		// The index is captured by value because the loop goes on changing it; the rest is shared
		// by reference.
		threads.emplace_back([&, t] {
			// Each round copies the same one-bit glyphs to the same place, so twenty rounds must
			// leave the same pixels as one.
			for (int i = 0; i < 20; i++) {
				// Other sizes in between make the threads fight over the face's size.
				widths[t] = width_of(font_of(be_bold_font, 10 + t + i), "x");
				FontEngine::Default().DrawString(surfaces[t].Get(), surfaces[t].All(), font,
					"PAUSED", 6, BPoint(2, 30), make_color(255, 255, 255), B_OP_COPY);
				// This last write is what is compared after the join; the width at the other size
				// is overwritten.
				widths[t] = width_of(font, "PAUSED");
			}
		});
	}
	// All threads must have ended before their surfaces and widths are read.
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < kThreads; t++) {
		EXPECT_EQ(reference.Marked(), surfaces[t].Marked());
		EXPECT_FLOAT_EQ(width, widths[t]);
	}
}

}	// namespace
}	// namespace BPrivate
