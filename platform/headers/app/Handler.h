// A handler receives messages through the looper it belongs to.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <SupportDefs.h>

#include <atomic>
#include <string>

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	void SetName(const char* name);
	const char* Name() const;	// never null: "" when unnamed

	void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

private:
	friend class BLooper;

	std::string fName;
	std::atomic<BLooper*> fLooper;	// read by posting threads
	BHandler* fNextHandler;
};

#endif
