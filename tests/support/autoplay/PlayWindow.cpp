/*
 * Builds a fixed-size window that hosts a playable well with its display views beside it, and
 * counts what the game reports back. Each bit set in leaveOut skips one display view, whose
 * pointer then stays null. The counters and the refusal flag are atomics, so a test can use them
 * from its own thread while the window's thread handles messages.
 */
#include "PlayWindow.h"

#include "DigitalFont.h"
#include "GameMessages.h"
#include "GameView.h"
#include "NextView.h"
#include "Pieces.h"
#include "StatView.h"
#include "TStringView.h"

#include <Box.h>
#include <Message.h>

namespace {

const uint32 kBoxFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;
const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;

}	// namespace


PlayWindow::PlayWindow(TPreferences* prefs, uint32 leaveOut)
	:
	BWindow(BRect(100, 100, 423, 520), "Pelmora test", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
	fNext(nullptr),
	fScore(nullptr),
	fLines(nullptr),
	fLevel(nullptr),
	fStats(nullptr),
	fGameOvers(0),
	fQuitRequests(0),
	fRefuseQuit(false)
{
	// The main window's layout with a 16 pixel menu bar's room left empty.
	BView* background = new BView(Bounds(), "bg", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(BGCOLOR);
	AddChild(background);

	BBox* nextBox = new BBox(BRect(216, 28, 311, 123), "", kFollowLeftTop, kBoxFlags,
		B_FANCY_BORDER);
	background->AddChild(nextBox);
	// Only the preview is skipped, its box stays. The view's 1 to 94 leaves one pixel of the box,
	// 0 to 95, on each side.
	if ((leaveOut & kNoNext) == 0) {
		fNext = new NextView(BRect(1, 1, 94, 94));
		nextBox->AddChild(fNext);
	}
	if ((leaveOut & kNoScore) == 0) {
		fScore = new DigitalFont(BRect(216, 133, 311, 163), "score", "000000", true);
		fScore->SetBackgroundColor(BGCOLOR);
		background->AddChild(fScore);
	}
	if ((leaveOut & kNoLines) == 0) {
		fLines = new TStringView(BRect(216, 166, 311, 206), "lines", "Rows:");
		background->AddChild(fLines);
	}
	if ((leaveOut & kNoLevel) == 0) {
		fLevel = new TStringView(BRect(216, 206, 311, 246), "level", "Level:");
		background->AddChild(fLevel);
	}
	if ((leaveOut & kNoStats) == 0) {
		fStats = new StatView(BRect(216, 286, 311, 408), "stats", 7);
		background->AddChild(fStats);
	}

	BBox* wellBox = new BBox(BRect(12, 28, 203, 409), "", kFollowLeftTop, kBoxFlags,
		B_FANCY_BORDER);
	background->AddChild(wellBox);
	// The well goes in last, so the display views it looks for by name are already in the window.
	fGame = new GameView(BRect(1, 1, 190, 380), prefs);
	wellBox->AddChild(fGame);
	fGame->SetViewColor(0, 0, 0, 255);
	// Focus needs an attached view, which holds here because the background was added to the
	// window first.
	fGame->MakeFocus(true);
}


void
PlayWindow::MessageReceived(BMessage* message)
{
	// The notice ends here, and everything else goes on to BWindow.
	if (message->what == MSG_GAME_OVER) {
		fGameOvers++;
		return;
	}
	BWindow::MessageReceived(message);
}


bool
PlayWindow::QuitRequested()
{
	// Counted before the decision, so refused requests count too. Returning false keeps the window
	// open.
	fQuitRequests++;
	return !fRefuseQuit;
}
