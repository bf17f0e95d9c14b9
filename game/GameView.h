// The well: the grid, the falling and the next piece, the rules, gravity, drawing and sound cues.
#ifndef GAME_VIEW_H
#define GAME_VIEW_H

#include "ActionRepeat.h"

#include <Entry.h>
#include <MediaDefs.h>
#include <OS.h>
#include <View.h>

#include <atomic>

class BBitmap;
class BSoundPlayer;
class BWindow;
class DigitalFont;
class NextView;
class StatView;
class TPreferences;
class TStringView;
class Vandrix;

class GameView : public BView {
public:
	static constexpr int32 kColumns = 10;
	static constexpr int32 kRows = 20;
	static constexpr int32 kCellSize = 19;

	// Ours: the six actions by name, for input that has no key of its own (a game controller).
	enum game_action {
		kActionLeft,
		kActionRight,
		kActionCw,
		kActionCcw,
		kActionDown,
		kActionDrop
	};

	GameView(BRect frame, TPreferences* prefs);
	virtual ~GameView();

	virtual void MessageReceived(BMessage* message);
	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void KeyDown(const char* bytes, int32 numBytes);

	void NewGame();
	void GameOver();
	void TogglePause();
	bool PausedQ();
	bool GameInProgress();
	void PrefsChanged();
	BView* GetOffView();

	// Ours: an action's button held and let go. It acts as its bound key would; left, right and
	// down repeat while held, until let go, a pause or the end of the game.
	void ActionDown(game_action action);
	void ActionUp(game_action action);
	void StopRepeat();
	bool RepeatingQ() const { return repeat.IsRunning(); }

	// The grid.
	bool EmptyQ(BPoint position, BPoint* offsets);
	void Set(BPoint position, BPoint* offsets, rgb_color color);
	void InitBoard();
	int RemoveCompletedRows();
	void ShiftDown(int* rows, int count);

	// Drawing.
	void Update(bool present);
	void ShowMessage(const char* text, bool clear);
	void FlashRows(int* rows, int count);

	void PlaySound(entry_ref* sound);
	// The sound player's format: the drop cue's, or 44100 Hz stereo 16-bit when it cannot be read.
	static media_raw_audio_format PlayerFormat(entry_ref* dropSound);

	// Gravity.
	static int32 Timer(void* data);
	void TimerLoop();
	static bigtime_t GravityInterval(int32 level);

	// For tests, the autoplay driver and the gallery.
	int32 Score() const { return score; }
	void SetScoreForTest(int32 value) { score = value; }
	int32 Level() const { return level.load(); }
	int32 Lines() const { return lines; }
	int32 StartLevel() const { return startLevel; }
	int32 RowsOfDebris() const { return rowsOfDebris; }
	bool SoundsOnQ() const { return soundsOn; }
	bool RestingQ() const { return resting.load(); }
	Vandrix* CurrentPiece() const { return current; }
	Vandrix* NextPiece() const { return next; }
	rgb_color CellAt(int32 x, int32 y) const;
	void SetCell(int32 x, int32 y, rgb_color color);
	rgb_color EmptyColor() const { return emptyColor; }
	BBitmap* OffscreenBitmap() const { return offscreenBitmap; }
	BSoundPlayer* SoundPlayer() const { return soundPlayer; }
	// Replaces the falling piece (the old one is deleted), for set-ups that need a known shape.
	void SetCurrentPiece(Vandrix* piece);
	void SetNextPieceForTest(Vandrix* piece);

private:
	void PlayAction(game_action action);
	void ShiftPieceDown();
	void Stop();
	void UpdateStatistics();
	void ReadSettings(bool wholeGame);
	void StartTimer();
	void StopTimer();
	void SetUpSounds();

	BBitmap* offscreenBitmap;
	BView* offscreenView;
	rgb_color board[kColumns][kRows];
	rgb_color emptyColor;
	int32 score;
	// Read by the gravity thread.
	std::atomic<int32> level;
	int32 lines;
	int32 startLevel;
	int32 rowsOfDebris;
	bool paused;
	std::atomic<bool> resting;
	bool soundsOn;
	bool inProgress;
	int8 keyLeft;
	int8 keyRight;
	int8 keyDrop;
	int8 keyFast;
	int8 keyCcw;
	int8 keyCw;
	thread_id timerThread;
	TPreferences* prefs;
	Vandrix* current;
	Vandrix* next;
	TStringView* linesView;
	TStringView* levelView;
	DigitalFont* scoreView;
	StatView* statView;
	NextView* nextView;
	entry_ref dropSound;
	entry_ref levelSound;
	entry_ref woohooSound;
	entry_ref fullRowSound;
	BSoundPlayer* soundPlayer;

	// Where the gravity thread posts its ticks, taken before it starts, and its stop request.
	BWindow* timerTarget;
	std::atomic<bool> timerQuit;

	ActionRepeat repeat;
};

#endif
