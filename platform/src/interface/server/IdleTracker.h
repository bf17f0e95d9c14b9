// Waiting for the program to be idle: every post to a window, wake and request counts as
// activity, and idle is only believed when no activity happened while it was judged.
#ifndef _IDLE_TRACKER_H
#define _IDLE_TRACKER_H

#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace BPrivate {

class IdleTracker {
public:
	// Any thread.
	void NoteActivity();
	// Any thread: true once `isIdle` holds with no activity around it, false after `timeout`.
	bool WaitForIdle(bigtime_t timeout, const std::function<bool()>& isIdle);

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::atomic<uint64> fActivity{0};
};

}	// namespace BPrivate

#endif
