// A looper: a thread with a message queue that dispatches each message to a handler.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <Locker.h>
#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual ~BLooper();

	// Posting, from any thread. The message is copied; the caller keeps its own.
	// Without a handler the message goes to the looper's preferred handler (the looper itself).
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	BMessage* CurrentMessage() const;
	BMessage* DetachCurrentMessage();

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	// Starts the looper's own thread. The constructor does not lock the looper, so it is unlocked
	// when Run returns.
	virtual thread_id Run();
	// Ends the loop and deletes the looper. Called with the looper locked. From the looper's own
	// thread the deletion happens when the current message's dispatch returns.
	virtual void Quit();
	virtual bool QuitRequested();

	bool Lock();
	void Unlock();
	status_t LockWithTimeout(bigtime_t timeout);
	bool IsLocked() const;	// by the calling thread
	thread_id LockingThread() const;
	int32 CountLocks() const;

	thread_id Thread() const;
	team_id Team() const;
	static BLooper* LooperForThread(thread_id thread);

	// The number of messages waiting.
	int32 CountMessages() const;

	// Ours: true while `looper` points to a looper that has not been destroyed.
	static bool IsValid(const BLooper* looper);
	// Ours: posts to `looper` if it still exists, B_BAD_VALUE if it was deleted. Unlike calling
	// PostMessage through a stale pointer, this never touches a deleted object.
	static status_t PostTo(BLooper* looper, BMessage* message, BHandler* handler = nullptr,
		BHandler* replyTo = nullptr);

protected:
	struct QueuedMessage {
		BMessage* message;
		BHandler* handler;	// null: preferred handler
	};

	// The message loop, run by the looper's thread (or, for the application, by Run's caller).
	// Returns when the looper quits.
	void Loop();
	// Takes the next message; waits while the queue is empty. The application overrides it to
	// serve the display while it waits. Returns false when the loop must end.
	virtual bool NextMessage(QueuedMessage* next);
	// Called on the posting thread after a message was queued.
	virtual void MessageQueued();
	// Pops the oldest message without waiting; false when the queue is empty.
	bool PopMessage(QueuedMessage* next);
	// Puts `message` ahead of every waiting one, for `handler` (null: the preferred handler). The
	// looper takes ownership.
	void QueueFirst(BMessage* message, BHandler* handler = nullptr);
	bool QuitPending() const;
	// Marks the loop to end (it ends before taking the next message) and wakes it.
	void SetQuitPending();

	// Waits up to `timeout` microseconds of real time (B_INFINITE_TIMEOUT: for ever) until a
	// message is queued or the looper must quit; never holds the looper's lock. True when there is
	// something to do: a message to pop or the quit.
	bool WaitForMessage(bigtime_t timeout);
	// Interrupts a WaitForMessage in progress (from any thread), e.g. when a pulse is due sooner.
	void WakeUp();

	// For loopers whose thread is not started by Run (the application).
	void SetLoopThread(thread_id thread);
	// Takes the looper out of the registry of live loopers and waits for the posts and locks in
	// progress; afterwards PostMessage and Lock refuse. Called before the deletion starts.
	void Unregister();

private:
	BLooper(const BLooper&) = delete;
	BLooper& operator=(const BLooper&) = delete;

	static void _ThreadEntry(BLooper* looper, thread_id id);
	void _QuitAndDelete();
	status_t _Post(BMessage* message, BHandler* handler);

	BLocker fLock;
	std::vector<BHandler*> fHandlers;
	BHandler* fPreferred;
	BMessage* fCurrentMessage;
	std::thread fThread;
	// Read by any thread (Thread(), a window's deletion, the roster) while Run() or the
	// application's constructor sets it; it changes only before the loop starts.
	std::atomic<thread_id> fThreadID;
	bool fRunCalled;
	// Set before Run() starts the loop's own thread, which may read it (in Quit()) before the
	// thread object is assigned.
	bool fOwnThread;
	bool fQuitPending;
	bool fDeleteOnQuit;
	bool fDying;		// under fLock: being deleted, Lock must fail
	int32 fInFlight;	// under the registry's lock: posts and locks that passed the validity check
	bool fRegistered;	// under the registry's lock
	bool fWoken;		// under fQueueLock: WakeUp was called

	mutable std::mutex fQueueLock;
	std::condition_variable fQueueChanged;
	std::deque<QueuedMessage> fQueue;
};

#endif
