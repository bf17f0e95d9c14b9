/*
 * Opens a single audio output on the first Acquire, lets it pull mixed frames from a single Mixer,
 * and closes both on the last Release. The user count under fLock decides which call is first or
 * last. The pull callback reads the mixer without taking that lock, so the mixer has to exist
 * before the output starts and may go only once the output is closed.
 */
#include "media/AudioDevice.h"

#include <Backends.h>

namespace BPrivate {

AudioDevice&
AudioDevice::Default()
{
	// Never destroyed: a device thread may still pull while the program exits.
	static AudioDevice* sDevice = new AudioDevice;
	return *sDevice;
}

Mixer*
AudioDevice::Acquire()
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fUsers == 0) {
		std::unique_ptr<AudioOutput> output = selected_backends() == B_HEADLESS_BACKENDS
			? make_headless_audio_output() : make_sdl_audio_output();
		media_raw_audio_format format = {};
		format.frame_rate = 44100;
		format.channel_count = 2;
		format.format = media_raw_audio_format::B_AUDIO_SHORT;
		format.byte_order = B_MEDIA_HOST_ENDIAN;
		// The count is still zero here, so a failed open is tried again by the next Acquire.
		if (output == nullptr || output->Open(format) != B_OK)
			return nullptr;
		fMixer = std::make_unique<Mixer>(format);
		output->Start(&_Pull, this);
		fOutput = std::move(output);
	}
	fUsers++;
	return fMixer.get();
}

void
AudioDevice::Release()
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fUsers == 0 || --fUsers > 0)
		return;
	fOutput->Close();
	fOutput.reset();
	fMixer.reset();
}

void
AudioDevice::Wake()
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fOutput)
		fOutput->Wake();
}

void
AudioDevice::SoundStarted(const char* name)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fOutput)
		fOutput->SoundStarted(name);
}

bool
AudioDevice::_Pull(void* cookie, void* buffer, size_t frames)
{
	AudioDevice* device = static_cast<AudioDevice*>(cookie);
	// fMixer does not change while the output is open.
	return device->fMixer->Mix(buffer, frames);
}

}	// namespace BPrivate
