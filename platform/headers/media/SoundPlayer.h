// Plays sounds, all at once, mixed, through the audio device.
//
// Every player of the program shares one device, opened by the first Start and closed when the
// last player is deleted; without a device Start fails and the player stays silent. A sound is
// decoded and converted to the device's rate and channels when it is handed over (cues are short;
// anything past 60 seconds is cut), then mixed with the others on the device's thread. Sounds are
// accepted while the player runs (between Start and Stop) and play at once: atTime is not kept.
// A player filled by a BufferPlayerFunc is not supported (InitCheck says B_UNSUPPORTED), and the
// notifier is not called.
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
	// Sounds of a stopped player keep their place unless flushed; with block, no mix of this
	// player's sounds is under way when Stop returns. Flushed sounds are released at once.
	void Stop(bool block = true, bool flush = true);

	// Never waits for the device. The player keeps its own reference to the sound until it has
	// played (released by the player's next call after that, or by Stop). Negative: refused.
	play_id StartPlaying(BSound* sound, bigtime_t atTime = 0);
	play_id StartPlaying(BSound* sound, bigtime_t atTime, float withVolume);
	status_t StopPlaying(play_id id);
	bool IsPlaying(play_id id);

	// 0 to 1 (full), applied to the sounds that play as well as to later ones.
	float Volume();
	void SetVolume(float volume);

private:
	BSoundPlayer(const BSoundPlayer&) = delete;
	BSoundPlayer& operator=(const BSoundPlayer&) = delete;

	BPrivate::PlayerData* fData;
};

#endif
