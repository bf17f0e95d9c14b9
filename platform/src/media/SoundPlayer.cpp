// The sound player: hands the sounds it is given to the device's mixer, each at once.
#include <SoundPlayer.h>

#include <Sound.h>

#include "audio/AudioConvert.h"
#include "media/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace BPrivate {

// A sound longer than this is cut: the player is made for short cues, decoded when they start.
static const bigtime_t kMaxSoundDuration = 60 * 1000000LL;

// The lock guards the mixer pointer and makes starting, stopping and playing exclude one another.
// The channel is shared with the voices, so one that outlives the player still has a valid
// channel.
class PlayerData {
public:
	media_raw_audio_format format = {};
	std::string name;
	status_t status = B_NO_INIT;
	std::shared_ptr<MixerChannel> channel = std::make_shared<MixerChannel>();

	std::mutex lock;
	Mixer* mixer = nullptr;	// while the player holds the device
};

// The whole sound in its own format; a damaged header's frame count is not trusted.
static bool
read_whole_sound(BSound* sound, std::vector<uint8>& data, size_t& frames)
{
	const media_raw_audio_format& format = sound->Format();
	const size_t frameBytes = audio_sample_size(format.format) * format.channel_count;
	if (frameBytes == 0)
		return false;
	// At 44100 frames a second this is 2646000 frames.
	const size_t limit = size_t(double(format.frame_rate) * double(kMaxSoundDuration) / 1e6);
	size_t wanted = std::min(sound->CountFrames(), limit);
	frames = 0;
	data.resize(wanted * frameBytes);
	if (wanted > 0)
		frames = sound->ReadFrames(0, data.data(), wanted);
	// A header that claims too few frames: read on in pieces up to the limit.
	const size_t chunk = 16384;
	// Goes on only while the previous read was filled completely; a short read means the end. With
	// a claimed count of 0, frames and wanted are both 0 and the first piece asks for 16384
	// frames.
	while (frames == wanted && frames < limit) {
		wanted = std::min(frames + chunk, limit);
		data.resize(wanted * frameBytes);
		size_t got = sound->ReadFrames(frames, data.data() + frames * frameBytes, wanted - frames);
		if (got == 0)
			break;
		frames += got;
	}
	data.resize(frames * frameBytes);
	return true;
}

}	// namespace BPrivate

using BPrivate::AudioDevice;
using BPrivate::PlayerData;

// Only records the format and checks it; the device is first opened in Start.
BSoundPlayer::BSoundPlayer(const media_raw_audio_format* format, const char* name,
	BufferPlayerFunc playBuffer, EventNotifierFunc notifier, void* cookie)
	:
	fData(new PlayerData)
{
	if (format != nullptr)
		fData->format = *format;
	else {
		fData->format.frame_rate = 44100;
		fData->format.channel_count = 2;
		fData->format.format = media_raw_audio_format::B_AUDIO_SHORT;
		fData->format.byte_order = B_MEDIA_HOST_ENDIAN;
	}
	fData->name = name != nullptr ? name : "";
	if (playBuffer != nullptr) {
		// Sounds only: a player that a callback fills is not supported.
		fData->status = B_UNSUPPORTED;
	} else
		fData->status = BPrivate::audio_format_is_valid(fData->format) ? B_OK : B_BAD_VALUE;
}

BSoundPlayer::~BSoundPlayer()
{
	// Takes the lock itself, so it must run before the block below locks the same non-recursive
	// mutex. Flushing asks the mixer to drop this player's channel while the mixer surely exists.
	Stop(true, true);
	{
		std::lock_guard<std::mutex> lock(fData->lock);
		if (fData->mixer != nullptr) {
			fData->mixer->Collect();
			fData->mixer = nullptr;
			// This may destroy the mixer, so the pointer is used and cleared first.
			AudioDevice::Default().Release();
		}
	}
	delete fData;
}

status_t
BSoundPlayer::InitCheck()
{
	return fData->status;
}

media_raw_audio_format
BSoundPlayer::Format() const
{
	return fData->format;
}

