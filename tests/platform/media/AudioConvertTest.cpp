/*
 * Checks the conversion steps between a sound's raw samples and a device: samples to floats,
 * format limits, channel mapping and rate conversion. Each step is called directly on small arrays
 * whose results can be worked out by hand. Frames are interleaved throughout, so an index into the
 * output is frame times channels plus channel.
 */
#include "audio/AudioConvert.h"
#include "AudioFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace BPrivate;

TEST(AudioConvertTest, SampleTypesBecomeFloats)
{
	// Each array holds -1, -0.5, 0 and 0.5 in its own type. Signed types divide by the size of
	// their lowest value (-64 / 128 = -0.5); unsigned chars are centred on 128 first: (64 - 128) /
	// 128 = -0.5.
	const int8 chars[] = {-128, -64, 0, 64};
	const uint8 uchars[] = {0, 64, 128, 192};
	const int16 shorts[] = {-32768, -16384, 0, 16384};
	const int32 ints[] = {INT32_MIN, -(1 << 30), 0, 1 << 30};
	const float floats[] = {-1.0f, -0.5f, 0.0f, 0.5f};
	struct Case {
		uint32 type;
		const void* data;
	} cases[] = {
		{media_raw_audio_format::B_AUDIO_CHAR, chars},
		{media_raw_audio_format::B_AUDIO_UCHAR, uchars},
		{media_raw_audio_format::B_AUDIO_SHORT, shorts},
		{media_raw_audio_format::B_AUDIO_INT, ints},
		{media_raw_audio_format::B_AUDIO_FLOAT, floats},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.type);
		float out[4];
		audio_to_float(c.data, RawFormat(44100, 1, c.type), 4, out);
		EXPECT_FLOAT_EQ(out[0], -1.0f);
		EXPECT_FLOAT_EQ(out[1], -0.5f);
		EXPECT_FLOAT_EQ(out[2], 0.0f);
		EXPECT_FLOAT_EQ(out[3], 0.5f);
	}
}

TEST(AudioConvertTest, FloatsThatAreNotFiniteOrTooLoudAreTamed)
{
	const float in[] = {std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::infinity(), 7.0f, -3.0f};
	float out[4];
	audio_to_float(in, RawFormat(44100, 1, media_raw_audio_format::B_AUDIO_FLOAT), 4, out);
	// NaN and infinity become silence; infinity is not clamped to full scale as the finite 7.0 is.
	EXPECT_EQ(out[0], 0.0f);
	EXPECT_EQ(out[1], 0.0f);
	EXPECT_EQ(out[2], 1.0f);
	EXPECT_EQ(out[3], -1.0f);
}

TEST(AudioConvertTest, FormatsOutsideTheLimitsAreRefused)
{
	EXPECT_TRUE(audio_format_is_valid(RawFormat(44100, 2, media_raw_audio_format::B_AUDIO_SHORT)));
	EXPECT_TRUE(audio_format_is_valid(RawFormat(8000, 8, media_raw_audio_format::B_AUDIO_UCHAR)));
	EXPECT_FALSE(audio_format_is_valid(RawFormat(44100, 0, media_raw_audio_format::B_AUDIO_SHORT)));
	EXPECT_FALSE(audio_format_is_valid(RawFormat(44100, 9, media_raw_audio_format::B_AUDIO_SHORT)));
	EXPECT_FALSE(audio_format_is_valid(RawFormat(0, 2, media_raw_audio_format::B_AUDIO_SHORT)));
	// NaN compares false with every bound, so a check that only looks for values too low or too
	// high would let it pass.
	EXPECT_FALSE(audio_format_is_valid(RawFormat(std::nanf(""), 2,
		media_raw_audio_format::B_AUDIO_SHORT)));
	EXPECT_FALSE(audio_format_is_valid(RawFormat(1e9f, 2, media_raw_audio_format::B_AUDIO_SHORT)));
	EXPECT_FALSE(audio_format_is_valid(RawFormat(44100, 2, 0x77)));
	EXPECT_FALSE(audio_format_is_valid(media_raw_audio_format::wildcard));
}

