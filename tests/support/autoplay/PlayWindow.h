// A window laid out like the main window's game area (no menus): the well in its box, the
// preview, score, rows, level and statistics beside it, under the names the well looks for.
#ifndef PLAY_WINDOW_H
#define PLAY_WINDOW_H

#include <Window.h>

#include <atomic>

class DigitalFont;
class GameView;
class NextView;
class StatView;
class TPreferences;
class TStringView;

class PlayWindow : public BWindow {
public:
	// Which of the display views to leave out, to show the well copes without them.
	enum {
		kNoScore = 1 << 0,
		kNoLines = 1 << 1,
		kNoLevel = 1 << 2,
		kNoStats = 1 << 3,
		kNoNext = 1 << 4
	};

	explicit PlayWindow(TPreferences* prefs, uint32 leaveOut = 0);

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	GameView* Game() const { return fGame; }
	NextView* Next() const { return fNext; }
	DigitalFont* Score() const { return fScore; }
	TStringView* Lines() const { return fLines; }
	TStringView* Level() const { return fLevel; }
	StatView* Stats() const { return fStats; }

	// How many game-over notices reached the window, and how many close requests.
	int32 GameOverNotices() const { return fGameOvers.load(); }
	int32 QuitRequests() const { return fQuitRequests.load(); }
	// While set, close requests are counted and refused.
	void SetRefuseQuit(bool refuse) { fRefuseQuit = refuse; }

private:
	GameView* fGame;
	NextView* fNext;
	DigitalFont* fScore;
	TStringView* fLines;
	TStringView* fLevel;
	StatView* fStats;
	std::atomic<int32> fGameOvers;
	std::atomic<int32> fQuitRequests;
	std::atomic<bool> fRefuseQuit;
};

#endif
