// Repeats a held game action as a held key repeats on the desktop: a first delay, then a steady
// rate. A thread of its own sleeps between repeats and posts each one to the well view; it lives
// only while something is held, so an idle game wakes for nothing.
#ifndef ACTION_REPEAT_H
#define ACTION_REPEAT_H

#include "GameMessages.h"

#include <OS.h>

#include <atomic>

class BHandler;
class BLooper;
class BMessage;

class ActionRepeat {
public:
	static constexpr uint32 kRepeatMessage = MSG_ACTION_REPEAT;

	ActionRepeat();
	~ActionRepeat();

	// Replaces any repeat that runs. The handler's looper receives kRepeatMessage addressed to it.
	void Start(BHandler* handler, int32 action);
	// Returns once the thread has ended: nothing is posted after this, and repeats already queued
	// are no longer current.
	void Stop();

	bool IsRunning() const { return fThread >= 0; }
	int32 Action() const { return fAction; }
	// Whether a kRepeatMessage comes from the repeat that runs now.
	bool IsCurrent(const BMessage* message) const;

	ActionRepeat(const ActionRepeat&) = delete;
	ActionRepeat& operator=(const ActionRepeat&) = delete;

private:
	static int32 _Thread(void* data);
	void _Loop();

	thread_id fThread;
	BLooper* fLooper;
	BHandler* fHandler;
	int32 fAction;
	int32 fSerial;
	bigtime_t fDelay;
	bigtime_t fInterval;
	std::atomic<bool> fQuit;
};

#endif
