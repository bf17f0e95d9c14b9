/*
 * Tests BSoundPlayer from start to deletion, mostly against a headless device that records started
 * sounds and the loudest sample. A player takes its own reference to a sound it accepts and drops
 * it when the sound ends, is stopped or is flushed; tests follow this through RefCount() and a
 * count of destroyed sounds. To make timing certain, they stall the device, hand sounds over and
 * then let it pull. The last two tests switch to the SDL backends and back again.
 */
#include <SoundPlayer.h>

#include <Backends.h>
#include <HeadlessAudio.h>
#include <Sound.h>

#include "AudioFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace BPrivate;

namespace {

const media_raw_audio_format kFormat = RawFormat(44100, 2, media_raw_audio_format::B_AUDIO_SHORT);

std::atomic<int> sDestroyed{0};

class CountedSound : public BSound {
public:
	using BSound::BSound;

protected:
	// Protected, so a sound can only go away through ReleaseRef, and the count shows when the last
	// reference was dropped.
	~CountedSound() override { sDestroyed++; }
};

// A sound of one level from memory: mono float at `rate`.
BSound*
Level(float value, size_t frames, float rate = 44100)
{
	// Allocated with malloc because the final `true` below hands the buffer to the sound, which
	// frees it when done.
	float* data = static_cast<float*>(malloc(frames * sizeof(float)));
	for (size_t i = 0; i < frames; i++)
		data[i] = value;
	return new CountedSound(data, frames * sizeof(float),
		RawFormat(rate, 1, media_raw_audio_format::B_AUDIO_FLOAT), true);
}

BSound*
Cue(const char* name)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path((std::string(PELMORA_SOURCE_DIR "/sounds/") + name).c_str(), &ref),
		B_OK);
	// The caller owns the first reference and has to release it, whether or not a player accepts
	// the sound.
	return new BSound(&ref);
}

class SoundPlayerTest : public testing::Test {
protected:
	void SetUp() override
	{
		headless_clear_started_sounds();
		headless_audio_clear_peak();
		sDestroyed = 0;
	}
	// Lifts the stall even when a test stopped at a failed ASSERT, so the next test finds a device
	// that pulls.
	void TearDown() override { headless_audio_stall(false); }
};

}	// namespace

TEST_F(SoundPlayerTest, InitCheckFollowsTheFormat)
{
	BSoundPlayer good(&kFormat, "Pelmora");
	EXPECT_EQ(good.InitCheck(), B_OK);
	EXPECT_EQ(good.Format().frame_rate, 44100.0f);
	EXPECT_EQ(good.Volume(), 1.0f);

	media_raw_audio_format none = RawFormat(44100, 0, media_raw_audio_format::B_AUDIO_SHORT);
	BSoundPlayer bad(&none, "bad");
	EXPECT_NE(bad.InitCheck(), B_OK);
	EXPECT_NE(bad.Start(), B_OK);

	BSoundPlayer::BufferPlayerFunc fill = [](void*, void*, size_t, const media_raw_audio_format&) {};
	BSoundPlayer filled(&kFormat, "filled", fill);
	// A player that would fill its buffers through a callback is refused, though its format is
	// valid.
	EXPECT_EQ(filled.InitCheck(), B_UNSUPPORTED);
}

TEST_F(SoundPlayerTest, SoundsAreRecordedInOrderWithTheirLeafNames)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	for (const char* name : {"drop.aiff", "fullrow.aiff", "level.aiff"}) {
		BSound* sound = Cue(name);
		EXPECT_GT(player.StartPlaying(sound, 0), 0);
		sound->ReleaseRef();
	}
	BSound* memory = Level(0.1f, 100);
	EXPECT_GT(player.StartPlaying(memory), 0);
	memory->ReleaseRef();
	// A sound made from memory is recorded with an empty name, and it still takes its place in the
	// order.
	EXPECT_EQ(headless_started_sounds(),
		(std::vector<std::string>{"drop.aiff", "fullrow.aiff", "level.aiff", ""}));
	headless_clear_started_sounds();
	EXPECT_TRUE(headless_started_sounds().empty());
}

TEST_F(SoundPlayerTest, SoundsAreRefusedUnlessThePlayerRuns)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	BSound* sound = Level(0.1f, 100);
	EXPECT_LT(player.StartPlaying(sound), 0);
	// A refusal must leave the count alone; a reference taken and kept here would leak the sound.
	EXPECT_EQ(sound->RefCount(), 1);

	ASSERT_EQ(player.Start(), B_OK);
	player.Stop(true, true);
	EXPECT_LT(player.StartPlaying(sound), 0);
	EXPECT_EQ(sound->RefCount(), 1);
	EXPECT_TRUE(headless_started_sounds().empty());

	entry_ref ref;
	// The folder does not exist, so the sound made from this ref has nothing to play and is
	// refused even by a running player.
	get_ref_for_path("/nonexistent-folder-for-pelmora/x.aiff", &ref);
	BSound* missing = new BSound(&ref);
	ASSERT_EQ(player.Start(), B_OK);
	EXPECT_LT(player.StartPlaying(missing), 0);
	EXPECT_LT(player.StartPlaying(nullptr), 0);
	missing->ReleaseRef();
	sound->ReleaseRef();
}

