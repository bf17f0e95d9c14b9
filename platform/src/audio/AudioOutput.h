// An audio output: a device (or a stand-in) that pulls buffers from a callback on a thread of its own.
#ifndef _AUDIO_OUTPUT_H
#define _AUDIO_OUTPUT_H

#include <MediaDefs.h>

#include <memory>

namespace BPrivate {

class AudioOutput {
public:
	// Fills `frames` frames in the opened format; true while it has something to play.
	typedef bool (*PullFunc)(void* cookie, void* buffer, size_t frames);

	virtual ~AudioOutput() {}

	// Opens the device, not pulling yet. `format` asks for a rate and channel count and returns
	// what the device gives: B_AUDIO_SHORT or B_AUDIO_FLOAT, 1 or 2 channels.
	virtual status_t Open(media_raw_audio_format& format) = 0;
	virtual void Start(PullFunc pull, void* cookie) = 0;
	// When it returns, `pull` is not called again.
	virtual void Close() = 0;
	// A sound was handed over: an output that sleeps while silent wakes up.
	virtual void Wake() {}
	// A player started a sound from the file `name` ("" for one made in memory).
	virtual void SoundStarted(const char* name) {}
};

std::unique_ptr<AudioOutput> make_sdl_audio_output();
std::unique_ptr<AudioOutput> make_headless_audio_output();

}	// namespace BPrivate

#endif
