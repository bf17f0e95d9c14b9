// The system beep: a short soft tone through the device's mixer, counted on every backend.
#include <Beep.h>

#include <Backends.h>
#include <HeadlessAudio.h>

#include "media/AudioDevice.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace BPrivate {

static std::atomic<int32> sBeepCount{0};

int32
beep_count()
{
	return sBeepCount.load();
}

// A 0.15 s tone of 880 Hz with a quick attack and a gentle decay, well below full scale.
static std::unique_ptr<MixerVoice>
make_beep_voice(const Mixer& mixer)
{
	const double rate = mixer.Format().frame_rate;
	const uint32 channels = mixer.Channels();
	const size_t frames = size_t(rate * 0.15);
	auto voice = std::make_unique<MixerVoice>();
	voice->samples.resize(frames * channels);
	voice->frames = frames;
	const double attack = rate * 0.005;
	const double release = rate * 0.02;
	for (size_t i = 0; i < frames; i++) {
		double t = double(i) / rate;
		double envelope = std::exp(-t * 18.0);
		if (double(i) < attack)
			envelope *= double(i) / attack;
		if (double(frames - i) < release)
			envelope *= double(frames - i) / release;
		float value = float(0.25 * envelope * std::sin(2.0 * M_PI * 880.0 * t));
		for (uint32 c = 0; c < channels; c++)
			voice->samples[i * channels + c] = value;
	}
	return voice;
}

}	// namespace BPrivate

status_t
beep()
{
	BPrivate::sBeepCount.fetch_add(1);
	if (BPrivate::selected_backends() == BPrivate::B_HEADLESS_BACKENDS)
		return B_OK;

	// The beep keeps the device it opened for the rest of the run.
	static std::once_flag sOnce;
	static BPrivate::Mixer* sMixer = nullptr;
	std::call_once(sOnce, [] { sMixer = BPrivate::AudioDevice::Default().Acquire(); });
	if (sMixer == nullptr)
		return B_ERROR;
	sMixer->Collect();
	sMixer->Add(BPrivate::make_beep_voice(*sMixer));
	BPrivate::AudioDevice::Default().Wake();
	return B_OK;
}
