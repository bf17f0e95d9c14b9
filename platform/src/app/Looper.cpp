// BLooper: a queue, a thread that dispatches one message at a time with the looper locked, and a
// registry of live loopers so that posting to (or locking) a deleted looper is refused instead of
// touching freed memory.
#include <Looper.h>

#include <Message.h>

#include "kernel/ThreadPrivate.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <unistd.h>

namespace {

// Never destroyed: loopers may still be posted to while the program exits.
struct Registry {
	// Guards the containers below and also every looper's fInFlight and fRegistered, so checking
	// that a looper is alive and pinning it happen in one step.
	std::mutex lock;
	// Signalled when some looper's fInFlight drops to 0. All loopers share it, so a waiter
	// rechecks its own count on waking.
	std::condition_variable drained;
	std::set<const BLooper*> loopers;
	// Filled by Run() and SetLoopThread(), and read by LooperForThread().
	std::map<thread_id, BLooper*> threads;
};

Registry&
registry()
{
	static Registry* sRegistry = new Registry;
	return *sRegistry;
}

}	// namespace


BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fLock(name),
	fPreferred(nullptr),
	fCurrentMessage(nullptr),
	fThreadID(-1),
	fRunCalled(false),
	fOwnThread(false),
	fQuitPending(false),
	fDeleteOnQuit(false),
	fDying(false),
	fInFlight(0),
	fRegistered(true),
	fWoken(false)
{
	fLooper = this;
	// The looper is its own first handler, so a new one has CountHandlers() of 1 and HandlerAt(0)
	// returns the looper itself.
	fHandlers.push_back(this);
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.lock);
	r.loopers.insert(this);
}


BLooper::~BLooper()
{
	Unregister();

	if (fThread.joinable()) {
		// A thread cannot join itself. This case comes up when _QuitAndDelete() deletes the looper
		// from its own loop, and destroying a std::thread that is still joinable would end the
		// program.
		if (fThread.get_id() == std::this_thread::get_id()) {
			fThread.detach();
		} else {
			// Deleted while running, without Quit: stop the loop first.
			SetQuitPending();
			// The loop thread may be waiting for this lock, so every nested level is released
			// before the join.
			while (fLock.IsLocked())
				fLock.Unlock();
			fThread.join();
		}
	}

	std::lock_guard<std::mutex> lock(fQueueLock);
	for (QueuedMessage& queued : fQueue)
		delete queued.message;
	fQueue.clear();
	delete fCurrentMessage;
	fCurrentMessage = nullptr;
	// Attached handlers are not deleted, only detached. Otherwise a handler that outlives the
	// looper would call RemoveHandler() on it from its own destructor.
	for (BHandler* handler : fHandlers) {
		if (handler != this)
			handler->fLooper = nullptr;
	}
	fLooper = nullptr;
}


// Takes the looper out of the registry, then waits until the calls already inside it have left.
// New posts and locks are refused from the erase onwards. A second call returns at once, so Quit()
// and the destructor can both make it. A caller that holds the looper's lock must release it first
// when others may be waiting for it, since those waiters count as in flight.
void
BLooper::Unregister()
{
	Registry& r = registry();
	std::unique_lock<std::mutex> lock(r.lock);
	if (!fRegistered)
		return;
	fRegistered = false;
	r.loopers.erase(this);
	auto it = r.threads.find(fThreadID);
	if (it != r.threads.end() && it->second == this)
		r.threads.erase(it);
	// The wait gives up the registry lock while it sleeps, which lets the calls in flight take it
	// and count themselves out.
	r.drained.wait(lock, [this] { return fInFlight == 0; });
}


bool
BLooper::IsValid(const BLooper* looper)
{
	if (looper == nullptr)
		return false;
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.lock);
	return r.loopers.count(looper) != 0;
}


//	#pragma mark - Posting


status_t
BLooper::PostMessage(uint32 command)
{
	// A message on the stack is enough, because _Post() queues a copy.
	BMessage message(command);
	return PostMessage(&message, nullptr, nullptr);
}


status_t
BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, nullptr, nullptr);
}


status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}


status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	return PostTo(this, message, handler, replyTo);
}


status_t
BLooper::PostTo(BLooper* looper, BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr || looper == nullptr)
		return B_BAD_VALUE;

	// Nothing of the looper is touched before the registry says it is alive.
	Registry& r = registry();
	{
		std::lock_guard<std::mutex> lock(r.lock);
		if (r.loopers.count(looper) == 0)
			return B_BAD_VALUE;
		// Pins the looper: Unregister() cannot return until this count is back at 0, so the looper
		// stays in place during _Post() without the registry lock being held.
		looper->fInFlight++;
	}
	status_t status = looper->_Post(message, handler);
	std::lock_guard<std::mutex> lock(r.lock);
	if (--looper->fInFlight == 0)
		r.drained.notify_all();
	return status;
}


