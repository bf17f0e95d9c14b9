// The SDL audio output: only the audio subsystem, a device opened with a callback that pulls from
// the mixer. Without a usable device Open fails and the players run silent.
#include "audio/AudioOutput.h"

#include <SDL.h>

namespace BPrivate {

namespace {

class SdlAudioOutput : public AudioOutput {
public:
	~SdlAudioOutput() override { Close(); }

	status_t Open(media_raw_audio_format& format) override
	{
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
			return B_RESOURCE_UNAVAILABLE;
		fInitialized = true;

		SDL_AudioSpec want = {};
		want.freq = int(format.frame_rate);
		want.format = format.format == media_raw_audio_format::B_AUDIO_FLOAT
			? AUDIO_F32SYS : AUDIO_S16SYS;
		want.channels = format.channel_count >= 2 ? 2 : 1;
		want.samples = 512;
		want.callback = &_Callback;
		want.userdata = this;
		SDL_AudioSpec have = {};
		// SDL converts sample type and channels itself; a different rate we resample ourselves.
		fDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
		if (fDevice == 0 || have.freq < 1000 || have.freq > 384000) {
			Close();
			return B_RESOURCE_UNAVAILABLE;
		}
		fFrameBytes = size_t(want.channels)
			* (want.format == AUDIO_F32SYS ? sizeof(float) : sizeof(int16));
		format.frame_rate = float(have.freq);
		format.channel_count = want.channels;
		format.byte_order = B_MEDIA_HOST_ENDIAN;
		return B_OK;
	}

	void Start(PullFunc pull, void* cookie) override
	{
		fPull = pull;
		fCookie = cookie;
		if (fDevice != 0)
			SDL_PauseAudioDevice(fDevice, 0);
	}

	void Close() override
	{
		// The display may have shut SDL down already, and with it every audio device.
		if (fInitialized && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
			if (fDevice != 0)
				SDL_CloseAudioDevice(fDevice);
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
		}
		fDevice = 0;
		fInitialized = false;
	}

private:
	static void _Callback(void* userdata, Uint8* stream, int length)
	{
		SdlAudioOutput* output = static_cast<SdlAudioOutput*>(userdata);
		if (output->fPull == nullptr || length <= 0) {
			SDL_memset(stream, 0, size_t(length > 0 ? length : 0));
			return;
		}
		const size_t frames = size_t(length) / output->fFrameBytes;
		output->fPull(output->fCookie, stream, frames);
		if (frames * output->fFrameBytes < size_t(length))
			SDL_memset(stream + frames * output->fFrameBytes, 0,
				size_t(length) - frames * output->fFrameBytes);
	}

	SDL_AudioDeviceID fDevice = 0;
	bool fInitialized = false;
	size_t fFrameBytes = 4;
	PullFunc fPull = nullptr;
	void* fCookie = nullptr;
};

}	// namespace

std::unique_ptr<AudioOutput>
make_sdl_audio_output()
{
	return std::make_unique<SdlAudioOutput>();
}

}	// namespace BPrivate
