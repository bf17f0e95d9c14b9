/*
 * Posts a held action's repeats to a handler from a thread that sleeps between them. Start ends an
 * earlier repeat, fills the fields the thread reads and then spawns it; Stop ends the thread and
 * raises the serial. The receiver passes a repeat to IsCurrent, which compares serials, before
 * acting on it.
 */
#include "ActionRepeat.h"

#include <Handler.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>

#include <algorithm>

namespace {

// A desktop that reports nonsense still gets a usable repeat.
const bigtime_t kLongestDelay = 2000000;
const int32 kFastestRate = 100;

}	// namespace


ActionRepeat::ActionRepeat()
	:
	fThread(-1),
	fLooper(nullptr),
	fHandler(nullptr),
	fAction(-1),
	fSerial(0),
	fDelay(500000),
	fInterval(1000000 / 30),
	fQuit(false)
{
}


ActionRepeat::~ActionRepeat()
{
	Stop();
}


void
ActionRepeat::Start(BHandler* handler, int32 action)
{
	Stop();
	if (handler == nullptr || handler->Looper() == nullptr)
		return;

	bigtime_t delay = 500000;
	int32 rate = 30;
	get_key_repeat_delay(&delay);
	get_key_repeat_rate(&rate);
	fDelay = std::clamp<bigtime_t>(delay, 0, kLongestDelay);
	// The rate is in repeats per second and the interval in microseconds: 30 gives 33333. The
	// lower limit of 1 also keeps the divisor from being zero.
	fInterval = 1000000 / std::clamp<int32>(rate, 1, kFastestRate);

	fLooper = handler->Looper();
	fHandler = handler;
	fAction = action;
	fQuit = false;
	fThread = spawn_thread(_Thread, "controller repeat", B_NORMAL_PRIORITY, this);
	// A thread that cannot be started is discarded, so IsRunning reports false.
	if (fThread >= 0 && resume_thread(fThread) != B_OK) {
		kill_thread(fThread);
		fThread = -1;
	}
}


void
ActionRepeat::Stop()
{
	fQuit = true;
	if (fThread >= 0) {
		kill_thread(fThread);
		fThread = -1;
	}
	// Repeats still in the queue carry the old serial and are dropped.
	fSerial++;
	fAction = -1;
}


bool
ActionRepeat::IsCurrent(const BMessage* message) const
{
	int32 serial;
	return fThread >= 0 && message != nullptr && message->what == kRepeatMessage
		&& message->FindInt32("serial", &serial) == B_OK && serial == fSerial;
}


int32
ActionRepeat::_Thread(void* data)
{
	static_cast<ActionRepeat*>(data)->_Loop();
	return 0;
}


void
ActionRepeat::_Loop()
{
	// Stop changes these only after this thread has ended.
	const int32 serial = fSerial;
	bigtime_t wait = fDelay;
	for (;;) {
		if (snooze(wait) != B_OK || fQuit)
			return;
		BMessage repeat(kRepeatMessage);
		repeat.AddInt32("serial", serial);
		fLooper->PostMessage(&repeat, fHandler);
		wait = fInterval;
	}
}
