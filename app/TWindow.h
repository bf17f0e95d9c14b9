// The main window: the well in a box, the displays beside it, the menus and their commands.
#ifndef T_WINDOW_H
#define T_WINDOW_H

#include <Window.h>

class BMenuBar;
class BMenuItem;
class GameView;
class NextView;
class TConfigureWindow;
class TPreferences;

class TWindow : public BWindow {
public:
	TWindow(BRect frame, const char* title, TPreferences* prefs);
	virtual ~TWindow();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void WindowActivated(bool active);

	void SetUpMenus(BRect frame);
	void ResetGame();
	void ShowHighScores();
	void CreateSubWindows();
	void ShowWindow(BWindow* window);
	// A name window for a new entry opened with this window as its owner; with the window locked.
	void NameWindowOpened();
	// Whether an alert now would take keys meant elsewhere: a game in play, or a name being
	// typed. With the window locked.
	bool HoldsAlerts() const;

	// For tests.
	GameView* Game() const { return gameView; }
	TConfigureWindow* ConfigureWindow() const { return configureWindow; }
	BMenuBar* MenuBar() const { return menuBar; }

private:
	// Finds the submenu by its translated title and compares each item's label with the value in
	// decimal: 3 marks the item "3" and unmarks the others.
	void MarkItem(const char* submenu, int32 value);
	void ControllerButton(int32 button, bool down);

	GameView* gameView;
	BMenuBar* menuBar;
	BMenuItem* newGameItem;
	BMenuItem* pauseItem;
	BMenuItem* showNextItem;
	BMenuItem* soundsItem;
	BMenuItem* quitItem;
	NextView* nextView;
	int32 startLevel;
	int32 rowsOfDebris;
	TPreferences* prefs;
	TConfigureWindow* configureWindow;
	int32 nameWindows;	// name windows open, under the window's lock
};

#endif
