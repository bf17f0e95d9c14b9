/*
 * Checks the run-length decoder of the splash picture, on the real data and on small handmade
 * runs. The input is pairs of bytes, a length less one and then a colour index. Expand() returns
 * the number of pixels written, or B_BAD_DATA when a run does not fit the buffer.
 */
#include "Splash.h"
#include "SplashView.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SplashViewTest, PictureExpandsToExactlyItsPixels)
{
	// The 1000 spare bytes hold a marker that shows any write past the picture.
	std::vector<uchar> out(kSplashPixels + 1000, 0xee);
	ssize_t written = SplashView::Expand(splash_raw, splash_raw_size, out.data(), out.size());
	EXPECT_EQ(kSplashPixels, written);
	EXPECT_EQ(0u, splash_raw_size % 2);
	for (size_t i = kSplashPixels; i < out.size(); i++)
		ASSERT_EQ(0xee, out[i]) << "wrote past the picture at " << i;
}

TEST(SplashViewTest, PictureFillsABufferOfItsSizeExactly)
{
	std::vector<uchar> out(kSplashPixels, 0xee);
	EXPECT_EQ(kSplashPixels,
		SplashView::Expand(splash_raw, splash_raw_size, out.data(), out.size()));
	// The picture uses the colour map's real colours, never the transparent entry.
	for (uchar index : out)
		ASSERT_NE(255, index);
}

TEST(SplashViewTest, RunLengthsAreOneMoreThanTheirByte)
{
	struct Case {
		uchar length;
		size_t pixels;
	};
	// Even the longest run, 256 pixels, leaves 44 of the 300 bytes at 7 to prove where it stopped.
	const Case cases[] = {{0, 1}, {1, 2}, {99, 100}, {255, 256}};
	for (const Case& c : cases) {
		const uchar raw[] = {c.length, 42};
		std::vector<uchar> out(300, 7);
		EXPECT_EQ((ssize_t)c.pixels, SplashView::Expand(raw, sizeof(raw), out.data(), out.size()));
		for (size_t i = 0; i < out.size(); i++)
			ASSERT_EQ(i < c.pixels ? 42 : 7, out[i]) << "length byte " << (int)c.length;
	}
}

TEST(SplashViewTest, RunsFollowEachOtherAcrossRows)
{
	// Three pixels of 1, one of 2 and four of 3 make 8, exactly the size of the buffer.
	const uchar raw[] = {2, 1, 0, 2, 3, 3};
	uchar out[8] = {};
	ASSERT_EQ(8, SplashView::Expand(raw, sizeof(raw), out, sizeof(out)));
	const uchar expected[] = {1, 1, 1, 2, 3, 3, 3, 3};
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(expected[i], out[i]) << i;
}

TEST(SplashViewTest, RunThatWouldOverflowIsRefused)
{
	// 200 pixels fit; the second run of 256 does not, and nothing of it is written.
	const uchar raw[] = {199, 5, 255, 9};
	// The runs would need 200 + 256 = 456 pixels, against room for 300.
	std::vector<uchar> out(300, 0);
	std::vector<uchar> buffer(out);
	EXPECT_EQ(B_BAD_DATA, SplashView::Expand(raw, sizeof(raw), buffer.data(), 300));
	for (size_t i = 0; i < 200; i++)
		ASSERT_EQ(5, buffer[i]);
	for (size_t i = 200; i < buffer.size(); i++)
		ASSERT_EQ(0, buffer[i]) << "overflowing run wrote at " << i;
}

TEST(SplashViewTest, RunEndingExactlyAtTheEndFits)
{
	// 256 + 44 = 300 fills the buffer; the extra pair below asks for one pixel more and is
	// refused.
	const uchar raw[] = {255, 5, 43, 6};
	std::vector<uchar> out(300, 0);
	EXPECT_EQ(300, SplashView::Expand(raw, sizeof(raw), out.data(), out.size()));
	EXPECT_EQ(6, out[299]);
	const uchar more[] = {255, 5, 43, 6, 0, 7};
	EXPECT_EQ(B_BAD_DATA, SplashView::Expand(more, sizeof(more), out.data(), out.size()));
}

TEST(SplashViewTest, TrailingOddByteIsIgnored)
{
	// The pair gives two pixels of 5; the 200 has no colour byte after it, so it starts no run.
	const uchar raw[] = {1, 5, 200};
	uchar out[4] = {0, 0, 0, 0};
	EXPECT_EQ(2, SplashView::Expand(raw, sizeof(raw), out, sizeof(out)));
	EXPECT_EQ(0, out[2]);
}
