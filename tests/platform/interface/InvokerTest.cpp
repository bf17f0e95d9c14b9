// BInvoker: where Invoke posts, what it posts, and what it refuses.
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What one handler saw of one message, copied out so that it can be checked after the message is
// gone.
struct Delivery {
	std::string receiver;
	uint32 what;
	int32 value;
};

// Everything the handlers of one looper receive, in order.
class Journal {
public:
	void Add(const char* receiver, BMessage* message)
	{
		// Starts at -1, which differs from the numbers the tests send, such as 1, 7 and 42.
		int32 value = -1;
		message->FindInt32("value", &value);
		// Add runs in the looper's thread while the test waits in its own, so the list is touched
		// only under the lock.
		std::lock_guard<std::mutex> lock(fLock);
		fDeliveries.push_back(Delivery{receiver, message->what, value});
		fChanged.notify_all();
	}

	// Waits (generously) until `count` deliveries have arrived.
	std::vector<Delivery> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The predicate is tested before sleeping and after each wake-up, so early deliveries are
		// not missed and a spurious wake-up does not end the wait. After a timeout the shorter
		// list is returned, which is why callers assert the size first.
		fChanged.wait_for(lock, std::chrono::seconds(10),
			[&] { return fDeliveries.size() >= count; });
		return fDeliveries;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<Delivery> fDeliveries;
};

// Records under its own name, so a journal shared with the looper still tells who received a
// message. The journal is borrowed and must outlive the handler.
class NamedHandler : public BHandler {
public:
	NamedHandler(const char* name, Journal* journal) : BHandler(name), fJournal(journal) {}
	void MessageReceived(BMessage* message) override { fJournal->Add(Name(), message); }

private:
	Journal* fJournal;
};

// Messages that reach the looper itself are filed as "looper", not under the name "journal" passed
// to BLooper.
class JournalLooper : public BLooper {
public:
	explicit JournalLooper(Journal* journal) : BLooper("journal"), fJournal(journal) {}
	void MessageReceived(BMessage* message) override { fJournal->Add("looper", message); }

private:
	Journal* fJournal;
};

// A running looper with one extra handler; quit and deleted at the end of the test.
class InvokerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLooper = new JournalLooper(&fJournal);
		fHandler = new NamedHandler("handler", &fJournal);
		// The handler joins before the looper runs; an invoker can reach it only through the
		// looper it belongs to.
		fLooper->AddHandler(fHandler);
		fLooper->Run();
	}

	void TearDown() override
	{
		// Quit must be called with the looper locked, and it deletes the looper. The handler is
		// taken out first and deleted last, when the looper's thread can no longer deliver to it.
		fLooper->Lock();
		fLooper->RemoveHandler(fHandler);
		fLooper->Quit();
		delete fHandler;
	}

	// The caller receives a new message and normally hands it straight to a BInvoker, which owns
	// it from then on.
	static BMessage* Numbered(uint32 what, int32 value)
	{
		BMessage* message = new BMessage(what);
		message->AddInt32("value", value);
		return message;
	}

	Journal fJournal;
	JournalLooper* fLooper = nullptr;
	NamedHandler* fHandler = nullptr;
};

}	// namespace


TEST_F(InvokerTest, PostsACopyToTheHandlerThroughItsLooper)
{
	BInvoker invoker(Numbered('test', 7), fHandler);
	ASSERT_EQ(invoker.Invoke(), B_OK);
	// The second call shows that the first did not use up the invoker's message.
	ASSERT_EQ(invoker.Invoke(), B_OK);

	std::vector<Delivery> got = fJournal.WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	for (const Delivery& d : got) {
		EXPECT_EQ(d.receiver, "handler");
		EXPECT_EQ(d.what, (uint32)'test');
		EXPECT_EQ(d.value, 7);
	}
	// The invoker keeps its own message.
	ASSERT_NE(invoker.Message(), nullptr);
	EXPECT_EQ(invoker.Command(), (uint32)'test');
}


TEST_F(InvokerTest, ALooperTargetGetsTheMessageItself)
{
	BInvoker byLooper(Numbered('lp1', 1), nullptr, fLooper);
	// A BLooper is also a BHandler, so it can be passed as the handler without naming a looper.
	BInvoker byHandler(Numbered('lp2', 2), fLooper);
	ASSERT_EQ(byLooper.Invoke(), B_OK);
	ASSERT_EQ(byHandler.Invoke(), B_OK);

	std::vector<Delivery> got = fJournal.WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	// Both messages go through the queue of one looper, so they arrive in the order posted.
	EXPECT_EQ(got[0].receiver, "looper");
	EXPECT_EQ(got[0].what, (uint32)'lp1');
	EXPECT_EQ(got[1].receiver, "looper");
	EXPECT_EQ(got[1].what, (uint32)'lp2');

	BLooper* looper = nullptr;
	EXPECT_EQ(byLooper.Target(&looper), fLooper);
	EXPECT_EQ(looper, fLooper);
}


TEST_F(InvokerTest, AGivenMessageIsSentInsteadOfItsOwn)
{
	BInvoker invoker(Numbered('own ', 1), fHandler);
	// This message lives on the stack, so Invoke must neither keep nor delete it.
	BMessage other('othr');
	other.AddInt32("value", 42);
	ASSERT_EQ(invoker.Invoke(&other), B_OK);

	std::vector<Delivery> got = fJournal.WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)'othr');
	EXPECT_EQ(got[0].value, 42);
	EXPECT_EQ(invoker.Command(), (uint32)'own ');
}


TEST_F(InvokerTest, RefusesWithoutAMessageOrATarget)
{
	BInvoker noMessage(nullptr, fHandler);
	EXPECT_EQ(noMessage.Invoke(), B_BAD_VALUE);

	BInvoker noTarget(new BMessage('none'), nullptr);
	EXPECT_EQ(noTarget.Invoke(), B_BAD_HANDLER);
	EXPECT_EQ(noTarget.Target(), nullptr);

	// A handler that belongs to no looper cannot be reached.
	NamedHandler loose("loose", &fJournal);
	BInvoker toLoose(new BMessage('lose'), &loose);
	EXPECT_EQ(toLoose.Invoke(), B_BAD_HANDLER);
}


TEST_F(InvokerTest, AHandlerOfAnotherLooperIsAMismatch)
{
	// This looper is never run: the check concerns only which looper the handler belongs to.
	BLooper other("other");
	BInvoker invoker(new BMessage('mism'), nullptr);
	EXPECT_EQ(invoker.SetTarget(fHandler, &other), B_MISMATCHED_VALUES);
	// The refused call leaves the invoker without a target, and the matching pair is then
	// accepted.
	EXPECT_EQ(invoker.Target(), nullptr);
	EXPECT_EQ(invoker.SetTarget(fHandler, fLooper), B_OK);
	EXPECT_EQ(invoker.Target(), fHandler);
}


TEST_F(InvokerTest, SetMessageReplacesTheOwnedMessage)
{
	BInvoker invoker(new BMessage('old '), fHandler);
	invoker.SetMessage(new BMessage('new '));
	EXPECT_EQ(invoker.Command(), (uint32)'new ');
	// Null removes the message: Command falls back to 0 and Invoke has nothing to send.
	invoker.SetMessage(nullptr);
	EXPECT_EQ(invoker.Command(), 0u);
	EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
}
