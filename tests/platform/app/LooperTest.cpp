/*
 * Checks message delivery, locking and the end of life of a looper, using one handler that records
 * what it gets and one looper that counts its own hooks. A looper is created on the heap, given
 * handlers, started with Run and ended either by an accepted quit request or by Lock followed by
 * Quit. Both ways delete it, so the tests observe the deletion through a counter outside the
 * object. Results cross threads through atomics, the recorder's mutex or the looper's lock.
 */
#include <Autolock.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records what it received, on which thread, and whether its looper was locked then.
class Recorder : public BHandler {
public:
	explicit Recorder(const char* name = "recorder") : BHandler(name) {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWhats.push_back(message->what);
		fThreads.push_back(find_thread(nullptr));
		// One dispatch without the lock turns this false for good, so a single check at the end
		// covers all messages.
		fLockedWhileDispatching = fLockedWhileDispatching && Looper()->IsLocked();
		int32 value;
		if (message->FindInt32("value", &value) == B_OK)
			fValues.push_back(value);
		fChanged.notify_all();
	}

	// The count is tested under the lock before waiting, so messages that came earlier are
	// included. After ten seconds it returns false instead of hanging the test.
	bool WaitForCount(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, std::chrono::seconds(10),
			[&] { return fWhats.size() >= count; });
	}

	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<uint32> fWhats;
	std::vector<thread_id> fThreads;
	std::vector<int32> fValues;
	bool fLockedWhileDispatching = true;
};

// The deletion counter must outlive the looper, since the destructor writes through the pointer;
// null means the deletion is not counted. fAgree is a plain bool, so change it under the looper's
// lock once the loop runs.
class TestLooper : public BLooper {
public:
	TestLooper(std::atomic<int32>* deleted, bool agree = true)
		: BLooper("test looper"), fDeleted(deleted), fAgree(agree) {}
	~TestLooper() override { if (fDeleted != nullptr) (*fDeleted)++; }

	bool QuitRequested() override
	{
		fAsked++;
		return fAgree;
	}

	void MessageReceived(BMessage* message) override
	{
		// Stored before the counter goes up, so a test that waits for fOwnMessages can then read
		// the result.
		if (message->what == 'curr')
			fCurrentMatches = CurrentMessage() == message;
		fOwnMessages++;
		BLooper::MessageReceived(message);
	}

	std::atomic<int32>* fDeleted;
	bool fAgree;
	std::atomic<int32> fAsked{0};
	std::atomic<int32> fOwnMessages{0};
	std::atomic<bool> fCurrentMatches{false};
};

}	// namespace

TEST(LooperTest, MessagePostedFromAnotherThreadIsHandledOnTheLoopersThread)
{
	std::atomic<int32> deleted{0};
	TestLooper* looper = new TestLooper(&deleted);
	Recorder recorder;
	looper->AddHandler(&recorder);
	thread_id loopThread = looper->Run();
	ASSERT_GT(loopThread, 0);
	EXPECT_EQ(looper->Thread(), loopThread);
	EXPECT_EQ(BLooper::LooperForThread(loopThread), looper);

	std::thread poster([&] {
		for (int32 i = 0; i < 50; i++) {
			BMessage message('test');
			message.AddInt32("value", i);
			EXPECT_EQ(looper->PostMessage(&message, &recorder), B_OK);
		}
	});
	poster.join();
	ASSERT_TRUE(recorder.WaitForCount(50));
	{
		std::lock_guard<std::mutex> lock(recorder.fLock);
		for (int32 i = 0; i < 50; i++) {
			EXPECT_EQ(recorder.fValues[i], i);	// in order
			EXPECT_EQ(recorder.fThreads[i], loopThread);
		}
		EXPECT_TRUE(recorder.fLockedWhileDispatching);
	}

	// Another looper's handler is refused.
	Recorder stranger;
	EXPECT_EQ(looper->PostMessage('nope', &stranger), B_MISMATCHED_VALUES);

	ASSERT_TRUE(looper->Lock());
	// The recorder lives on this function's stack and is detached, under the lock, before Quit
	// destroys the looper.
	looper->RemoveHandler(&recorder);
	looper->Quit();
	EXPECT_EQ(deleted.load(), 1);
}

TEST(LooperTest, QuitRequestedDecidesAndQuitDeletesTheLooper)
{
	std::atomic<int32> deleted{0};
	TestLooper* looper = new TestLooper(&deleted, false);
	looper->Run();
	Recorder recorder;
	{
		BAutolock lock(looper);
		ASSERT_TRUE(lock.IsLocked());
		looper->AddHandler(&recorder);
	}
	looper->PostMessage(B_QUIT_REQUESTED);
	// Queued behind the quit request, so its arrival proves both that the request was answered and
	// that the refusing looper still runs.
	looper->PostMessage('next', &recorder);
	ASSERT_TRUE(recorder.WaitForCount(1));
	EXPECT_EQ(looper->fAsked.load(), 1);
	EXPECT_TRUE(BLooper::IsValid(looper));
	EXPECT_EQ(deleted.load(), 0);

	{
		BAutolock lock(looper);
		looper->RemoveHandler(&recorder);
		// QuitRequested reads this on the looper's thread during a dispatch, which holds the same
		// lock.
		looper->fAgree = true;
	}
	looper->PostMessage(B_QUIT_REQUESTED);
	// The looper deletes itself on its own thread; wait for the registry to forget it.
	for (int i = 0; i < 10000000 && deleted.load() == 0; i++)
		std::this_thread::yield();
	EXPECT_EQ(deleted.load(), 1);
	EXPECT_FALSE(BLooper::IsValid(looper));
	// A looper that is gone refuses posts without touching its memory.
	BMessage late('late');
	EXPECT_EQ(BLooper::PostTo(looper, &late), B_BAD_VALUE);
}

