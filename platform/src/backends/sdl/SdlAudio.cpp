// The SDL audio output: only the audio subsystem, a device opened with a callback that pulls from
// the mixer. Without a usable device Open fails and the players run silent.
//
// An open device pulls all the time, silence included, so after a while of silence the device is
// closed and the program is idle again; the next sound reopens it. Both happen on a keeper thread of
// the output's own, so the game's thread never waits for the device.
#include "audio/AudioOutput.h"
#include "SdlRuntime.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace BPrivate {

namespace {

const Uint64 kIdleCloseMs = 2000;

// libasound reports a missing card on stderr; the game says nothing about missing devices.
void
QuietAlsaErrors(const char*, int, const char*, int, const char*, ...)
{
}

void
SilenceAlsa()
{
	typedef void (*ErrorHandler)(const char*, int, const char*, int, const char*, ...);
	void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
	if (alsa == nullptr)
		return;
	auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
	if (setHandler != nullptr)
		setHandler(&QuietAlsaErrors);
	// Kept loaded: SDL uses the same library.
}

// Without a sound card, a sound server or a driver the user named, SDL's audio start-up only costs
// time: its ALSA probe and the shut-down after it fail take some 100 ms of the program's start.
bool
audio_device_may_exist()
{
	if (getenv("SDL_AUDIODRIVER") != nullptr || getenv("PULSE_SERVER") != nullptr)
		return true;
	if (const char* runtime = getenv("XDG_RUNTIME_DIR")) {
		for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
			if (access((std::string(runtime) + socket).c_str(), F_OK) == 0)
				return true;
		}
	}
	bool found = false;
	if (DIR* cards = opendir("/dev/snd")) {
		while (dirent* entry = readdir(cards)) {
			if (strncmp(entry->d_name, "pcmC", 4) == 0) {
				found = true;
				break;
			}
		}
		closedir(cards);
	}
	return found;
}

class SdlAudioOutput : public AudioOutput {
public:
	~SdlAudioOutput() override { Close(); }

	status_t Open(media_raw_audio_format& format) override
	{
		if (!audio_device_may_exist())
			return B_RESOURCE_UNAVAILABLE;
		static std::once_flag sQuiet;
		std::call_once(sQuiet, SilenceAlsa);
		if (sdl_init_subsystem(SDL_INIT_AUDIO) != 0)
			return B_RESOURCE_UNAVAILABLE;
		fInitialized = true;

		fWant = {};
		fWant.freq = int(format.frame_rate);
		fWant.format = format.format == media_raw_audio_format::B_AUDIO_FLOAT
			? AUDIO_F32SYS : AUDIO_S16SYS;
		fWant.channels = format.channel_count >= 2 ? 2 : 1;
		fWant.samples = 512;
		fWant.callback = &_Callback;
		fWant.userdata = this;
		SDL_AudioSpec have = {};
		if (!_OpenDevice(&have)) {
			Close();
			return B_RESOURCE_UNAVAILABLE;
		}
		// Reopening asks for exactly what the device gave the first time.
		fWant.freq = have.freq;
		fFrameBytes = size_t(fWant.channels)
			* (fWant.format == AUDIO_F32SYS ? sizeof(float) : sizeof(int16));
		format.frame_rate = float(have.freq);
		format.channel_count = fWant.channels;
		format.byte_order = B_MEDIA_HOST_ENDIAN;
		return B_OK;
	}

	void Start(PullFunc pull, void* cookie) override
	{
		fPull = pull;
		fCookie = cookie;
		fLastSound = SDL_GetTicks64();
		if (fDevice != 0)
			SDL_PauseAudioDevice(fDevice, 0);
		fKeeper = std::thread(&SdlAudioOutput::_Keep, this);
	}

	void Wake() override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSoundWaiting = true;
		fLastSound = SDL_GetTicks64();
		fChanged.notify_one();
	}

	void Close() override
	{
		if (fKeeper.joinable()) {
			{
				std::lock_guard<std::mutex> lock(fLock);
				fQuitting = true;
				fChanged.notify_one();
			}
			fKeeper.join();
		}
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
	bool _OpenDevice(SDL_AudioSpec* have)
	{
		// SDL converts sample type and channels itself; a different rate we resample ourselves.
		fDevice = SDL_OpenAudioDevice(nullptr, 0, &fWant, have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
		if (fDevice != 0 && (have->freq < 1000 || have->freq > 384000)) {
			SDL_CloseAudioDevice(fDevice);
			fDevice = 0;
		}
		return fDevice != 0;
	}

	// Closes the device after a while of silence and reopens it for the next sound.
	void _Keep()
	{
		std::unique_lock<std::mutex> lock(fLock);
		while (!fQuitting) {
			if (fDevice != 0)
				fChanged.wait_for(lock, std::chrono::milliseconds(500));
			else
				fChanged.wait(lock, [this] { return fQuitting || fSoundWaiting; });
			if (fQuitting)
				break;
			if (fDevice != 0 && !fSoundWaiting && SDL_GetTicks64() - fLastSound >= kIdleCloseMs) {
				SDL_AudioDeviceID device = fDevice;
				fDevice = 0;
				lock.unlock();
				SDL_CloseAudioDevice(device);	// waits for the callback in progress
				lock.lock();
			}
			if (fSoundWaiting) {
				fSoundWaiting = false;
				if (fDevice == 0) {
					SDL_AudioSpec have = {};
					lock.unlock();
					bool opened = _ReopenDevice(&have);
					if (!opened)
						_Discard();
					lock.lock();
				}
			}
		}
	}

	bool _ReopenDevice(SDL_AudioSpec* have)
	{
		SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &fWant, have, 0);
		if (device == 0)
			return false;
		{
			std::lock_guard<std::mutex> lock(fLock);
			fDevice = device;
			fLastSound = SDL_GetTicks64();
		}
		SDL_PauseAudioDevice(device, 0);
		return true;
	}

	// The device went away: play what is waiting into nothing, so every sound still ends.
	void _Discard()
	{
		if (fPull == nullptr)
			return;
		std::vector<char> scratch(512 * fFrameBytes);
		while (fPull(fCookie, scratch.data(), 512)) {
		}
	}

	static void _Callback(void* userdata, Uint8* stream, int length)
	{
		SdlAudioOutput* output = static_cast<SdlAudioOutput*>(userdata);
		if (output->fPull == nullptr || length <= 0) {
			SDL_memset(stream, 0, size_t(length > 0 ? length : 0));
			return;
		}
		const size_t frames = size_t(length) / output->fFrameBytes;
		if (output->fPull(output->fCookie, stream, frames))
			output->fLastSound = SDL_GetTicks64();
		if (frames * output->fFrameBytes < size_t(length))
			SDL_memset(stream + frames * output->fFrameBytes, 0,
				size_t(length) - frames * output->fFrameBytes);
	}

	SDL_AudioSpec fWant = {};
	SDL_AudioDeviceID fDevice = 0;
	bool fInitialized = false;
	size_t fFrameBytes = 4;
	PullFunc fPull = nullptr;
	void* fCookie = nullptr;

	std::thread fKeeper;
	std::mutex fLock;
	std::condition_variable fChanged;
	std::atomic<Uint64> fLastSound{0};
	bool fSoundWaiting = false;
	bool fQuitting = false;
};

}	// namespace

std::unique_ptr<AudioOutput>
make_sdl_audio_output()
{
	return std::make_unique<SdlAudioOutput>();
}

}	// namespace BPrivate