TEST_F(SoundPlayerTest, ThePlayerHoldsItsReferenceUntilTheSoundHasPlayed)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	BSound* sound = Level(0.2f, 441);
	BSoundPlayer::play_id id = player.StartPlaying(sound);
	ASSERT_GT(id, 0);
	// One reference is the test's, the other the player's.
	EXPECT_EQ(sound->RefCount(), 2);
	ASSERT_TRUE(headless_audio_wait_silent());
	EXPECT_FALSE(player.IsPlaying(id));
	EXPECT_EQ(sound->RefCount(), 1);
	sound->ReleaseRef();
	EXPECT_EQ(sDestroyed.load(), 1);
}

TEST_F(SoundPlayerTest, OverlappingSoundsAreMixedAtThePlayersVolume)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	player.SetVolume(0.5f);
	EXPECT_EQ(player.Volume(), 0.5f);

	// Held back until both are handed over, so they surely overlap.
	headless_audio_stall(true);
	// Asking for a stall is not enough: the test has to wait until the device really holds still,
	// or it could pull the first sound before the second arrives.
	ASSERT_TRUE(headless_audio_wait_stalled());
	BSound* a = Level(0.6f, 4410);
	// 2205 frames at 22050 last 0.1 seconds, as long as the 4410 at 44100 above.
	BSound* b = Level(0.3f, 2205, 22050);
	EXPECT_GT(player.StartPlaying(a), 0);
	EXPECT_GT(player.StartPlaying(b), 0);
	a->ReleaseRef();
	b->ReleaseRef();
	headless_audio_stall(false);
	ASSERT_TRUE(headless_audio_wait_silent());
	// (0.6 + 0.3) * 0.5 = 0.45 of full scale; the margin of 2 leaves room for rounding.
	EXPECT_NEAR(headless_audio_peak(), 0.45 * 32767, 2);

	headless_audio_clear_peak();
	BSound* loud = Level(0.5f, 441);
	EXPECT_GT(player.StartPlaying(loud, 0, 0.5f), 0);
	loud->ReleaseRef();
	ASSERT_TRUE(headless_audio_wait_silent());
	// The sound's own volume multiplies the player's: 0.5 * 0.5 * 0.5 = 0.125.
	EXPECT_NEAR(headless_audio_peak(), 0.125 * 32767, 2);
}

TEST_F(SoundPlayerTest, VolumeStaysWithinFull)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	player.SetVolume(3.0f);
	EXPECT_EQ(player.Volume(), 1.0f);
	player.SetVolume(-1.0f);
	EXPECT_EQ(player.Volume(), 0.0f);
	player.SetVolume(0.25f);
	player.SetVolume(std::nanf(""));
	// NaN cannot be clamped into the range, so it is ignored and the previous volume stays.
	EXPECT_EQ(player.Volume(), 0.25f);
}

TEST_F(SoundPlayerTest, StartPlayingDoesNotWaitForAStalledDevice)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	headless_audio_stall(true);
	ASSERT_TRUE(headless_audio_wait_stalled());

	std::vector<BSoundPlayer::play_id> ids;
	// Runs on another thread, so that a StartPlaying that blocks shows up as a timeout below.
	// `ids` is read only once the future is ready, which makes the access safe without a lock.
	auto handed = std::async(std::launch::async, [&] {
		for (int i = 0; i < 20; i++) {
			BSound* sound = Cue("drop.aiff");
			ids.push_back(player.StartPlaying(sound, 0));
			sound->ReleaseRef();
		}
	});
	ASSERT_EQ(handed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
	ASSERT_EQ(ids.size(), 20u);
	for (BSoundPlayer::play_id id : ids) {
		EXPECT_GT(id, 0);
		EXPECT_TRUE(player.IsPlaying(id));
	}
	// Still nothing was pulled.
	EXPECT_EQ(headless_audio_peak(), 0);
	player.Stop(true, true);
}

TEST_F(SoundPlayerTest, StopWithFlushFreesWhatPlays)
{
	auto* player = new BSoundPlayer(&kFormat, "Pelmora");
	ASSERT_EQ(player->Start(), B_OK);
	headless_audio_stall(true);
	ASSERT_TRUE(headless_audio_wait_stalled());

	std::vector<BSoundPlayer::play_id> ids;
	for (int i = 0; i < 3; i++) {
		BSound* sound = Level(0.1f, 44100);
		ids.push_back(player->StartPlaying(sound));
		sound->ReleaseRef();	// the player holds the only reference now
	}
	EXPECT_EQ(sDestroyed.load(), 0);
	// The device is still stalled, so the flush has to free the sounds itself, without waiting for
	// another pull.
	player->Stop(true, true);
	EXPECT_EQ(sDestroyed.load(), 3);
	for (BSoundPlayer::play_id id : ids)
		EXPECT_FALSE(player->IsPlaying(id));

	// A deleted player frees what it still held, too.
	ASSERT_EQ(player->Start(), B_OK);
	BSound* sound = Level(0.1f, 44100);
	player->StartPlaying(sound);
	sound->ReleaseRef();
	delete player;
	// Three from the flush and one from the delete.
	EXPECT_EQ(sDestroyed.load(), 4);
}

