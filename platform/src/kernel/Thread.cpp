// Threads on std::thread.
//
// kill_thread is cooperative. A killed thread ends at its next snooze (at once if it is asleep):
// snooze throws a private ThreadKilled object that only the thread's own entry wrapper catches, so the
// stack unwinds normally (scoped lockers release their locks) and nothing of the thread's own code
// runs afterwards. kill_thread waits until the thread has ended.
#include <OS.h>
#include <VirtualClock.h>

#include "ThreadPrivate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct ThreadKilled {};

struct ThreadRecord {
	thread_id id = -1;
	std::string name;
	thread_func function = nullptr;
	void* data = nullptr;
	bool started = false;
	bool ended = false;
	bool killed = false;
	status_t result = B_OK;
};

// One lock for the registry, every record's state and the sleepers: threads are few and their
// state changes rarely. Never destroyed, so that threads still running at exit find them intact.
struct Globals {
	std::mutex lock;
	std::condition_variable changed;
	std::map<thread_id, std::shared_ptr<ThreadRecord>> threads;
};
Globals& sGlobals = *new Globals;
std::mutex& sLock = sGlobals.lock;
std::condition_variable& sChanged = sGlobals.changed;
std::map<thread_id, std::shared_ptr<ThreadRecord>>& sThreads = sGlobals.threads;
std::atomic<thread_id> sNextID{1};

thread_local thread_id tCurrentID = -1;
thread_local std::shared_ptr<ThreadRecord> tRecord;

bool sVirtual = false;
bigtime_t sVirtualNow = 0;
int32 sSleepers = 0;
// The virtual wake-up times of the spawned threads asleep in virtual time.
std::multiset<bigtime_t> sVirtualWakeUps;

bigtime_t
real_system_time()
{
	auto now = std::chrono::steady_clock::now().time_since_epoch();
	return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

std::shared_ptr<ThreadRecord>
find_record(thread_id id)
{
	auto it = sThreads.find(id);
	return it == sThreads.end() ? nullptr : it->second;
}

void
thread_entry(std::shared_ptr<ThreadRecord> record)
{
	tCurrentID = record->id;
	tRecord = record;
	status_t result = B_INTERRUPTED;
	bool killed;
	{
		std::lock_guard<std::mutex> lock(sLock);
		killed = record->killed;
	}
	if (!killed) {
		try {
			result = record->function(record->data);
		} catch (const ThreadKilled&) {
			result = B_INTERRUPTED;
		}
	}
	tRecord.reset();
	std::lock_guard<std::mutex> lock(sLock);
	record->result = result;
	record->ended = true;
	sChanged.notify_all();
}

// Starts a suspended thread; sLock held.
status_t
start_locked(const std::shared_ptr<ThreadRecord>& record)
{
	if (record->started)
		return B_BAD_THREAD_STATE;
	record->started = true;
	try {
		std::thread(thread_entry, record).detach();
	} catch (...) {
		record->started = false;
		return B_NO_MORE_THREADS;
	}
	return B_OK;
}

// Waits until the record has ended (or was never started and is killed); sLock held by `lock`.
void
wait_ended(std::unique_lock<std::mutex>& lock, const std::shared_ptr<ThreadRecord>& record)
{
	sChanged.wait(lock, [&] { return record->ended; });
}

}	// namespace

namespace BPrivate {

thread_id
allocate_thread_id()
{
	return sNextID.fetch_add(1);
}

void
adopt_thread_id(thread_id id)
{
	tCurrentID = id;
}

thread_id
current_thread_id()
{
	if (tCurrentID < 0)
		tCurrentID = allocate_thread_id();
	return tCurrentID;
}

void
set_virtual_clock(bool enabled)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (enabled && !sVirtual)
		sVirtualNow = real_system_time();
	sVirtual = enabled;
	sChanged.notify_all();
}

bool
virtual_clock_enabled()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sVirtual;
}

void
advance_virtual_clock(bigtime_t microseconds)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (!sVirtual || microseconds <= 0)
		return;
	sVirtualNow += microseconds;
	sChanged.notify_all();
}

bool
virtual_sleeper_due()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sVirtual && !sVirtualWakeUps.empty() && *sVirtualWakeUps.begin() <= sVirtualNow;
}

int32
virtual_sleepers()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sSleepers;
}

}	// namespace BPrivate

thread_id
spawn_thread(thread_func function, const char* name, int32 priority, void* data)
{
	if (function == nullptr)
		return B_BAD_VALUE;
	auto record = std::make_shared<ThreadRecord>();
	record->id = BPrivate::allocate_thread_id();
	record->name = name != nullptr ? name : "";
	record->function = function;
	record->data = data;
	std::lock_guard<std::mutex> lock(sLock);
	sThreads[record->id] = record;
	return record->id;
}

