#include <Handler.h>

#include <Looper.h>

BHandler::BHandler(const char* name)
	:
	fName(name != nullptr ? name : ""),
	fLooper(nullptr),
	fNextHandler(nullptr)
{
}


BHandler::~BHandler()
{
	// A handler deleted while still attached must not be dispatched to afterwards.
	BLooper* looper = fLooper;
	if (looper != nullptr && looper != (BLooper*)this)
		looper->RemoveHandler(this);
}


void
BHandler::MessageReceived(BMessage* message)
{
	// Unhandled messages end here, harmlessly.
	if (fNextHandler != nullptr && fNextHandler != this)
		fNextHandler->MessageReceived(message);
}


BLooper*
BHandler::Looper() const
{
	return fLooper;
}


void
BHandler::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}


const char*
BHandler::Name() const
{
	return fName.c_str();
}


void
BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}


BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}
