#include <InterfaceDefs.h>

#include "interface/server/DisplayServer.h"

uint32
modifiers()
{
	return BPrivate::DisplayServer::Default().CurrentModifiers();
}


namespace {

const bigtime_t kDefaultRepeatDelay = 500000;
const int32 kDefaultRepeatRate = 30;

}	// namespace


status_t
get_key_repeat_delay(bigtime_t* delay)
{
	if (delay == nullptr)
		return B_BAD_VALUE;
	int32 rate;
	if (!BPrivate::DisplayServer::Default().KeyRepeat(delay, &rate))
		*delay = kDefaultRepeatDelay;
	return B_OK;
}


status_t
get_key_repeat_rate(int32* rate)
{
	if (rate == nullptr)
		return B_BAD_VALUE;
	bigtime_t delay;
	if (!BPrivate::DisplayServer::Default().KeyRepeat(&delay, rate))
		*rate = kDefaultRepeatRate;
	return B_OK;
}