TEST(LooperTest, QuitFromAnotherThreadWaitsForTheLoopAndDeletes)
{
	std::atomic<int32> deleted{0};
	TestLooper* looper = new TestLooper(&deleted);
	looper->Run();
	for (int32 i = 0; i < 20; i++)
		looper->PostMessage('busy');
	ASSERT_TRUE(looper->Lock());
	// The counter is checked with no waiting, so Quit must not return before the loop has ended
	// and the looper is deleted, even with messages queued.
	looper->Quit();
	EXPECT_EQ(deleted.load(), 1);

	// Never run: Quit deletes at once.
	TestLooper* idle = new TestLooper(&deleted);
	ASSERT_TRUE(idle->Lock());
	idle->Quit();
	EXPECT_EQ(deleted.load(), 2);
}

TEST(LooperTest, LockIsRecursiveAndExcludesTheLoop)
{
	TestLooper* looper = new TestLooper(nullptr);
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(looper->CountLocks(), 2);
	EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

	// While we hold the lock, the loop dispatches nothing.
	looper->PostMessage('held');
	// Both variables start with the opposite of the expected answer, so the checks depend on what
	// the other thread really stored.
	bool otherLocked = true;
	status_t otherTry = B_OK;
	std::thread([&] {
		otherLocked = looper->IsLocked();
		otherTry = looper->LockWithTimeout(0);
	}).join();
	// IsLocked answers for the calling thread: it is false there although this thread holds the
	// lock twice.
	EXPECT_FALSE(otherLocked);
	EXPECT_EQ(otherTry, B_WOULD_BLOCK);
	EXPECT_EQ(looper->fOwnMessages.load(), 0);
	looper->Unlock();
	// Two locks need two unlocks; after only one the loop would still be shut out and 'held' would
	// stay undelivered.
	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());

	looper->PostMessage('curr');
	// Waits for 'held' and 'curr'. The bound turns a lost message into a failed check instead of
	// an endless loop.
	for (int i = 0; i < 10000000 && looper->fOwnMessages.load() < 2; i++)
		std::this_thread::yield();
	EXPECT_EQ(looper->fOwnMessages.load(), 2);
	EXPECT_TRUE(looper->fCurrentMatches.load());

	looper->Lock();
	EXPECT_EQ(looper->CurrentMessage(), nullptr);	// only during a dispatch
	looper->Quit();
}

TEST(LooperTest, MessagesForARemovedHandlerAreDropped)
{
	TestLooper* looper = new TestLooper(nullptr);
	Recorder recorder;
	Recorder kept("kept");
	looper->AddHandler(&recorder);
	looper->AddHandler(&kept);
	EXPECT_EQ(looper->CountHandlers(), 3);	// the looper is its own first handler
	EXPECT_EQ(recorder.Looper(), looper);
	looper->PostMessage('gone', &recorder);
	looper->PostMessage('kept', &kept);
	EXPECT_EQ(looper->CountMessages(), 2);
	// Done before Run, so 'gone' is certainly still queued when its handler leaves. Since 'kept'
	// was posted after it, the arrival of 'kept' shows that the loop has already passed 'gone'.
	looper->RemoveHandler(&recorder);
	EXPECT_EQ(recorder.Looper(), nullptr);
	looper->Run();
	ASSERT_TRUE(kept.WaitForCount(1));
	EXPECT_TRUE(recorder.fWhats.empty());

	looper->SetPreferredHandler(&kept);
	// Posted without naming a handler, so it goes to the preferred one; removing that handler
	// later also clears the preference.
	looper->PostMessage('pref');
	ASSERT_TRUE(kept.WaitForCount(2));
	EXPECT_EQ(kept.fWhats[1], (uint32)'pref');

	looper->Lock();
	looper->RemoveHandler(&kept);
	EXPECT_EQ(looper->PreferredHandler(), nullptr);
	looper->Quit();
}

TEST(LooperTest, PostingWhileTheLooperQuitsIsSafe)
{
	// Repeated because the point at which the quit meets the stream of posts differs from round to
	// round.
	for (int round = 0; round < 20; round++) {
		std::atomic<int32> deleted{0};
		TestLooper* looper = new TestLooper(&deleted);
		looper->Run();
		std::atomic<bool> stop{false};
		std::thread poster([&] {
			BMessage spam('spam');
			while (!stop) {
				if (BLooper::PostTo(looper, &spam) != B_OK)
					break;
			}
		});
		looper->PostMessage(B_QUIT_REQUESTED);
		// stop is set only after this join, so the poster ends by a refused post and not by the
		// flag.
		poster.join();	// ends once the looper refuses
		stop = true;
		// The refusal comes first, the deletion right after it on the looper's thread.
		for (int i = 0; i < 10000000 && deleted.load() == 0; i++)
			std::this_thread::yield();
		EXPECT_EQ(deleted.load(), 1);
	}
}
