// Scoped locking of a BLocker or a BLooper.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>

class BLooper;

class BAutolock {
public:
	explicit BAutolock(BLocker* locker);
	explicit BAutolock(BLocker& locker);
	explicit BAutolock(BLooper* looper);
	~BAutolock();

	bool IsLocked() const;
	void Unlock();

private:
	// Not copyable, so that one acquisition cannot end up with two guards that each release it.
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	BLocker* fLocker;
	BLooper* fLooper;
	bool fIsLocked;
};

#endif
