/*
 * Drives a Mixer by hand, with the test standing in for the audio device that calls Mix(). Voices
 * are made by MakeVoice, handed over with Add, summed by Mix and released by Collect or one of the
 * Remove calls; onFree callbacks count the releases. Most expected values are a level times 32767,
 * rounded to the nearest integer. The last test runs Mix on a second thread while voices are added
 * and removed.
 */
#include "audio/Mixer.h"
#include "AudioFormats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace BPrivate;

namespace {

const media_raw_audio_format kStereo16 = RawFormat(44100, 2, media_raw_audio_format::B_AUDIO_SHORT);

// A voice of `frames` frames of one value, already in the mixer's format.
std::unique_ptr<MixerVoice>
Constant(const Mixer& mixer, float value, size_t frames)
{
	std::vector<float> data(frames * mixer.Channels(), value);
	media_raw_audio_format format = RawFormat(mixer.Format().frame_rate, mixer.Channels(),
		media_raw_audio_format::B_AUDIO_FLOAT);
	// `data` is gone once this returns, so the voice has to carry its own samples.
	return mixer.MakeVoice(data.data(), format, frames);
}

std::vector<int16>
Mix16(Mixer& mixer, size_t frames)
{
	// Filled with a non-zero pattern, so that samples Mix leaves unwritten are not mistaken for
	// silence.
	std::vector<int16> out(frames * mixer.Channels(), 0x5555);
	mixer.Mix(out.data(), frames);
	return out;
}

}	// namespace

TEST(MixerTest, SilenceWithoutVoices)
{
	Mixer mixer(kStereo16);
	std::vector<int16> out(1024, 123);
	// Without voices Mix returns false but still has to overwrite the whole buffer.
	EXPECT_FALSE(mixer.Mix(out.data(), 512));
	for (int16 sample : out)
		ASSERT_EQ(sample, 0);
}

TEST(MixerTest, OverlappingSoundsAreSummed)
{
	Mixer mixer(kStereo16);
	mixer.Add(Constant(mixer, 0.25f, 300));
	std::vector<int16> out = Mix16(mixer, 100);
	// 0.25 * 32767 = 8191.75, rounded to 8192.
	EXPECT_EQ(out[0], 8192);
	EXPECT_EQ(out[199], 8192);

	// The second starts while the first plays; both are heard until the first ends.
	mixer.Add(Constant(mixer, 0.5f, 400));
	out = Mix16(mixer, 300);
	// The first voice has 200 of its 300 frames left: frames 0 to 199 carry 0.75 * 32767 = 24575,
	// and from frame 200 on only the second voice's 0.5 remains.
	EXPECT_EQ(out[0], 24575);
	EXPECT_EQ(out[2 * 199 + 1], 24575);
	EXPECT_EQ(out[2 * 200], 16384);
	EXPECT_EQ(out[2 * 299 + 1], 16384);

	EXPECT_TRUE(mixer.HasVoices());
	out = Mix16(mixer, 150);
	// The second voice has 100 of its 400 frames left, so the other 50 are silent.
	EXPECT_EQ(out[2 * 99], 16384);
	EXPECT_EQ(out[2 * 100], 0);
	EXPECT_FALSE(mixer.HasVoices());
}

TEST(MixerTest, LoudSumsAreClampedNotWrapped)
{
	struct Case {
		float a, b;
		// The sum is clamped to -1..1 before scaling, so the lowest result is -32767, not -32768.
		// The third case stays in range: 0.875 - 0.375 = 0.5.
		int16 expected;
	} cases[] = {{0.75f, 0.75f, 32767}, {-0.75f, -0.75f, -32767}, {0.875f, -0.375f, 16384}};
	for (const Case& c : cases) {
		Mixer mixer(kStereo16);
		mixer.Add(Constant(mixer, c.a, 64));
		mixer.Add(Constant(mixer, c.b, 64));
		std::vector<int16> out = Mix16(mixer, 64);
		EXPECT_EQ(out[0], c.expected) << c.a << " + " << c.b;
		EXPECT_EQ(out[127], c.expected) << c.a << " + " << c.b;
	}

	Mixer floats(RawFormat(48000, 1, media_raw_audio_format::B_AUDIO_FLOAT));
	floats.Add(Constant(floats, 0.8f, 16));
	floats.Add(Constant(floats, 0.8f, 16));
	std::vector<float> out(16);
	floats.Mix(out.data(), 16);
	EXPECT_EQ(out[0], 1.0f);
	EXPECT_EQ(out[15], 1.0f);
}

TEST(MixerTest, Resamples22050Mono8BitTo44100Stereo16Bit)
{
	Mixer mixer(kStereo16);
	// Unsigned 8-bit: 192 is half of full scale, 64 its negative.
	std::vector<uint8> source(1000);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = i < 500 ? 192 : 64;
	auto voice = mixer.MakeVoice(source.data(),
		RawFormat(22050, 1, media_raw_audio_format::B_AUDIO_UCHAR), source.size());
	ASSERT_NE(voice, nullptr);
	EXPECT_EQ(voice->frames, 2000u);
	mixer.Add(std::move(voice));

	std::vector<int16> out = Mix16(mixer, 2100);
	EXPECT_EQ(out[0], 16384);
	EXPECT_EQ(out[1], 16384);
	// Output frame 997 lies at source position 498.5, between two high frames. Frame 999 lies at
	// 499.5, between 0.5 and -0.5, and so gives 0.
	EXPECT_EQ(out[2 * 997 + 1], 16384);
	// Halfway between the last high frame and the first low one.
	EXPECT_EQ(out[2 * 999], 0);
	EXPECT_EQ(out[2 * 1000], -16384);
	EXPECT_EQ(out[2 * 1999 + 1], -16384);
	// The source makes 2000 output frames; the last 100 requested are silence.
	EXPECT_EQ(out[2 * 2000], 0);
	EXPECT_FALSE(mixer.HasVoices());
}

