// The ten best scores, name in red and score in green on black. Opened for viewing, or for the
// player to type the name of a new entry, which is stored when the window closes.
#ifndef HIGH_SCORE_WINDOW_H
#define HIGH_SCORE_WINDOW_H

#include <Window.h>

class DigitalFont;
class TPreferences;
class TWindow;

class HighScoreWindow : public BWindow {
public:
	static const int kRows = 10;
	// Characters a name row shows; the entry refuses more.
	static const int kNameLength = 15;

	// `entryIndex` -1: viewing only, `prefs` may be null. The name typed goes to the store's entry
	// `entry`, wherever saves have moved it since (0: the entry at `entryIndex` when it opens).
	HighScoreWindow(BRect frame, TWindow* owner, int entryIndex, TPreferences* prefs,
		uint32 entry = 0);
	virtual ~HighScoreWindow();

	virtual bool QuitRequested();
	// Viewing, Escape and Enter close the window as its close box does.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	void SetScores(TPreferences* store);

	// A score as a row shows it: "%.6d" with its leading zeros blanked, the last digit kept.
	static void FormatScore(int32 score, char* text, size_t size);

	// For tests.
	DigitalFont* NameView(int row) const;
	DigitalFont* ScoreView(int row) const;
	int EntryIndex() const { return entryIndex; }

private:
	DigitalFont* names[kRows];
	DigitalFont* scores[kRows];
	TWindow* owner;
	int entryIndex;
	TPreferences* prefs;
	uint32 entry;
};

#endif
