// BInvoker: a message and the target it is posted to.
#include <Invoker.h>

#include <Errors.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker()
	:
	fMessage(nullptr),
	fHandler(nullptr),
	fLooper(nullptr)
{
}


BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	fMessage(message),
	fHandler(nullptr),
	fLooper(nullptr)
{
	SetTarget(handler, looper);
}


BInvoker::~BInvoker()
{
	delete fMessage;
}


status_t
BInvoker::SetMessage(BMessage* message)
{
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}


BMessage*
BInvoker::Message() const
{
	return fMessage;
}


uint32
BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}


status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// A handler that already lives in a looper other than the one named cannot be reached there.
	if (handler != nullptr && looper != nullptr && handler->Looper() != nullptr
		&& handler->Looper() != looper) {
		fHandler = nullptr;
		fLooper = nullptr;
		return B_MISMATCHED_VALUES;
	}
	fHandler = const_cast<BHandler*>(handler);
	fLooper = handler != nullptr ? nullptr : const_cast<BLooper*>(looper);
	return B_OK;
}


BHandler*
BInvoker::Target(BLooper** looper) const
{
	if (looper != nullptr) {
		*looper = fLooper;
		if (fHandler != nullptr) {
			*looper = dynamic_cast<BLooper*>(fHandler);
			if (*looper == nullptr)
				*looper = fHandler->Looper();
		}
	}
	if (fHandler != nullptr)
		return fHandler;
	return fLooper;
}


bool
BInvoker::IsTargetLocal() const
{
	// Every looper lives in this one process.
	return fHandler != nullptr || fLooper != nullptr;
}


status_t
BInvoker::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = fMessage;
	if (message == nullptr)
		return B_BAD_VALUE;

	if (fHandler != nullptr) {
		// A looper given as the handler receives the message itself, not its preferred handler.
		BLooper* looper = dynamic_cast<BLooper*>(fHandler);
		if (looper == nullptr)
			looper = fHandler->Looper();
		if (looper == nullptr || !BLooper::IsValid(looper))
			return B_BAD_HANDLER;
		return looper->PostMessage(message, fHandler);
	}
	if (fLooper != nullptr) {
		if (!BLooper::IsValid(fLooper))
			return B_BAD_HANDLER;
		return fLooper->PostMessage(message);
	}
	return B_BAD_HANDLER;
}
