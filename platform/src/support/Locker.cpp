/*
 * Implements a lock that its holder may take again, built from a mutex and a condition variable.
 * fMutex guards fOwner and fCount and is held only briefly, not for as long as the BLocker is
 * locked; waiting threads sleep on fReleased until fOwner is negative, which means free.
 */
#include <Locker.h>

#include "kernel/ThreadPrivate.h"

#include <chrono>

BLocker::BLocker()
	:
	BLocker(nullptr, true)
{
}


BLocker::BLocker(const char* name)
	:
	BLocker(name, true)
{
}


BLocker::BLocker(const char* name, bool benaphoreStyle)
	:
	fOwner(-1),
	fCount(0),
	fName(name != nullptr ? name : "some BLocker")
{
}


BLocker::~BLocker()
{
}


status_t
BLocker::InitCheck() const
{
	return B_OK;
}


bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = BPrivate::current_thread_id();
	std::unique_lock<std::mutex> lock(fMutex);
	// The holder only deepens its count and never waits; two locks need two calls of Unlock().
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto free = [this] { return fOwner < 0; };
	if (timeout == B_INFINITE_TIMEOUT) {
		// The condition is tested again on waking, since another thread may have taken the lock
		// first.
		fReleased.wait(lock, free);
	} else if (timeout <= 0) {
		// A zero or negative timeout makes a single attempt.
		if (!free())
			return B_WOULD_BLOCK;
	} else if (!fReleased.wait_for(lock, std::chrono::microseconds(timeout), free)) {
		return B_TIMED_OUT;
	}
	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
BLocker::Unlock()
{
	std::lock_guard<std::mutex> lock(fMutex);
	// Only the holder can release; anything else is a caller's mistake we must not act on.
	if (fOwner != BPrivate::current_thread_id() || fCount <= 0)
		return;
	if (--fCount == 0) {
		fOwner = -1;
		// One waiter is enough to wake, as just one can become the owner.
		fReleased.notify_one();
	}
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	// Another thread may take or release the lock right after this returns.
	return fOwner;
}


bool
BLocker::IsLocked() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	// Answers for the calling thread alone: false while some other thread holds the lock.
	return fOwner >= 0 && fOwner == BPrivate::current_thread_id();
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fCount;
}


const char*
BLocker::Name() const
{
	return fName;
}