status_t
BLooper::_Post(BMessage* message, BHandler* handler)
{
	status_t status = B_OK;
	// A handler attached to no looper is refused as well as one attached to another. Loop() checks
	// again at dispatch, as the handler may be removed in between.
	if (handler != nullptr && handler->Looper() != this) {
		status = B_MISMATCHED_VALUES;
	} else {
		BMessage* copy = new(std::nothrow) BMessage(*message);
		if (copy == nullptr) {
			status = B_NO_MEMORY;
		} else {
			{
				std::lock_guard<std::mutex> lock(fQueueLock);
				fQueue.push_back({copy, handler});
			}
			fQueueChanged.notify_all();
			// A hook for loopers whose loop sleeps on something other than fQueueChanged;
			// BApplication wakes the display here.
			MessageQueued();
		}
	}
	return status;
}


void
BLooper::MessageQueued()
{
}


int32
BLooper::CountMessages() const
{
	std::lock_guard<std::mutex> lock(fQueueLock);
	return (int32)fQueue.size();
}


//	#pragma mark - Dispatching


void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || handler == nullptr)
		return;
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}


void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}


BMessage*
BLooper::DetachCurrentMessage()
{
	// Ownership passes to the caller. Loop() deletes whatever fCurrentMessage holds after the
	// dispatch, and that is now null.
	BMessage* message = fCurrentMessage;
	fCurrentMessage = nullptr;
	return message;
}


void
BLooper::Loop()
{
	for (;;) {
		QueuedMessage next;
		if (!NextMessage(&next))
			return;
		if (!Lock()) {
			delete next.message;
			return;
		}

		BHandler* handler = next.handler;
		if (handler == nullptr)
			handler = fPreferred != nullptr ? fPreferred : this;
		else if (std::find(fHandlers.begin(), fHandlers.end(), handler) == fHandlers.end())
			handler = nullptr;	// removed since the message was posted

		// A null handler still goes through DispatchMessage(), which ignores it, and the message
		// is then freed like any other.
		fCurrentMessage = next.message;
		DispatchMessage(next.message, handler);
		delete fCurrentMessage;
		fCurrentMessage = nullptr;

		// Checked while the lock is still held. After a Quit() on this thread the looper deletes
		// itself here; otherwise whoever asked for the quit keeps the object.
		if (QuitPending()) {
			if (fDeleteOnQuit) {
				_QuitAndDelete();
				return;
			}
			Unlock();
			return;
		}
		Unlock();
	}
}


bool
BLooper::NextMessage(QueuedMessage* next)
{
	std::unique_lock<std::mutex> lock(fQueueLock);
	fQueueChanged.wait(lock, [this] { return fQuitPending || !fQueue.empty(); });
	// A quit goes ahead of queued messages: with three waiting, none of them is dispatched, and
	// the destructor frees them.
	if (fQuitPending)
		return false;
	*next = fQueue.front();
	fQueue.pop_front();
	return true;
}


bool
BLooper::PopMessage(QueuedMessage* next)
{
	std::lock_guard<std::mutex> lock(fQueueLock);
	if (fQueue.empty())
		return false;
	*next = fQueue.front();
	fQueue.pop_front();
	return true;
}


void
BLooper::QueueFirst(BMessage* message, BHandler* handler)
{
	{
		std::lock_guard<std::mutex> lock(fQueueLock);
		// Queues the message itself, not a copy, so the looper owns it from here on.
		fQueue.push_front({message, handler});
	}
	fQueueChanged.notify_all();
}


bool
BLooper::WaitForMessage(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fQueueLock);
	// fWoken lets WakeUp() end the wait with no message queued; the result is then false unless a
	// quit is pending. A timeout of 0 or less does not wait at all.
	auto ready = [this] { return fQuitPending || !fQueue.empty() || fWoken; };
	if (timeout == B_INFINITE_TIMEOUT)
		fQueueChanged.wait(lock, ready);
	else if (timeout > 0)
		fQueueChanged.wait_for(lock, std::chrono::microseconds(timeout), ready);
	fWoken = false;
	return fQuitPending || !fQueue.empty();
}


void
BLooper::WakeUp()
{
	{
		std::lock_guard<std::mutex> lock(fQueueLock);
		fWoken = true;
	}
	fQueueChanged.notify_all();
}


bool
BLooper::QuitPending() const
{
	std::lock_guard<std::mutex> lock(fQueueLock);
	return fQuitPending;
}


void
BLooper::SetQuitPending()
{
	{
		std::lock_guard<std::mutex> lock(fQueueLock);
		fQuitPending = true;
	}
	fQueueChanged.notify_all();
}


//	#pragma mark - Handlers


void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr || handler->Looper() == this)
		return;
	if (handler->Looper() != nullptr)
		return;	// belongs to another looper
	fHandlers.push_back(handler);
	handler->fLooper = this;
}


