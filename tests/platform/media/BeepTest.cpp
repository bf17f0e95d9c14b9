/*
 * Checks that each beep() adds one to a shared count, with no update lost between threads, and
 * leaves the list of started sounds empty.
 */
#include <Beep.h>

#include <HeadlessAudio.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(BeepTest, EveryCallIsCountedFromAnyThread)
{
	BPrivate::headless_clear_started_sounds();
	const int32 before = BPrivate::beep_count();
	EXPECT_EQ(beep(), B_OK);
	EXPECT_EQ(BPrivate::beep_count(), before + 1);

	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++)
		threads.emplace_back([] {
			for (int i = 0; i < 25; i++)
				beep();
		});
	for (std::thread& thread : threads)
		thread.join();
	// One beep above plus 4 threads times 25.
	EXPECT_EQ(BPrivate::beep_count(), before + 101);
	// The headless backend plays nothing: beeps are no started sounds.
	EXPECT_TRUE(BPrivate::headless_started_sounds().empty());
}
