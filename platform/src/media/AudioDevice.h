// The one audio device of the process, shared by every player and beep(): opened by the first
// user, closed by the last. The selected backends decide whether it is SDL's or the headless one.
#ifndef _MEDIA_AUDIO_DEVICE_H
#define _MEDIA_AUDIO_DEVICE_H

#include "audio/AudioOutput.h"
#include "audio/Mixer.h"

#include <memory>
#include <mutex>

namespace BPrivate {

class AudioDevice {
public:
	static AudioDevice& Default();

	// The device's mixer, valid until the matching Release(); null when no device can be opened.
	Mixer* Acquire();
	void Release();

	void Wake();
	void SoundStarted(const char* name);

private:
	AudioDevice() = default;
	static bool _Pull(void* cookie, void* buffer, size_t frames);

	std::mutex fLock;
	int32 fUsers = 0;
	std::unique_ptr<AudioOutput> fOutput;
	std::unique_ptr<Mixer> fMixer;
};

}	// namespace BPrivate

#endif
