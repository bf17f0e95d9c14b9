// Plays sounds, all at once, mixed, through the audio device.
#ifndef _SOUND_PLAYER_H
#define _SOUND_PLAYER_H

#include <MediaDefs.h>

class BSound;

namespace BPrivate {
class PlayerData;
}

enum sound_player_notification {
	B_STARTED = 1,
	B_STOPPED,
	B_SOUND_DONE
};

class BSoundPlayer {
public:
	typedef int32 play_id;
	typedef void (*BufferPlayerFunc)(void* cookie, void* buffer, size_t size,
		const media_raw_audio_format& format);
	typedef void (*EventNotifierFunc)(void* cookie, sound_player_notification what, ...);

	BSoundPlayer(const media_raw_audio_format* format, const char* name = nullptr,
		BufferPlayerFunc playBuffer = nullptr, EventNotifierFunc notifier = nullptr,
		void* cookie = nullptr);
	virtual ~BSoundPlayer();

	status_t InitCheck();
	media_raw_audio_format Format() const;

	status_t Start();
	void Stop(bool block = true, bool flush = true);

	// Never blocks. The player keeps its own reference to the sound until it has played.
	play_id StartPlaying(BSound* sound, bigtime_t atTime = 0);
	play_id StartPlaying(BSound* sound, bigtime_t atTime, float withVolume);
	status_t StopPlaying(play_id id);
	bool IsPlaying(play_id id);

	float Volume();
	void SetVolume(float volume);

private:
	BSoundPlayer(const BSoundPlayer&) = delete;
	BSoundPlayer& operator=(const BSoundPlayer&) = delete;

	BPrivate::PlayerData* fData;
};

#endif
