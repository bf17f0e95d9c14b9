/*
 * Describes a single screen: its frame comes from the display server and the other answers are
 * constants, so neither constructor needs its argument.
 */
#include <Screen.h>

#include <Window.h>

#include "interface/server/DisplayServer.h"

// There is one screen: the display's main one.

BScreen::BScreen(screen_id id)
{
}


BScreen::BScreen(BWindow* window)
{
}


BScreen::~BScreen()
{
}


bool
BScreen::IsValid()
{
	return true;
}


status_t
BScreen::SetToNext()
{
	return B_ERROR;
}


color_space
BScreen::ColorSpace()
{
	return B_RGB32;
}


BRect
BScreen::Frame()
{
	return BPrivate::DisplayServer::Default().ScreenFrame();
}


screen_id
BScreen::ID()
{
	return B_MAIN_SCREEN_ID;
}
