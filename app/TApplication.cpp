#include "TApplication.h"

#include "AboutWindow.h"
#include "GameMessages.h"
#include "HighScoreWindow.h"
#include "TWindow.h"
#include "Version.h"

#include <Alert.h>
#include <Catalog.h>
#include <Invoker.h>
#include <Message.h>
#include <Screen.h>
#include <TPreferences.h>

#include <atomic>
#include <string>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "TApplication"

namespace {

// The store opens the name entry through this when a score enters the table.
void
prompt_player_name(TPreferences* prefs, TWindow* window, int index, uint32 entry)
{
	HighScoreWindow* scores = new HighScoreWindow(TApplication::CenteredFrame(335, 330), window,
		index, prefs, entry);
	// Alerts wait until the name is typed (the store asks with the window locked).
	if (window != nullptr && scores->EntryIndex() >= 0)
		window->NameWindowOpened();
	scores->SetScores(prefs);
	scores->Show();
}

// Failures told to the application so far.
std::atomic<int> sFailuresTold{0};

// The store tells a failed save from the thread that saved; the application shows it.
void
tell_save_failed(const char* path, const char* reason)
{
	if (be_app == nullptr)
		return;
	sFailuresTold++;
	BMessage message(MSG_SAVE_FAILED);
	message.AddString("path", path);
	message.AddString("reason", reason);
	be_app->PostMessage(&message);
}

}	// namespace


TApplication::TApplication()
	:
	BApplication(PELMORA_SIGNATURE),
	mainWindow(nullptr),
	prefs(nullptr),
	settingsClosed(false),
	settingsSaved(false)
{
	TPreferences::SetNamePrompt(prompt_player_name);
	TPreferences::SetSaveFailedHook(tell_save_failed);

	BRect frame = CenteredFrame(323, 420);
	// The main window's constructor reads settings, so the store comes first.
	InitPrefs();
	mainWindow = new TWindow(frame, PELMORA_TITLE, prefs);
}


TApplication::~TApplication()
{
	// No alert once the loop has ended: stderr tells.
	TPreferences::SetSaveFailedHook(nullptr);
	// Deleting the store writes the settings file, unless CloseSettings() did.
	delete prefs;
	prefs = nullptr;
}


bool
TApplication::CloseSettings()
{
	TPreferences::SetSaveFailedHook(nullptr);
	if (!settingsClosed) {
		settingsClosed = true;
		settingsSaved = prefs == nullptr || prefs->Close();
	}
	return settingsSaved;
}


// The last save runs while the display is still there: a failure it tells shows its alert, and
// the run ends once that is dismissed (or at the next request to quit).
bool
TApplication::QuitRequested()
{
	if (settingsClosed)
		return true;
	const int told = sFailuresTold;
	settingsClosed = true;
	settingsSaved = prefs == nullptr || prefs->Close();
	// The alert's message is on its way to this loop.
	return settingsSaved || sFailuresTold == told;
}


void
TApplication::DisplayLost()
{
	// On the application's thread, the loop stopped: the store is still here, and its save
	// takes no window's lock. A failure is told on stderr only: an alert would need the display
	// that has gone.
	TPreferences::SetSaveFailedHook(nullptr);
	if (prefs != nullptr)
		prefs->SaveLast();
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


// An alert would take the keys from a game in play or a name being typed: it waits for the game
// to be paused or over and for the name window to close. The main window is asked under its lock,
// so the notice it posts when that happens finds the alert held.
bool
TApplication::_HoldWhilePlaying(const BMessage* message)
{
	if (!BLooper::IsValid(mainWindow) || !mainWindow->Lock())
		return false;
	bool hold = mainWindow->HoldsAlerts();
	if (hold && message != nullptr)
		heldAlerts.push_back(*message);
	mainWindow->Unlock();
	return hold;
}


void
TApplication::_ShowSaveFailed(const BMessage* message)
{
	const char* path = "";
	const char* reason = "";
	message->FindString("path", &path);
	message->FindString("reason", &reason);
	// The path goes in where the translation puts it; the reason is the system's own words.

	// TRANSLATORS: an alert's text, wrapped in lines of 270 pixels; %path% becomes the
	// settings file's path (keep it), and the system's reason follows after a blank line.
	std::string text = B_TRANSLATE("Your high scores and options could not be saved to %path%.");
	const std::string::size_type at = text.find("%path%");
	if (at != std::string::npos)
		text.replace(at, 6, path);
	text += "\n\n";
	text += reason;
	text += ".";
	// TRANSLATORS: the alert's button; it grows with its label.
	BAlert* alert = new BAlert("Pelmora", text.c_str(), B_TRANSLATE("OK"), nullptr, nullptr,
		B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	// Told by the last save, the alert is the end of the run.
	alert->Go(settingsClosed ? new BInvoker(new BMessage(B_QUIT_REQUESTED), this) : nullptr);
}


void
TApplication::MessageReceived(BMessage* message)
{
	if (message->what == MSG_SAVE_FAILED) {
		if (settingsClosed || !_HoldWhilePlaying(message))
			_ShowSaveFailed(message);
		return;
	}
	if (message->what == MSG_PLAY_STOPPED) {
		// A game ended into the table: its name window still takes the keys.
		if (!settingsClosed && _HoldWhilePlaying(nullptr))
			return;
		std::vector<BMessage> held;
		held.swap(heldAlerts);
		for (const BMessage& alert : held)
			_ShowSaveFailed(&alert);
		return;
	}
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
