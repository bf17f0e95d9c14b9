// What the other kits need of the thread registry.
#ifndef _PRIVATE_THREAD_PRIVATE_H
#define _PRIVATE_THREAD_PRIVATE_H

#include <OS.h>

namespace BPrivate {

// Our own thread ids for threads the kernel kit did not spawn (loopers, main): stable per thread.
thread_id current_thread_id();

// A fresh id, for a thread that is about to be started by someone other than spawn_thread.
thread_id allocate_thread_id();
// Called first thing on such a thread: from now on current_thread_id() gives `id` there.
void adopt_thread_id(thread_id id);

}	// namespace BPrivate

#endif
