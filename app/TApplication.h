// The application object: owns the settings store, builds the main window, opens about boxes.
#ifndef T_APPLICATION_H
#define T_APPLICATION_H

#include <Application.h>
#include <Rect.h>

class TPreferences;
class TWindow;

class TApplication : public BApplication {
public:
	TApplication();
	virtual ~TApplication();

	virtual void MessageReceived(BMessage* message);
	virtual void ReadyToRun();
	virtual void AboutRequested();
	virtual void DisplayLost();

	void InitPrefs();
	TPreferences* GetPrefs();
	// The last save of the run, once the loop has ended; whether the settings file holds it.
	bool CloseSettings();
	TWindow* MainWindow() const { return mainWindow; }

	// The rectangle (0, 0, width, height) moved so that it is centred on the main screen.
	static BRect CenteredFrame(float width, float height);

private:
	TWindow* mainWindow;
	TPreferences* prefs;
};

#endif
