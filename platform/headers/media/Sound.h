// A sound: audio data from a file (AIFF, WAV, anything libsndfile reads) or from memory.
#ifndef _SOUND_H
#define _SOUND_H

#include <Entry.h>
#include <MediaDefs.h>

#include <atomic>

namespace BPrivate {
class SoundData;
}

class BSound {
public:
	BSound(void* data, size_t size, const media_raw_audio_format& format, bool freeWhenDone = false);
	// Streamed from the file unless loadIntoMemory; either way its frames can be read at any time.
	// A missing, unreadable or damaged file gives an InitCheck error (B_ENTRY_NOT_FOUND,
	// B_PERMISSION_DENIED, B_BAD_DATA, ...); only plain files are opened.
	explicit BSound(const entry_ref* soundFile, bool loadIntoMemory = false);

	status_t InitCheck();
	BSound* AcquireRef();
	bool ReleaseRef();	// deletes the sound with the last reference; true when it still lives
	int32 RefCount() const;

	bigtime_t Duration() const;
	const media_raw_audio_format& Format() const;
	const entry_ref* SoundFile() const;

	// Ours: reads interleaved frames in Format() from `frame` on; returns the frames read. Frames
	// are always read in host byte order; Format() says so. Safe from any thread.
	size_t ReadFrames(size_t frame, void* buffer, size_t frameCount);
	size_t CountFrames() const;

protected:
	virtual ~BSound();

private:
	BSound(const BSound&) = delete;
	BSound& operator=(const BSound&) = delete;

	BPrivate::SoundData* fData;
	std::atomic<int32> fRefCount;
};

#endif