bool
BLooper::RemoveHandler(BHandler* handler)
{
	// The looper cannot be removed from its own list. Messages already queued for a removed
	// handler stay in the queue until Loop() drops them.
	if (handler == nullptr || handler == this || handler->Looper() != this)
		return false;
	auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (it == fHandlers.end())
		return false;
	fHandlers.erase(it);
	handler->fLooper = nullptr;
	if (fPreferred == handler)
		fPreferred = nullptr;
	return true;
}


int32
BLooper::CountHandlers() const
{
	return (int32)fHandlers.size();
}


BHandler*
BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= (int32)fHandlers.size())
		return nullptr;
	return fHandlers[index];
}


BHandler*
BLooper::PreferredHandler() const
{
	return fPreferred;
}


void
BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != nullptr && handler->Looper() != this)
		return;
	fPreferred = handler;
}


//	#pragma mark - Running and quitting


void
BLooper::_ThreadEntry(BLooper* looper, thread_id id)
{
	BPrivate::adopt_thread_id(id);
	looper->Loop();
}


thread_id
BLooper::Run()
{
	if (fRunCalled)
		return fThreadID;
	fRunCalled = true;
	const thread_id id = BPrivate::allocate_thread_id();
	fThreadID = id;
	{
		Registry& r = registry();
		std::lock_guard<std::mutex> lock(r.lock);
		// Entered before the thread starts, so LooperForThread() finds the looper from its first
		// message on.
		r.threads[id] = this;
	}
	fOwnThread = true;
	try {
		fThread = std::thread(_ThreadEntry, this, id);
	} catch (...) {
		fOwnThread = false;
		fRunCalled = false;
		return B_NO_MORE_THREADS;
	}
	return id;
}


// Makes an existing thread the loop's thread, replacing the looper's earlier entry. As fRunCalled
// is set, BLooper::Run() would start no second thread; fOwnThread stays false.
void
BLooper::SetLoopThread(thread_id thread)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.lock);
	auto it = r.threads.find(fThreadID);
	if (it != r.threads.end() && it->second == this)
		r.threads.erase(it);
	fThreadID = thread;
	fRunCalled = true;
	r.threads[thread] = this;
}


void
BLooper::Quit()
{
	if (fOwnThread && fThreadID == find_thread(nullptr)) {
		// On our own thread: the loop deletes us once this message's dispatch has returned.
		fDeleteOnQuit = true;
		SetQuitPending();
		return;
	}

	// From another thread, or never run: stop the loop, wait for its thread, delete.
	if (!fLock.IsLocked())
		fLock.Lock();
	// Set with the lock held, so a thread that gets the lock after the release below sees it and
	// gives up.
	fDying = true;
	SetQuitPending();
	while (fLock.IsLocked())
		fLock.Unlock();
	if (fThread.joinable())
		fThread.join();
	// Drains the calls in flight before delete, while the parts of derived classes still exist.
	Unregister();
	delete this;
}


void
BLooper::_QuitAndDelete()
{
	fDying = true;
	// Threads blocked in LockWithTimeout() are counted in fInFlight, so keeping the lock here
	// would make Unregister() wait forever.
	while (fLock.IsLocked())
		fLock.Unlock();
	Unregister();
	delete this;
}


bool
BLooper::QuitRequested()
{
	return true;
}


//	#pragma mark - Locking


bool
BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	Registry& r = registry();
	{
		std::lock_guard<std::mutex> lock(r.lock);
		if (r.loopers.count(this) == 0)
			return B_BAD_VALUE;
		fInFlight++;
	}

	// Tells a nested lock from a new one. A thread that already holds the looper gets it again
	// even when fDying is set, its count going from 1 to 2, while a newcomer hands the lock back
	// and gets B_BAD_VALUE.
	bool recursive = fLock.IsLocked();
	status_t status = fLock.LockWithTimeout(timeout);
	if (status == B_OK && fDying && !recursive) {
		// Quit won the race: the looper is going away.
		fLock.Unlock();
		status = B_BAD_VALUE;
	}

	std::lock_guard<std::mutex> lock(r.lock);
	if (--fInFlight == 0)
		r.drained.notify_all();
	return status;
}


void
BLooper::Unlock()
{
	fLock.Unlock();
}


bool
BLooper::IsLocked() const
{
	// The registry is asked first, by address alone, so fLock is not read for a looper that has
	// been unregistered.
	if (!IsValid(this))
		return false;
	return fLock.IsLocked();
}


thread_id
BLooper::LockingThread() const
{
	return fLock.LockingThread();
}


int32
BLooper::CountLocks() const
{
	return fLock.CountLocks();
}


thread_id
BLooper::Thread() const
{
	return fThreadID;
}


team_id
BLooper::Team() const
{
	return getpid();
}


BLooper*
BLooper::LooperForThread(thread_id thread)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.lock);
	auto it = r.threads.find(thread);
	return it == r.threads.end() ? nullptr : it->second;
}