TEST(MixerTest, UnreadableFormatsGiveNoVoice)
{
	Mixer mixer(kStereo16);
	int16 data[4] = {};
	EXPECT_EQ(mixer.MakeVoice(data, RawFormat(44100, 0, media_raw_audio_format::B_AUDIO_SHORT), 2),
		nullptr);
	EXPECT_EQ(mixer.MakeVoice(data, RawFormat(44100, 1, 0x42), 2), nullptr);
	EXPECT_EQ(mixer.MakeVoice(nullptr,
		RawFormat(44100, 1, media_raw_audio_format::B_AUDIO_SHORT), 2), nullptr);
}

TEST(MixerTest, ChannelVolumeAndStopApplyToTheirVoicesOnly)
{
	Mixer mixer(kStereo16);
	auto quiet = std::make_shared<MixerChannel>();
	quiet->volume = 0.5f;
	auto paused = std::make_shared<MixerChannel>();
	paused->running = false;

	auto a = Constant(mixer, 0.5f, 100);
	a->channel = quiet;
	auto b = Constant(mixer, 0.25f, 100);
	b->channel = paused;
	int32 idB = mixer.Add(std::move(b));
	mixer.Add(std::move(a));

	std::vector<int16> out = Mix16(mixer, 100);
	// Only the running channel is heard: 0.5 at volume 0.5 is 0.25. The paused voice adds nothing
	// and does not advance, which is why it can still fill all 100 frames below.
	EXPECT_EQ(out[0], 8192);
	EXPECT_TRUE(mixer.IsPlaying(idB));

	// A stopped channel's voice kept its place and plays from its start when resumed.
	paused->running = true;
	out = Mix16(mixer, 100);
	EXPECT_EQ(out[0], 8192);
	EXPECT_EQ(out[199], 8192);
	EXPECT_FALSE(mixer.IsPlaying(idB));
}

TEST(MixerTest, VoicesAreFreedByCollectNotByTheAudioSide)
{
	Mixer mixer(kStereo16);
	int freed = 0;
	auto voice = Constant(mixer, 0.1f, 10);
	voice->onFree = [&freed] { freed++; };
	int32 id = mixer.Add(std::move(voice));
	EXPECT_TRUE(mixer.IsPlaying(id));

	Mix16(mixer, 64);
	EXPECT_FALSE(mixer.IsPlaying(id));
	// The voice ended within Mix, yet its callback waits for Collect, so nothing is released on
	// the thread that mixes.
	EXPECT_EQ(freed, 0);
	mixer.Collect();
	EXPECT_EQ(freed, 1);
}

TEST(MixerTest, RemoveFreesQueuedAndPlayingVoices)
{
	Mixer mixer(kStereo16);
	auto mine = std::make_shared<MixerChannel>();
	int freed = 0;
	std::vector<int32> ids;
	for (int i = 0; i < 4; i++) {
		auto voice = Constant(mixer, 0.1f, 1000);
		voice->onFree = [&freed] { freed++; };
		if (i < 3)
			voice->channel = mine;
		ids.push_back(mixer.Add(std::move(voice)));
		if (i == 0)
			Mix16(mixer, 10);	// one is playing, the others still queued
	}

	// With a channel given, Remove only takes a voice of that channel; ids[3] has none.
	EXPECT_FALSE(mixer.Remove(ids[3], mine.get()));
	EXPECT_TRUE(mixer.Remove(ids[1], mine.get()));
	EXPECT_FALSE(mixer.Remove(ids[1]));
	EXPECT_EQ(freed, 1);
	mixer.RemoveChannel(mine.get());
	// ids[0], already playing, and ids[2], still queued, go together; ids[1] was freed before.
	EXPECT_EQ(freed, 3);
	EXPECT_FALSE(mixer.IsPlaying(ids[0]));
	EXPECT_TRUE(mixer.IsPlaying(ids[3]));

	std::vector<int16> out = Mix16(mixer, 10);
	EXPECT_EQ(out[0], 3277);
	mixer.RemoveAll();
	EXPECT_EQ(freed, 4);
	EXPECT_FALSE(mixer.HasVoices());
}

TEST(MixerTest, HandingOverWhileTheAudioSideMixes)
{
	Mixer mixer(kStereo16);
	std::atomic<bool> done{false};
	std::atomic<int> freed{0};
	std::thread audio([&] {
		std::vector<int16> out(2 * 256);
		while (!done.load())
			mixer.Mix(out.data(), 256);
	});
	for (int i = 0; i < 300; i++) {
		auto voice = Constant(mixer, 0.01f, 200);
		voice->onFree = [&freed] { freed++; };
		int32 id = mixer.Add(std::move(voice));
		// Some voices are withdrawn at once, when the audio thread may not have seen them, may be
		// playing them or may have finished them.
		if (i % 7 == 0)
			mixer.Remove(id);
		mixer.Collect();
	}
	done = true;
	audio.join();
	// Whatever is still queued, playing or awaiting collection is released here, so each of the
	// 300 callbacks must have run exactly once.
	mixer.RemoveAll();
	EXPECT_EQ(freed.load(), 300);
}