status_t
resume_thread(thread_id thread)
{
	std::lock_guard<std::mutex> lock(sLock);
	auto record = find_record(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	if (record->killed || record->ended)
		return B_BAD_THREAD_STATE;
	return start_locked(record);
}

status_t
kill_thread(thread_id thread)
{
	if (thread == find_thread(nullptr) && tRecord != nullptr && tRecord->id == thread) {
		{
			std::lock_guard<std::mutex> lock(sLock);
			tRecord->killed = true;
		}
		throw ThreadKilled();
	}

	std::unique_lock<std::mutex> lock(sLock);
	auto record = find_record(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	record->killed = true;
	if (!record->started) {
		// Never ran: nothing to wait for.
		record->ended = true;
		record->result = B_INTERRUPTED;
	}
	sChanged.notify_all();
	wait_ended(lock, record);
	sThreads.erase(thread);
	return B_OK;
}

status_t
wait_for_thread(thread_id thread, status_t* returnValue)
{
	std::unique_lock<std::mutex> lock(sLock);
	auto record = find_record(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	if (record->id == BPrivate::current_thread_id())
		return B_BAD_THREAD_ID;
	if (!record->started && !record->ended) {
		// As on BeOS: waiting for a suspended thread starts it.
		status_t status = start_locked(record);
		if (status != B_OK)
			return status;
	}
	wait_ended(lock, record);
	if (returnValue != nullptr)
		*returnValue = record->result;
	sThreads.erase(thread);
	return B_OK;
}

thread_id
find_thread(const char* name)
{
	if (name == nullptr)
		return BPrivate::current_thread_id();
	std::lock_guard<std::mutex> lock(sLock);
	for (const auto& [id, record] : sThreads) {
		if (!record->ended && record->name == name)
			return id;
	}
	return B_NAME_NOT_FOUND;
}

status_t
rename_thread(thread_id thread, const char* newName)
{
	if (newName == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sLock);
	auto record = find_record(thread);
	if (record == nullptr || record->ended)
		return B_BAD_THREAD_ID;
	record->name = newName;
	return B_OK;
}

status_t
get_thread_name(thread_id thread, char* name, size_t size)
{
	if (name == nullptr || size == 0)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sLock);
	auto record = find_record(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	snprintf(name, size, "%s", record->name.c_str());
	return B_OK;
}

status_t
snooze(bigtime_t microseconds)
{
	std::shared_ptr<ThreadRecord> record = tRecord;
	std::unique_lock<std::mutex> lock(sLock);

	if (record != nullptr && record->killed)
		throw ThreadKilled();

	if (sVirtual) {
		if (record == nullptr) {
			// Loopers and the main thread drive the virtual clock.
			if (microseconds > 0) {
				sVirtualNow += microseconds;
				sChanged.notify_all();
			}
			return B_OK;
		}
		bigtime_t wakeUp = sVirtualNow + (microseconds > 0 ? microseconds : 0);
		sSleepers++;
		auto wakeUpEntry = sVirtualWakeUps.insert(wakeUp);
		sChanged.notify_all();
		sChanged.wait(lock, [&] {
			return record->killed || !sVirtual || sVirtualNow >= wakeUp;
		});
		sVirtualWakeUps.erase(wakeUpEntry);
		sSleepers--;
		if (record->killed)
			throw ThreadKilled();
		return B_OK;
	}

	if (record == nullptr) {
		lock.unlock();
		if (microseconds > 0)
			std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
		return B_OK;
	}

	auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::microseconds(microseconds > 0 ? microseconds : 0);
	sSleepers++;
	sChanged.wait_until(lock, deadline, [&] { return record->killed || sVirtual; });
	sSleepers--;
	if (record->killed)
		throw ThreadKilled();
	if (sVirtual) {
		// The clock turned virtual while we slept: sleep what remains in virtual time.
		bigtime_t left = std::chrono::duration_cast<std::chrono::microseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		lock.unlock();
		return snooze(left > 0 ? left : 0);
	}
	return B_OK;
}

status_t
snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	bigtime_t now = system_time();
	return snooze(time > now ? time - now : 0);
}

bigtime_t
system_time()
{
	{
		std::lock_guard<std::mutex> lock(sLock);
		if (sVirtual)
			return sVirtualNow;
	}
	return real_system_time();
}

uint32
real_time_clock()
{
	return (uint32)time(nullptr);
}

bigtime_t
real_time_clock_usecs()
{
	auto now = std::chrono::system_clock::now().time_since_epoch();
	return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}
