/*
 * Answers keyboard questions for the toolkit: modifier state and repeat settings come from the
 * display server, with fixed repeat defaults when it reports none, while a key's Latin character
 * is read from its key-down message.
 */
#include <InterfaceDefs.h>

#include "interface/server/DisplayServer.h"

#include <AppDefs.h>
#include <Message.h>

#include <cstring>

uint32
modifiers()
{
	return BPrivate::DisplayServer::Default().CurrentModifiers();
}


char
latin_key_char(const BMessage* keyDown, const char* bytes)
{
	if (bytes == nullptr || bytes[0] == '\0')
		return 0;
	if ((uchar)bytes[0] < 0x80)
		return bytes[0];
	// Only the message that carried these very bytes speaks for them.
	const char* carried = nullptr;
	int32 latin = 0;
	if (keyDown == nullptr || keyDown->what != B_KEY_DOWN
		|| keyDown->FindString("bytes", &carried) != B_OK || carried == nullptr
		|| strcmp(carried, bytes) != 0
		|| keyDown->FindInt32("latin_char", &latin) != B_OK)
		return bytes[0];
	// The range is checked before the cast, since 0x439 would otherwise be cut to 0x39, the digit
	// 9.
	return latin > 0 && latin <= 0xff ? (char)latin : 0;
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
	// KeyRepeat fills both values at once, so the one not asked for lands in a local.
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
