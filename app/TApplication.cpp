#include "TApplication.h"

#include "AboutWindow.h"
#include "GameMessages.h"
#include "HighScoreWindow.h"
#include "TWindow.h"
#include "Version.h"

#include <Screen.h>
#include <TPreferences.h>

namespace {

// The store opens the name entry through this when a score enters the table.
void
prompt_player_name(TPreferences* prefs, TWindow* window, int index)
{
	HighScoreWindow* scores = new HighScoreWindow(TApplication::CenteredFrame(335, 330), window,
		index, prefs);
	scores->SetScores(prefs);
	scores->Show();
}

}	// namespace


TApplication::TApplication()
	:
	BApplication(PELMORA_SIGNATURE),
	mainWindow(nullptr),
	prefs(nullptr)
{
	TPreferences::SetNamePrompt(prompt_player_name);

	BRect frame = CenteredFrame(323, 420);
	// The main window's constructor reads settings, so the store comes first.
	InitPrefs();
	mainWindow = new TWindow(frame, PELMORA_TITLE, prefs);
}


TApplication::~TApplication()
{
	// Deleting the store writes the settings file.
	delete prefs;
	prefs = nullptr;
}


BRect
TApplication::CenteredFrame(float width, float height)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame(0, 0, width, height);
	frame.OffsetTo((screen.right - screen.left - width) * 0.5f,
		(screen.bottom - screen.top - height) * 0.5f);
	return frame;
}


void
TApplication::InitPrefs()
{
	prefs = new TPreferences(PELMORA_SETTINGS_FILE);
	if (prefs->InitCheck() != B_OK)
		prefs->ApplyDefaults();
}


TPreferences*
TApplication::GetPrefs()
{
	return prefs;
}


void
TApplication::ReadyToRun()
{
	mainWindow->Show();
}


void
TApplication::AboutRequested()
{
	AboutWindow* about = new AboutWindow(CenteredFrame(399, 264));
	about->Show();
}


void
TApplication::MessageReceived(BMessage* message)
{
	if (message->what != MSG_ABOUT_DISMISSED) {
		BApplication::MessageReceived(message);
		return;
	}

	if (!BLooper::IsValid(mainWindow))
		return;
	bool hidden = false;
	if (mainWindow->Lock()) {
		hidden = mainWindow->IsHidden();
		mainWindow->Unlock();
	}
	if (hidden)
		mainWindow->Show();
}
