#include <OS.h>
#include <VirtualClock.h>

#include "kernel/ThreadPrivate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// Waits for a condition with a generous timeout, without sleeping a fixed time.
template<typename Predicate>
bool
WaitFor(Predicate predicate)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!predicate()) {
		// The predicate is tried before the deadline, so a condition that already holds succeeds
		// however late it is.
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::yield();
	}
	return true;
}

// The one sleeper has woken for every wake-up that came due and sleeps again: a wake-up due now
// would have been counted before this holds. No wake-up due first, then asleep: the other order
// can see it asleep just before it wakes, and then not due.
bool
SleepsOn()
{
	return WaitFor([] {
		return !BPrivate::virtual_sleeper_due() && BPrivate::virtual_sleepers() == 1;
	});
}

std::atomic<int32> sRuns{0};

int32
CountRun(void* data)
{
	sRuns++;
	return (int32)(intptr_t)data;
}

struct Unwound {
	std::atomic<bool>* flag;
	~Unwound() { *flag = true; }
};

// Ends the thread however the test ends: a failed test leaves no sleeper behind for the next.
struct Reaper {
	thread_id thread;
	~Reaper() { kill_thread(thread); }
};

struct SleeperState {
	std::atomic<int32> wakeUps{0};
	std::atomic<bool> afterSnooze{false};
	std::atomic<bool> unwound{false};
	// In microseconds: 1000 seconds, far beyond WaitFor's 10, so a default sleeper does not wake
	// by itself during a test. The field is not atomic; a shorter interval has to be set before
	// resume_thread.
	bigtime_t interval = 1000000000LL;
};

int32
Sleeper(void* data)
{
	SleeperState* state = (SleeperState*)data;
	// The loop never ends by itself, so this flag is set only when a kill unwinds the stack.
	Unwound guard{&state->unwound};
	for (;;) {
		snooze(state->interval);
		state->wakeUps++;
		if (state->interval >= 1000000000LL)
			state->afterSnooze = true;
	}
	return 0;
}

}	// namespace

TEST(ThreadTest, SpawnedThreadRunsOnlyAfterResume)
{
	sRuns = 0;
	thread_id never = spawn_thread(CountRun, "never", B_NORMAL_PRIORITY, nullptr);
	ASSERT_GT(never, 0);
	EXPECT_EQ(kill_thread(never), B_OK);
	EXPECT_EQ(sRuns.load(), 0);
	EXPECT_EQ(resume_thread(never), B_BAD_THREAD_ID);

	thread_id runner = spawn_thread(CountRun, "runner", B_NORMAL_PRIORITY, (void*)(intptr_t)42);
	ASSERT_GT(runner, 0);
	EXPECT_EQ(resume_thread(runner), B_OK);
	// The id stays known until wait_for_thread collects it, so a second resume reports a wrong
	// state, not an unknown id.
	EXPECT_EQ(resume_thread(runner), B_BAD_THREAD_STATE);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(runner, &result), B_OK);
	EXPECT_EQ(result, 42);
	EXPECT_EQ(sRuns.load(), 1);
	EXPECT_EQ(wait_for_thread(runner, &result), B_BAD_THREAD_ID);
}

TEST(ThreadTest, KillEndsASleepingThreadWhereItSleeps)
{
	SleeperState state;
	thread_id thread = spawn_thread(Sleeper, "sleeper", B_NORMAL_PRIORITY, &state);
	ASSERT_GT(thread, 0);
	// Compared against a baseline, so the wait below ends on a newly sleeping thread and not on
	// one already counted.
	int32 sleepersBefore = BPrivate::virtual_sleepers();
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(WaitFor([&] { return BPrivate::virtual_sleepers() > sleepersBefore; }));
	EXPECT_EQ(find_thread("sleeper"), thread);

	EXPECT_EQ(kill_thread(thread), B_OK);
	// When kill_thread returns the thread is over: its locals were destroyed and the code after
	// the snooze never ran.
	EXPECT_TRUE(state.unwound.load());
	EXPECT_FALSE(state.afterSnooze.load());
	EXPECT_EQ(state.wakeUps.load(), 0);
	EXPECT_EQ(find_thread("sleeper"), B_NAME_NOT_FOUND);
	EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
}

TEST(ThreadTest, ThreadIdsAreStablePerThreadAndDistinct)
{
	thread_id self = find_thread(nullptr);
	EXPECT_GT(self, 0);
	EXPECT_EQ(find_thread(nullptr), self);
	EXPECT_EQ(BPrivate::current_thread_id(), self);
	thread_id other = -1;
	// A thread not made by spawn_thread gets an id of its own as well, as soon as it asks.
	std::thread([&] { other = find_thread(nullptr); }).join();
	EXPECT_GT(other, 0);
	EXPECT_NE(other, self);
}

