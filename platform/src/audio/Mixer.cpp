/*
 * Moves each voice through three lists: Add puts it in fPending, Mix takes it into fActive and
 * adds its samples to the output, and _Retire passes it to fRetired once played, for Collect to
 * free. fLive holds the ids of pending and active voices, so a voice counts as playing from Add
 * until it is retired or removed. Where both locks are needed, fMixLock is taken before
 * fQueueLock; the reverse order could deadlock against Mix.
 */
#include "audio/Mixer.h"

#include "audio/AudioConvert.h"

#include <algorithm>
#include <cmath>

namespace BPrivate {

static const size_t kChunkFrames = 1024;
// Shared by all mixers, so two of them do not give out the same id before the counter wraps.
static std::atomic<int32> sNextVoiceId{1};

MixerVoice::~MixerVoice()
{
	if (onFree)
		onFree();
}

Mixer::Mixer(const media_raw_audio_format& deviceFormat)
	:
	fFormat(deviceFormat),
	fChannels(deviceFormat.channel_count >= 2 ? 2 : 1)
{
	// Other sample types fall back to 16-bit, and more than two channels to two; Format() returns
	// the adjusted values.
	if (fFormat.format != media_raw_audio_format::B_AUDIO_FLOAT)
		fFormat.format = media_raw_audio_format::B_AUDIO_SHORT;
	fFormat.channel_count = fChannels;
	fFormat.byte_order = B_MEDIA_HOST_ENDIAN;
	fScratch.resize(kChunkFrames * fChannels);
	// Room set aside here lets Mix take in up to 32 voices without allocating on the audio side.
	fActive.reserve(32);
	fRetired.reserve(32);
}

Mixer::~Mixer()
{
	RemoveAll();
	Collect();
}

// Channels are mapped before resampling, so an 8-channel sound for a stereo device has only two
// channels to interpolate. Zero frames are accepted, even with null data, and give an empty voice
// that the first Mix retires.
std::unique_ptr<MixerVoice>
Mixer::MakeVoice(const void* data, const media_raw_audio_format& format, size_t frames) const
{
	if (!audio_format_is_valid(format) || (data == nullptr && frames > 0))
		return nullptr;
	const uint32 channels = format.channel_count;
	std::vector<float> decoded(frames * channels);
	audio_to_float(data, format, frames, decoded.data());

	std::vector<float> mapped;
	const float* source = decoded.data();
	if (channels != fChannels) {
		mapped.resize(frames * fChannels);
		audio_map_channels(decoded.data(), channels, frames, mapped.data(), fChannels);
		source = mapped.data();
	}

	auto voice = std::make_unique<MixerVoice>();
	audio_resample(source, frames, fChannels, format.frame_rate, fFormat.frame_rate,
		voice->samples);
	voice->frames = voice->samples.size() / fChannels;
	return voice;
}

int32
Mixer::Add(std::unique_ptr<MixerVoice> voice)
{
	int32 id = sNextVoiceId.fetch_add(1);
	if (id <= 0) {
		// Wrapped after two billion sounds: start again at 1.
		sNextVoiceId = 2;
		id = 1;
	}
	voice->id = id;
	std::lock_guard<std::mutex> queue(fQueueLock);
	fLive.insert(id);
	fPending.push_back(std::move(voice));
	return id;
}

bool
Mixer::IsPlaying(int32 id)
{
	std::lock_guard<std::mutex> queue(fQueueLock);
	return fLive.count(id) != 0;
}

bool
Mixer::HasVoices()
{
	std::lock_guard<std::mutex> queue(fQueueLock);
	return !fLive.empty();
}

void
Mixer::Collect()
{
	VoiceList retired;
	{
		std::lock_guard<std::mutex> queue(fQueueLock);
		retired.swap(fRetired);
		// The swap gave the reserved storage away with the voices, so room is made again for
		// _Retire to append without allocating.
		fRetired.reserve(32);
	}
	// Freed here, outside the lock: freeing may release a sound and close its file.
}

bool
Mixer::Remove(int32 id, const MixerChannel* channel)
{
	// Declared outside the locked block so that the voices die after both locks are released. An
	// onFree that calls back into the mixer would otherwise deadlock. A voice already in fRetired
	// is not searched for, so removing it returns false.
	VoiceList removed;
	{
		std::lock_guard<std::mutex> mix(fMixLock);
		std::lock_guard<std::mutex> queue(fQueueLock);
		for (VoiceList* list : {&fActive, &fPending}) {
			auto it = std::find_if(list->begin(), list->end(),
				[id](const std::unique_ptr<MixerVoice>& voice) { return voice->id == id; });
			if (it != list->end() && (channel == nullptr || (*it)->channel.get() == channel)) {
				fLive.erase(id);
				removed.push_back(std::move(*it));
				list->erase(it);
				break;
			}
		}
	}
	return !removed.empty();
}

void
Mixer::RemoveChannel(const MixerChannel* channel)
{
	VoiceList removed;
	{
		std::lock_guard<std::mutex> mix(fMixLock);
		std::lock_guard<std::mutex> queue(fQueueLock);
		for (VoiceList* list : {&fActive, &fPending}) {
			auto keep = std::stable_partition(list->begin(), list->end(),
				[channel](const std::unique_ptr<MixerVoice>& voice) {
					return voice->channel.get() != channel;
				});
			for (auto it = keep; it != list->end(); ++it) {
				fLive.erase((*it)->id);
				removed.push_back(std::move(*it));
			}
			list->erase(keep, list->end());
		}
	}
}

void
Mixer::RemoveAll()
{
	VoiceList removed;
	{
		std::lock_guard<std::mutex> mix(fMixLock);
		std::lock_guard<std::mutex> queue(fQueueLock);
		for (VoiceList* list : {&fActive, &fPending, &fRetired}) {
			for (auto& voice : *list)
				removed.push_back(std::move(voice));
			list->clear();
		}
		fLive.clear();
	}
}

// Taking the lock and dropping it lasts until a mix in progress is done. Another may begin right
// after, so a change meant to affect it, such as clearing a channel's running flag, has to come
// first.
void
Mixer::WaitForMix()
{
	std::lock_guard<std::mutex> mix(fMixLock);
}

bool
Mixer::Mix(void* buffer, size_t frames)
{
	std::lock_guard<std::mutex> mix(fMixLock);
	{
		std::lock_guard<std::mutex> queue(fQueueLock);
		for (auto& voice : fPending)
			fActive.push_back(std::move(voice));
		fPending.clear();
	}

	const uint32 channels = fChannels;
	size_t done = 0;
	while (done < frames) {
		// The scratch buffer holds 1024 frames, so a request for 2500 is mixed as 1024, 1024 and
		// 452. Volume and running are read once a chunk, so a change can take effect within a
		// buffer.
		const size_t chunk = std::min(kChunkFrames, frames - done);
		float* sum = fScratch.data();
		std::fill(sum, sum + chunk * channels, 0.0f);

		for (auto& voice : fActive) {
			float gain = voice->gain;
			if (voice->channel) {
				if (!voice->channel->running.load(std::memory_order_relaxed))
					continue;
				gain *= voice->channel->volume.load(std::memory_order_relaxed);
			}
			// A voice that ends inside the chunk adds only what it has left; one of 1500 frames
			// gives 1024, then 476, then 0.
			const size_t count = std::min(chunk, voice->frames - voice->position);
			const float* in = voice->samples.data() + voice->position * channels;
			for (size_t i = 0; i < count * channels; i++)
				sum[i] += in[i] * gain;
			voice->position += count;
		}

		const size_t samples = chunk * channels;
		if (fFormat.format == media_raw_audio_format::B_AUDIO_FLOAT) {
			float* out = static_cast<float*>(buffer) + done * channels;
			for (size_t i = 0; i < samples; i++)
				out[i] = std::clamp(sum[i], -1.0f, 1.0f);
		} else {
			int16* out = static_cast<int16*>(buffer) + done * channels;
			// Clamping comes before scaling, since loud voices can sum past 1 and would overflow
			// int16. Full scale is 32767 on both sides, so -32768 is not produced.
			for (size_t i = 0; i < samples; i++)
				out[i] = int16(std::lrintf(std::clamp(sum[i], -1.0f, 1.0f) * 32767.0f));
		}
		done += chunk;
	}

	VoiceList finished;
	for (auto& voice : fActive) {
		if (voice->position >= voice->frames)
			finished.push_back(std::move(voice));
	}
	if (!finished.empty()) {
		// Moving the finished voices out left null pointers in fActive, which the next Mix would
		// dereference.
		fActive.erase(std::remove(fActive.begin(), fActive.end(), nullptr), fActive.end());
		_Retire(finished);
	}
	// Voices of a stopped channel stay in fActive, so they too make this true.
	return !fActive.empty();
}

void
Mixer::_Retire(VoiceList& finished)
{
	std::lock_guard<std::mutex> queue(fQueueLock);
	for (auto& voice : finished) {
		fLive.erase(voice->id);
		fRetired.push_back(std::move(voice));
	}
}

}	// namespace BPrivate