TEST(AudioConvertTest, ChannelsAreMappedForMonoAndStereoDevices)
{
	const float mono[] = {0.25f, -0.5f};
	float stereo[4];
	// The arguments are input, its channels, frames, output and its channels. One channel is
	// copied to both sides.
	audio_map_channels(mono, 1, 2, stereo, 2);
	EXPECT_EQ(std::vector<float>(stereo, stereo + 4),
		(std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));

	const float pair[] = {0.5f, 0.1f, -0.2f, 0.6f};
	float down[2];
	audio_map_channels(pair, 2, 2, down, 1);
	// Two channels are averaged, not added, which keeps the result in range: (0.5 + 0.1) / 2 = 0.3
	// and (-0.2 + 0.6) / 2 = 0.2.
	EXPECT_FLOAT_EQ(down[0], 0.3f);
	EXPECT_FLOAT_EQ(down[1], 0.2f);

	// Past the second channel nothing is heard.
	const float four[] = {0.1f, 0.2f, 0.9f, 0.9f};
	float two[2];
	audio_map_channels(four, 4, 1, two, 2);
	EXPECT_FLOAT_EQ(two[0], 0.1f);
	EXPECT_FLOAT_EQ(two[1], 0.2f);
}

TEST(AudioConvertTest, ResampledLengthFollowsTheRates)
{
	struct Case {
		size_t frames;
		double from, to;
		size_t expected;
	} cases[] = {
		{1000, 22050, 44100, 2000},
		{1000, 44100, 44100, 1000},
		{1000, 44100, 22050, 500},
		{441, 44100, 48000, 480},
		{0, 22050, 44100, 0},
		{1, 8000, 48000, 6},
	};
	// The length is frames * to / from, for example 441 * 48000 / 44100 = 480.
	for (const Case& c : cases)
		EXPECT_EQ(audio_resampled_length(c.frames, c.from, c.to), c.expected)
			<< c.frames << " at " << c.from << " to " << c.to;
}

TEST(AudioConvertTest, LinearResamplingInterpolatesBetweenFrames)
{
	// Two channels: a ramp on the left, its negative on the right.
	std::vector<float> source;
	for (int i = 0; i < 8; i++) {
		source.push_back(i * 0.1f);
		source.push_back(-i * 0.1f);
	}
	std::vector<float> out;
	audio_resample(source.data(), 8, 2, 22050, 44100, out);
	ASSERT_EQ(out.size(), 32u);
	// At double rate, output frame 2i lands on source frame i and frame 2i + 1 halfway to the
	// next. For i = 3, out[12] is 0.3, out[14] is 0.35 and out[15] is -0.35. The loop stops at 7
	// because source frame 7 has no successor.
	for (int i = 0; i < 7; i++) {
		EXPECT_NEAR(out[4 * i], i * 0.1f, 1e-6) << i;
		EXPECT_NEAR(out[4 * i + 2], (i + 0.5f) * 0.1f, 1e-6) << i;
		EXPECT_NEAR(out[4 * i + 3], -(i + 0.5f) * 0.1f, 1e-6) << i;
	}
	// The last frame has nothing after it to move towards.
	EXPECT_NEAR(out[30], 0.7f, 1e-6);

	audio_resample(source.data(), 8, 2, 44100, 22050, out);
	// The vector still held 32 samples; a size of 8 shows that its contents are replaced, not
	// appended to. At half rate every second source frame is taken, so output frame 3 is source
	// frame 6.
	ASSERT_EQ(out.size(), 8u);
	EXPECT_NEAR(out[2], 0.2f, 1e-6);
	EXPECT_NEAR(out[6], 0.6f, 1e-6);
}