TEST_F(SoundPlayerTest, StopPlayingEndsOneSound)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	headless_audio_stall(true);
	ASSERT_TRUE(headless_audio_wait_stalled());
	BSound* a = Level(0.1f, 44100);
	BSound* b = Level(0.1f, 44100);
	BSoundPlayer::play_id idA = player.StartPlaying(a);
	BSoundPlayer::play_id idB = player.StartPlaying(b);
	a->ReleaseRef();
	b->ReleaseRef();
	EXPECT_EQ(player.StopPlaying(idA), B_OK);
	// The test's references are already released, so StopPlaying drops the last one and the sound
	// is destroyed before the call returns.
	EXPECT_EQ(sDestroyed.load(), 1);
	EXPECT_FALSE(player.IsPlaying(idA));
	EXPECT_TRUE(player.IsPlaying(idB));
	EXPECT_NE(player.StopPlaying(idA), B_OK);

	// Players share the device, but not each other's sounds.
	BSoundPlayer other(&kFormat, "other");
	ASSERT_EQ(other.Start(), B_OK);
	// An id only works with the player that issued it.
	EXPECT_NE(other.StopPlaying(idB), B_OK);
	EXPECT_TRUE(player.IsPlaying(idB));
}

TEST_F(SoundPlayerTest, StopWithoutFlushKeepsTheSoundsForTheNextStart)
{
	BSoundPlayer player(&kFormat, "Pelmora");
	ASSERT_EQ(player.Start(), B_OK);
	headless_audio_stall(true);
	ASSERT_TRUE(headless_audio_wait_stalled());
	BSound* sound = Level(0.3f, 2205);
	BSoundPlayer::play_id id = player.StartPlaying(sound);
	sound->ReleaseRef();
	// The second argument is the flush: false keeps the sound and its reference in the stopped
	// player.
	player.Stop(true, false);
	headless_audio_stall(false);
	EXPECT_TRUE(player.IsPlaying(id));
	EXPECT_EQ(sDestroyed.load(), 0);

	ASSERT_EQ(player.Start(), B_OK);
	// The sound is finished only after the restart, when its 0.3 level also reaches the peak.
	ASSERT_TRUE(headless_audio_wait_silent());
	EXPECT_FALSE(player.IsPlaying(id));
	EXPECT_NEAR(headless_audio_peak(), 0.3 * 32767, 2);
}

TEST_F(SoundPlayerTest, WithoutAnAudioDeviceThePlayerRunsSilent)
{
	const char* old = getenv("SDL_AUDIODRIVER");
	// Copied, because the pointer from getenv may no longer be valid after setenv.
	std::string saved = old != nullptr ? old : "";
	setenv("SDL_AUDIODRIVER", "pelmora-no-such-driver", 1);
	select_backends(B_SDL_BACKENDS);
	{
		// The inner scope destroys the player before the backends are switched back.
		BSoundPlayer player(&kFormat, "Pelmora");
		EXPECT_EQ(player.InitCheck(), B_OK);
		// The format is fine, so InitCheck succeeds; only Start finds that there is no device.
		// Sounds are then refused as for a player that was never started, and no reference is
		// kept.
		EXPECT_NE(player.Start(), B_OK);
		BSound* sound = Cue("drop.aiff");
		EXPECT_LT(player.StartPlaying(sound, 0), 0);
		EXPECT_EQ(sound->RefCount(), 1);
		sound->ReleaseRef();
		player.Stop(true, true);
	}
	select_backends(B_HEADLESS_BACKENDS);
	if (old != nullptr)
		setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
	else
		unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SoundPlayerTest, SdlsDummyDeviceOpensPullsAndCloses)
{
	const char* old = getenv("SDL_AUDIODRIVER");
	std::string saved = old != nullptr ? old : "";
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	select_backends(B_SDL_BACKENDS);
	{
		BSoundPlayer player(&kFormat, "Pelmora");
		// Not every SDL build includes the dummy driver, so a failed start skips the test.
		if (player.Start() != B_OK) {
			select_backends(B_HEADLESS_BACKENDS);
			GTEST_SKIP() << "this SDL has no dummy audio driver";
		}
		BSound* sound = Cue("woohoo.aiff");
		BSoundPlayer::play_id id = player.StartPlaying(sound, 0);
		EXPECT_GT(id, 0);
		EXPECT_EQ(sound->RefCount(), 2);
		player.Stop(true, true);
		EXPECT_FALSE(player.IsPlaying(id));
		// Whether the sound was still playing or had already ended, after a flush only the test's
		// reference remains.
		EXPECT_EQ(sound->RefCount(), 1);
		sound->ReleaseRef();
	}
	select_backends(B_HEADLESS_BACKENDS);
	if (old != nullptr)
		setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
	else
		unsetenv("SDL_AUDIODRIVER");
}
