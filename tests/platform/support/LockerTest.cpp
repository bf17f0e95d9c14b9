/*
 * Checks that a lock belongs to one thread, which may take it repeatedly, and that BAutolock ties
 * it to a scope. Helper threads are joined before their results are read, so the plain variables
 * they fill need no lock of their own.
 */
#include <Autolock.h>
#include <Locker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(LockerTest, HolderMayLockAgainAndMustUnlockAsOften)
{
	BLocker locker("test");
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_LT(locker.LockingThread(), 0);
}

TEST(LockerTest, OtherThreadsWaitUntilTheHolderReleases)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());

	// The starting values are the opposite of what is expected, so a thread that set nothing would
	// fail the test.
	status_t tryResult = B_OK;
	status_t timedResult = B_OK;
	bool seenLocked = true;
	std::thread([&] {
		tryResult = locker.LockWithTimeout(0);
		timedResult = locker.LockWithTimeout(1000);
		seenLocked = locker.IsLocked();
	}).join();
	EXPECT_EQ(tryResult, B_WOULD_BLOCK);
	EXPECT_EQ(timedResult, B_TIMED_OUT);
	EXPECT_FALSE(seenLocked);	// IsLocked is about the calling thread

	std::atomic<bool> acquired{false};
	thread_id holder = -1;
	std::thread waiter([&] {
		locker.Lock();
		acquired = true;
		holder = locker.LockingThread();
		locker.Unlock();
	});
	// Holds whatever the timing, because this thread still has the lock and the waiter can't get
	// past Lock.
	EXPECT_FALSE(acquired.load());
	locker.Unlock();
	waiter.join();
	EXPECT_TRUE(acquired.load());
	EXPECT_NE(holder, find_thread(nullptr));
	EXPECT_GE(holder, 0);
}

TEST(LockerTest, UnlockByAnotherThreadDoesNotRelease)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	// A foreign Unlock must leave both holder and count alone.
	std::thread([&] { locker.Unlock(); }).join();
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
}

TEST(AutolockTest, HoldsTheLockForItsScope)
{
	BLocker locker;
	{
		BAutolock autolock(locker);
		EXPECT_TRUE(autolock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
		{
			BAutolock nested(&locker);
			EXPECT_EQ(locker.CountLocks(), 2);
		}
		EXPECT_EQ(locker.CountLocks(), 1);
		// Releasing early is allowed, and the locker is still free after the scope ends.
		autolock.Unlock();
		EXPECT_FALSE(locker.IsLocked());
	}
	EXPECT_FALSE(locker.IsLocked());

	BAutolock none((BLocker*)nullptr);
	EXPECT_FALSE(none.IsLocked());
}
