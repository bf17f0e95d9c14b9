// Threads, time and sleeping.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 port_id;
typedef int32 sem_id;

typedef int32 (*thread_func)(void* data);

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

enum {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120
};

// Threads are made suspended; resume_thread starts them.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Cooperative: the thread ends at its next snooze (or when it is still suspended). When kill_thread
// returns, the thread has ended and runs no more code of its own.
status_t kill_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* returnValue);
thread_id find_thread(const char* name);	// NULL name: the calling thread
status_t rename_thread(thread_id thread, const char* newName);
status_t get_thread_name(thread_id thread, char* name, size_t size);	// ours: the name it was given

status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, int timeBase);
bigtime_t system_time();	// microseconds since boot (monotonic)
uint32 real_time_clock();	// seconds since 1970
bigtime_t real_time_clock_usecs();

enum {
	B_SYSTEM_TIMEBASE = 0
};

#endif
