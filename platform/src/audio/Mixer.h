// The mixer: sums the sounds that play into the device's buffers. Plain C++, no device.
//
// Sounds are handed over as voices, already converted to the device's rate and channels (a cue is
// short, so this is quick on the caller's thread). Callers only ever take the hand-over lock, which
// the audio side holds for a few pointer moves, so handing over a sound never waits for a mix.
// Removing sounds (a stop, a flush) waits for the mix in progress, so no voice is freed while the
// audio side reads it. Voices are freed on the callers' threads, never on the audio side.
#ifndef _AUDIO_MIXER_H
#define _AUDIO_MIXER_H

#include <MediaDefs.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace BPrivate {

// What a player shares with its voices.
struct MixerChannel {
	std::atomic<float> volume{1.0f};
	std::atomic<bool> running{true};	// voices of a stopped channel keep their place
};

struct MixerVoice {
	int32 id = 0;
	std::vector<float> samples;	// interleaved, in the device's rate and channels
	size_t frames = 0;
	size_t position = 0;
	float gain = 1.0f;
	std::shared_ptr<MixerChannel> channel;	// null: always running, full volume
	std::function<void()> onFree;	// called where the voice is freed, off the audio side

	~MixerVoice();
};

class Mixer {
public:
	// The device format: B_AUDIO_SHORT or B_AUDIO_FLOAT, 1 or 2 channels.
	explicit Mixer(const media_raw_audio_format& deviceFormat);
	~Mixer();

	const media_raw_audio_format& Format() const { return fFormat; }
	uint32 Channels() const { return fChannels; }

	// A voice of `frames` frames of `format` (interleaved, host byte order), converted to the
	// device. Null when the format cannot be read.
	std::unique_ptr<MixerVoice> MakeVoice(const void* data, const media_raw_audio_format& format,
		size_t frames) const;

	// Any thread; never waits for the audio side. Returns the voice's id (above 0).
	int32 Add(std::unique_ptr<MixerVoice> voice);
	bool IsPlaying(int32 id);
	bool HasVoices();
	// Frees the voices that have played.
	void Collect();

	// These wait for the mix in progress, then free what they remove.
	// Only a voice of `channel`, when one is given.
	bool Remove(int32 id, const MixerChannel* channel = nullptr);
	void RemoveChannel(const MixerChannel* channel);
	void RemoveAll();
	void WaitForMix();

	// The audio side: fills `frames` frames in the device format. True while voices remain.
	bool Mix(void* buffer, size_t frames);

private:
	Mixer(const Mixer&) = delete;
	Mixer& operator=(const Mixer&) = delete;

	using VoiceList = std::vector<std::unique_ptr<MixerVoice>>;
	void _Retire(VoiceList& finished);

	media_raw_audio_format fFormat;
	uint32 fChannels;

	std::mutex fMixLock;	// held by Mix for a whole buffer; guards fActive and fScratch
	VoiceList fActive;
	std::vector<float> fScratch;

	std::mutex fQueueLock;	// held only briefly, by anyone
	VoiceList fPending;
	VoiceList fRetired;
	std::unordered_set<int32> fLive;
};

}	// namespace BPrivate

#endif
