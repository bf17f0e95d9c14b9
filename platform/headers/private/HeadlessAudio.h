// The headless audio backend, for tests: it plays nothing and records what was started.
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

}	// namespace BPrivate

#endif
