#include <InterfaceDefs.h>

#include "interface/server/DisplayServer.h"

uint32
modifiers()
{
	return BPrivate::DisplayServer::Default().CurrentModifiers();
}
