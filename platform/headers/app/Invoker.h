// Something that sends a message to a target when it is invoked (buttons, menu items).
#ifndef _INVOKER_H
#define _INVOKER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
	BInvoker();
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	virtual ~BInvoker();

	// Takes ownership of the message.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	uint32 Command() const;

	// A handler whose looper receives the message; without one, the looper given, if any.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	BHandler* Target(BLooper** looper = nullptr) const;
	bool IsTargetLocal() const;

	// Posts a copy of the message (or of `message`) to the target.
	virtual status_t Invoke(BMessage* message = nullptr);

private:
	BMessage* fMessage;
	BHandler* fHandler;
	BLooper* fLooper;
};

#endif
