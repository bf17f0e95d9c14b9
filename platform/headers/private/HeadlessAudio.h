// The headless audio backend, for tests: it plays nothing and records what was started.
//
// Its device is a thread that pulls from the mixer at the pace of real time while there is sound,
// and throws the sound away; it sleeps while there is none.
#ifndef _PRIVATE_HEADLESS_AUDIO_H
#define _PRIVATE_HEADLESS_AUDIO_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace BPrivate {

// Leaf names of the files of the sounds that players started, in order ("drop.aiff", ...); sounds
// made from memory are recorded as "".
std::vector<std::string> headless_started_sounds();
void headless_clear_started_sounds();

// How often beep() was called since the program started (on every backend).
int32 beep_count();

// While stalled, the device thread stops pulling and waits, as a stuck device would.
void headless_audio_stall(bool stalled);
// Waits until the open device's thread sits in the stall; false if it has not after 10 seconds.
bool headless_audio_wait_stalled();
// Waits until the open device (if any) has nothing left to play; false if it still has after
// 10 seconds.
bool headless_audio_wait_silent();
// The largest absolute sample value the device mixed since the last clear, on the 16-bit scale.
int32 headless_audio_peak();
void headless_audio_clear_peak();

}	// namespace BPrivate

#endif
