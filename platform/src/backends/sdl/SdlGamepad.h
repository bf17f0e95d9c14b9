// Game controllers on SDL's game-controller API, with its mapping database (SDL's own, plus
// SDL_GAMECONTROLLERCONFIG). Buttons come out as RawEvent CONTROLLER_* events by position on the
// pad: the d-pad (the left stick past half its range counts as its left and right), south, east
// and Start.
//
// Opening SDL's controller subsystem costs a few milliseconds on a desktop (it probes every input
// device), so it is opened only once a controller may be there: at start-up when the system lists
// one, or when a device appears in /dev/input. A watcher thread sleeps in poll() on inotify and
// on the open controllers' own device files, and wakes the event loop when they change; SDL is
// told not to poll joysticks itself, so with or without a pad an idle game sleeps.
//
// For the end-to-end tests only: PELMORA_TEST_CONTROLLER names a FIFO whose lines drive an
// in-process virtual pad ("attach", "detach", "down a", "up dpleft", "press start",
// "axis leftx -30000"). Unset, nothing of it exists.
#ifndef _SDL_GAMEPAD_H
#define _SDL_GAMEPAD_H

#include "../DisplayBackend.h"

#include <SDL.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace BPrivate {

// The logical buttons of one pad: merges the d-pad and the stick, and says what changed.
class GamepadButtons {
public:
	static constexpr int16 kStickThreshold = 16384;	// half the stick's range

	// The controller_button a press or release turns into, or 0 when it changes nothing.
	int32 Button(uint8 sdlButton, bool down);
	// For the left stick's horizontal axis: fills up to two changes (a button and down or up).
	int32 Axis(int16 value, int32 buttons[2], bool downs[2]);
	// The buttons held now.
	std::vector<int32> Held() const;

private:
	bool fDpadLeft = false;
	bool fDpadRight = false;
	bool fStickLeft = false;
	bool fStickRight = false;
	std::map<int32, bool> fOthers;
};

class SdlGamepad {
public:
	SdlGamepad();
	~SdlGamepad();

	// After the video subsystem is up. `wake` may be called from the watcher thread.
	void Start(std::function<void()> wake, SDL_Window* anyWindow);
	void Stop();

	// On the application thread, each time the loop wakes: opens the subsystem when wanted and
	// lets SDL read the pads, which queues their events.
	void Update();
	// True when the event was a controller's (handled or not).
	bool Dispatch(const SDL_Event& event, EventSink* sink);

	// The desktop's key repeat, read when the first controller is opened (any thread).
	bool KeyRepeat(bigtime_t* delay, int32* rate) const;

private:
	struct Pad {
		SDL_GameController* controller = nullptr;
		GamepadButtons buttons;
	};

	void _Open();
	void _ReadKeyRepeat();
	void _Watch();
	void _WatchDevice(const char* path, int32 device);
	void _RunTestCommands();
	void _Emit(EventSink* sink, RawEvent::Type type, int32 device, int32 button);

	std::function<void()> fWake;
	SDL_Window* fWindow = nullptr;
	std::atomic<bool> fOpen{false};
	std::atomic<bool> fOpenWanted{false};
	std::map<int32, Pad> fPads;	// by SDL instance id

	std::thread fWatcher;
	int fStopPipe[2] = {-1, -1};
	int fInotify = -1;
	int fTestFifo = -1;

	std::mutex fLock;
	std::map<int32, std::string> fDevicePaths;	// pads' device files, for the watcher
	bool fDevicesChanged = false;
	std::vector<std::string> fTestCommands;
	std::string fTestLine;

	SDL_Joystick* fVirtual = nullptr;

	std::atomic<bigtime_t> fRepeatDelay{0};
	std::atomic<int32> fRepeatRate{0};
};

}	// namespace BPrivate

#endif