TEST(ThreadTest, ThreadNames)
{
	thread_id thread = spawn_thread(CountRun, "first", B_NORMAL_PRIORITY, nullptr);
	char name[B_OS_NAME_LENGTH];
	// The thread was never resumed: names can be read, changed and searched for before it first
	// runs.
	EXPECT_EQ(get_thread_name(thread, name, sizeof(name)), B_OK);
	EXPECT_STREQ(name, "first");
	EXPECT_EQ(rename_thread(thread, "second"), B_OK);
	EXPECT_EQ(find_thread("second"), thread);
	EXPECT_EQ(find_thread("first"), B_NAME_NOT_FOUND);
	EXPECT_EQ(kill_thread(thread), B_OK);
}

TEST(ThreadTest, Clocks)
{
	bigtime_t a = system_time();
	bigtime_t b = system_time();
	// Two calls may fall within the same microsecond, so equal values are allowed.
	EXPECT_GE(b, a);
	EXPECT_GT(a, 0);
	uint32 now = (uint32)time(nullptr);
	// The difference is unsigned: a clock behind `now` would wrap to a huge number and fail too.
	EXPECT_LE(real_time_clock() - now, 2u);
	EXPECT_LE(real_time_clock_usecs() / 1000000 - now, 2);
}

class VirtualClockTest : public testing::Test {
protected:
	void SetUp() override { BPrivate::set_virtual_clock(true); }
	// Runs even after a failed ASSERT, so later tests get the real clock back.
	void TearDown() override { BPrivate::set_virtual_clock(false); }
};

TEST_F(VirtualClockTest, SnoozeOnAnOrdinaryThreadAdvancesTheClockExactly)
{
	EXPECT_TRUE(BPrivate::virtual_clock_enabled());
	bigtime_t start = system_time();
	EXPECT_EQ(snooze(80000), B_OK);
	EXPECT_EQ(system_time() - start, 80000);
	BPrivate::advance_virtual_clock(5);
	EXPECT_EQ(system_time() - start, 80005);
	// The target is absolute: with 80005 already passed, only 19995 are added.
	EXPECT_EQ(snooze_until(start + 100000, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_EQ(system_time() - start, 100000);
}

TEST_F(VirtualClockTest, SpawnedSleeperWakesWhenVirtualTimeReachesItsWakeUp)
{
	SleeperState state;
	state.interval = 900000;
	thread_id thread = spawn_thread(Sleeper, "timer", B_NORMAL_PRIORITY, &state);
	Reaper reaper{thread};
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(WaitFor([] { return BPrivate::virtual_sleepers() == 1; }));

	BPrivate::advance_virtual_clock(899999);
	ASSERT_TRUE(SleepsOn());
	EXPECT_EQ(state.wakeUps.load(), 0);
	BPrivate::advance_virtual_clock(1);
	ASSERT_TRUE(WaitFor([&] { return state.wakeUps.load() == 1; }));
	ASSERT_TRUE(WaitFor([] { return BPrivate::virtual_sleepers() == 1; }));

	// A looper's snooze drives the clock too.
	snooze(1800000);
	ASSERT_TRUE(WaitFor([&] { return state.wakeUps.load() >= 2; }));

	EXPECT_EQ(kill_thread(thread), B_OK);
	EXPECT_TRUE(state.unwound.load());
	EXPECT_EQ(BPrivate::virtual_sleepers(), 0);
}

TEST_F(VirtualClockTest, ASleeperIsDueFromItsWakeUpUntilItRunsOn)
{
	SleeperState state;
	state.interval = 300000;
	thread_id thread = spawn_thread(Sleeper, "due", B_NORMAL_PRIORITY, &state);
	Reaper reaper{thread};
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(WaitFor([] { return BPrivate::virtual_sleepers() == 1; }));
	EXPECT_FALSE(BPrivate::virtual_sleeper_due());
	BPrivate::advance_virtual_clock(299999);
	EXPECT_FALSE(BPrivate::virtual_sleeper_due());
	ASSERT_TRUE(SleepsOn());
	EXPECT_EQ(state.wakeUps.load(), 0);

	BPrivate::advance_virtual_clock(1);
	// Due until it has woken; asleep again for its next turn, it is due no more.
	ASSERT_TRUE(WaitFor([&] { return state.wakeUps.load() == 1; }));
	ASSERT_TRUE(SleepsOn());
	EXPECT_EQ(kill_thread(thread), B_OK);
	EXPECT_FALSE(BPrivate::virtual_sleeper_due());
}
