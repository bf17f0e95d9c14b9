// A virtual clock for tests. While it is on, system_time() reports virtual time. snooze() on a
// thread made by spawn_thread blocks until the virtual time reaches its wake-up time (or the thread is
// killed); snooze() on any other thread (loopers, the main thread) advances the virtual clock by the
// given amount at once, waking the spawned sleepers that are due, and returns.
#ifndef _PRIVATE_VIRTUAL_CLOCK_H
#define _PRIVATE_VIRTUAL_CLOCK_H

#include <OS.h>

namespace BPrivate {

void set_virtual_clock(bool enabled);
bool virtual_clock_enabled();
void advance_virtual_clock(bigtime_t microseconds);
// Number of spawned threads currently asleep in snooze (so a test can wait for a sleeper).
int32 virtual_sleepers();
// Whether a spawned thread's virtual wake-up time has come and it has not yet run on.
bool virtual_sleeper_due();

}	// namespace BPrivate

#endif