status_t
BSoundPlayer::Start()
{
	if (fData->status != B_OK)
		return fData->status;
	std::lock_guard<std::mutex> lock(fData->lock);
	// Acquired once and kept through Stop, so repeated starts add one user to the device, matched
	// by the one Release in the destructor.
	if (fData->mixer == nullptr) {
		fData->mixer = AudioDevice::Default().Acquire();
		if (fData->mixer == nullptr)
			return B_RESOURCE_UNAVAILABLE;
	}
	fData->channel->running = true;
	return B_OK;
}

// Flushing takes precedence over blocking: WaitForMix is reached only when block is set without
// flush. The device stays held, so Start can resume without opening it again.
void
BSoundPlayer::Stop(bool block, bool flush)
{
	std::lock_guard<std::mutex> lock(fData->lock);
	fData->channel->running = false;
	if (fData->mixer == nullptr)
		return;
	if (flush)
		fData->mixer->RemoveChannel(fData->channel.get());
	else if (block)
		fData->mixer->WaitForMix();
	fData->mixer->Collect();
}

BSoundPlayer::play_id
BSoundPlayer::StartPlaying(BSound* sound, bigtime_t atTime)
{
	return StartPlaying(sound, atTime, 1.0f);
}

BSoundPlayer::play_id
BSoundPlayer::StartPlaying(BSound* sound, bigtime_t atTime, float withVolume)
{
	// Sounds play now; a later start time is not kept.
	if (sound == nullptr || sound->InitCheck() != B_OK)
		return B_BAD_VALUE;
	// Volumes above 1 are accepted here, unlike in SetVolume, which clamps to 1.
	if (!std::isfinite(withVolume) || withVolume < 0.0f)
		return B_BAD_VALUE;

	std::lock_guard<std::mutex> lock(fData->lock);
	BPrivate::Mixer* mixer = fData->mixer;
	// Start must have succeeded and no Stop followed, otherwise nothing is decoded.
	if (mixer == nullptr || !fData->channel->running)
		return B_NO_INIT;
	mixer->Collect();

	std::vector<uint8> data;
	size_t frames = 0;
	if (!BPrivate::read_whole_sound(sound, data, frames))
		return B_BAD_VALUE;
	std::unique_ptr<BPrivate::MixerVoice> voice = mixer->MakeVoice(data.data(),
		sound->Format(), frames);
	if (voice == nullptr)
		return B_BAD_VALUE;
	voice->gain = withVolume;
	voice->channel = fData->channel;
	// The voice keeps its own reference, so the caller may release the sound while it plays. It is
	// taken before Add, after which the voice may be freed and onFree run.
	sound->AcquireRef();
	voice->onFree = [sound] { sound->ReleaseRef(); };

	const entry_ref* ref = sound->SoundFile();
	const char* leaf = ref != nullptr && ref->name != nullptr ? ref->name : "";
	AudioDevice::Default().SoundStarted(leaf);
	play_id id = mixer->Add(std::move(voice));
	// Comes after Add, so that an output woken by it finds the new voice in the mixer.
	AudioDevice::Default().Wake();
	return id;
}

status_t
BSoundPlayer::StopPlaying(play_id id)
{
	std::lock_guard<std::mutex> lock(fData->lock);
	if (fData->mixer == nullptr || !fData->mixer->Remove(id, fData->channel.get()))
		return B_BAD_VALUE;
	return B_OK;
}

bool
BSoundPlayer::IsPlaying(play_id id)
{
	std::lock_guard<std::mutex> lock(fData->lock);
	if (fData->mixer == nullptr)
		return false;
	// Collects first, as the other calls do, before the mixer is asked about the id.
	fData->mixer->Collect();
	return fData->mixer->IsPlaying(id);
}

float
BSoundPlayer::Volume()
{
	return fData->channel->volume;
}

void
BSoundPlayer::SetVolume(float volume)
{
	// Clamping would let NaN through, as its comparisons are false. Infinity is ignored too, not
	// taken as full volume.
	if (!std::isfinite(volume))
		return;
	fData->channel->volume = std::clamp(volume, 0.0f, 1.0f);
}
