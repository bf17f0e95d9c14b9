#include "interface/server/IdleTracker.h"

#include <chrono>

namespace BPrivate {

void
IdleTracker::NoteActivity()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fActivity++;
	}
	fChanged.notify_all();
}


bool
IdleTracker::WaitForIdle(bigtime_t timeout, const std::function<bool()>& isIdle)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
	for (;;) {
		uint64 before = fActivity;
		bool idle = isIdle();
		uint64 after = fActivity;
		if (idle && before == after)
			return true;
		std::unique_lock<std::mutex> lock(fLock);
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		// Woken by any activity; the short bound covers a state change that is not activity.
		fChanged.wait_for(lock, std::chrono::milliseconds(2),
			[this, after] { return fActivity != after; });
	}
}

}	// namespace BPrivate
