/*
 * Locks a locker or a looper on construction and releases it in the destructor, unless Unlock()
 * did so earlier or the locking failed.
 */
#include <Autolock.h>

#include <Looper.h>

BAutolock::BAutolock(BLocker* locker)
	:
	fLocker(locker),
	fLooper(nullptr),
	fIsLocked(locker != nullptr && locker->Lock())
{
}


BAutolock::BAutolock(BLocker& locker)
	:
	BAutolock(&locker)
{
}


BAutolock::BAutolock(BLooper* looper)
	:
	fLocker(nullptr),
	fLooper(looper),
	fIsLocked(looper != nullptr && looper->Lock())
{
}


BAutolock::~BAutolock()
{
	Unlock();
}


bool
BAutolock::IsLocked() const
{
	return fIsLocked;
}


void
BAutolock::Unlock()
{
	if (!fIsLocked)
		return;
	// Cleared first, so the destructor's call finds nothing left to release.
	fIsLocked = false;
	if (fLooper != nullptr)
		fLooper->Unlock();
	else
		fLocker->Unlock();
}
