// The mixer's cost per device buffer, and what handing a cue to a player costs the game's thread.
#include <Backends.h>
#include <HeadlessAudio.h>
#include <Sound.h>
#include <SoundPlayer.h>

#include "audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace BPrivate;

namespace {

const char* const kCues[] = {"drop.aiff", "fullrow.aiff", "level.aiff", "woohoo.aiff"};

entry_ref
CueRef(const char* name)
{
	entry_ref ref;
	get_ref_for_path((std::string(PELMORA_SOURCE_DIR) + "/sounds/" + name).c_str(), &ref);
	return ref;
}

media_raw_audio_format
DeviceFormat(uint32 type, float rate)
{
	media_raw_audio_format format = {};
	format.frame_rate = rate;
	format.channel_count = 2;
	format.format = type;
	format.byte_order = B_MEDIA_HOST_ENDIAN;
	return format;
}

struct Cue {
	std::vector<int16> frames;
	media_raw_audio_format format;
};

std::vector<Cue>
LoadCues()
{
	std::vector<Cue> cues;
	for (const char* name : kCues) {
		entry_ref ref = CueRef(name);
		BSound* sound = new BSound(&ref, true);
		Cue cue;
		cue.format = sound->Format();
		cue.frames.resize(sound->CountFrames() * cue.format.channel_count);
		sound->ReadFrames(0, cue.frames.data(), sound->CountFrames());
		sound->ReleaseRef();
		cues.push_back(std::move(cue));
	}
	return cues;
}

// Four cues overlapping, mixed into 512-frame buffers; the cues are started again when all have
// played. Arguments: the device's sample type, its rate (48 kHz resamples the 44.1 kHz cues).
void
BM_MixFourCues(benchmark::State& state)
{
	const std::vector<Cue> cues = LoadCues();
	Mixer mixer(DeviceFormat(uint32(state.range(0)), float(state.range(1))));
	std::vector<float> buffer(512 * 2);
	auto startAll = [&] {
		for (const Cue& cue : cues)
			mixer.Add(mixer.MakeVoice(cue.frames.data(), cue.format,
				cue.frames.size() / cue.format.channel_count));
	};
	startAll();
	for (auto _ : state) {
		if (!mixer.Mix(buffer.data(), 512)) {
			state.PauseTiming();
			mixer.Collect();
			startAll();
			state.ResumeTiming();
		}
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixFourCues)
	->Args({media_raw_audio_format::B_AUDIO_SHORT, 44100})
	->Args({media_raw_audio_format::B_AUDIO_FLOAT, 48000});

// What PlaySound costs the game's thread: open the cue, hand it over (decoded and converted
// there), release it. The device is held still so that only the caller's side is measured.
void
BM_StartPlayingCue(benchmark::State& state)
{
	const backend_kind previous = selected_backends();
	select_backends(B_HEADLESS_BACKENDS);
	entry_ref ref = CueRef(kCues[state.range(0)]);
	media_raw_audio_format format = DeviceFormat(media_raw_audio_format::B_AUDIO_SHORT, 44100);
	BSoundPlayer player(&format, "bench");
	player.Start();
	headless_audio_stall(true);
	int count = 0;
	for (auto _ : state) {
		BSound* sound = new BSound(&ref, false);
		if (sound->InitCheck() == B_OK)
			benchmark::DoNotOptimize(player.StartPlaying(sound, 0));
		sound->ReleaseRef();
		if (++count == 64) {
			state.PauseTiming();
			player.Stop(true, true);
			player.Start();
			count = 0;
			state.ResumeTiming();
		}
	}
	player.Stop(true, true);
	headless_audio_stall(false);
	select_backends(previous);
	state.SetLabel(kCues[state.range(0)]);
}
BENCHMARK(BM_StartPlayingCue)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}	// namespace

BENCHMARK_MAIN();
