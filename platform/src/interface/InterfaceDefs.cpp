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
	return latin > 0 && latin < 0x80 ? (char)latin : 0;
}
