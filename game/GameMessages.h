// The four-character codes of the game's messages: the menus' commands and the notices that the
// windows, the well view and its threads send each other. One list, so no two share a code.
#ifndef GAME_MESSAGES_H
#define GAME_MESSAGES_H

#include <SupportDefs.h>

enum {
	MSG_NEW_GAME = 'begn',			// "New Game" / "Abort Game"
	MSG_PAUSE = 'paus',				// "Pause" / "Resume"
	MSG_ABOUT = 'abot',				// "About Pelmora..."
	MSG_HIGH_SCORES = 'high',		// "Show High Scores..."
	MSG_CONFIGURE = 'cnfg',			// "Configure Keys..."
	MSG_SHOW_NEXT = 'shnx',			// "Show Next Piece"
	MSG_SOUNDS = 'sond',			// "Sounds On"
	MSG_START_LEVEL = 'slvl',		// int32 "level"
	MSG_DEBRIS = 'debr',			// int32 "debris"
	MSG_TICK = 'puls',				// the gravity thread, to the well view
	MSG_ACTION_REPEAT = 'rept',		// a held action's repeat, to the well view
	MSG_GAME_OVER = 'gmvr',			// the well view, at the end of every game
	MSG_SAVE_KEYS = 'svky',			// "Save" in the key window
	MSG_NEW_KEYS = 'nwky',			// the key window, after saving
	MSG_REALLY_QUIT = 'tqlr',		// the key window closes for good
	MSG_SCORES_DONE = 'swdn',		// a high-score window went away
	MSG_ABOUT_DISMISSED = 'dism',	// an about box went away
	MSG_SAVE_FAILED = 'svfl',		// the store, to the application: string "path", "reason"
	MSG_PLAY_STOPPED = 'stpd'		// the main window, to the application: paused, or over
};

#endif
