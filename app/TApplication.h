// The application object: owns the settings store, builds the main window, opens about boxes.
#ifndef T_APPLICATION_H
#define T_APPLICATION_H

#include <Application.h>
#include <Message.h>
#include <Rect.h>

#include <vector>

class TPreferences;
class TWindow;

class TApplication : public BApplication {
public:
	TApplication();
	virtual ~TApplication();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void ReadyToRun();
	virtual void AboutRequested();
	virtual void DisplayLost();

	void InitPrefs();
	TPreferences* GetPrefs();
	// The last save of the run, made as the loop ends (QuitRequested) or, when it ended
	// otherwise, now; whether the settings file holds it.
	bool CloseSettings();
	TWindow* MainWindow() const { return mainWindow; }

	// The rectangle (0, 0, width, height) moved so that it is centred on the main screen.
	static BRect CenteredFrame(float width, float height);

private:
	bool _HoldWhilePlaying(const BMessage* message);
	void _ShowSaveFailed(const BMessage* message);

	TWindow* mainWindow;
	TPreferences* prefs;
	// Set once the last save has run, with whether it held.
	bool settingsClosed;
	bool settingsSaved;
	// Failed saves told during play, shown once the game is paused or over.
	std::vector<BMessage> heldAlerts;
};

#endif
