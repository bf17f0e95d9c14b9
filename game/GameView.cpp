/*
 * Runs the well of the falling-block game: it holds the grid of settled cells, the falling piece
 * and the one after it, and turns ticks, keys and held actions into moves. The gravity and repeat
 * threads only post messages to this view, so their moves happen in the window's thread. A move
 * that lands a piece goes on through row removal, scoring and the next piece, or ends the game.
 * The board is drawn into an off-screen bitmap, which is then copied to the window. NewGame resets
 * the board and starts the thread whose first tick makes the pieces.
 */
#include "GameView.h"

#include "BevelledBlock.h"
#include "DigitalFont.h"
#include "GameMessages.h"
#include "NextView.h"
#include "Pieces.h"
#include "StatView.h"
#include "TPreferences.h"
#include "TStringView.h"
#include "Vandrix.h"

#include <Application.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <Font.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>
#include <Sound.h>
#include <SoundPlayer.h>
#include <Window.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "GameView"

namespace {

const rgb_color kDebrisColor = {128, 128, 128, 255};
const rgb_color kBlack = {0, 0, 0, 255};

const bigtime_t kFadeStep = 80000;

// Levels outside this range come only from a damaged settings file; inside it the points and
// the gravity interval stay well within their types.
const int32 kLowestLevel = 0;
const int32 kHighestLevel = 1000;

// Locale-free, and defined for every byte.
int8
UpperKey(char byte)
{
	// Unsigned, so a byte above 127 is not compared as a negative number; 'j' is 106 and becomes
	// 106 - 97 + 65 = 74, which is 'J'.
	unsigned char c = (unsigned char)byte;
	if (c >= 'a' && c <= 'z')
		c = (unsigned char)(c - 'a' + 'A');
	return (int8)c;
}

}	// namespace


GameView::GameView(BRect frame, TPreferences* preferences)
	:
	BView(frame, "GameView", B_FOLLOW_NONE, B_WILL_DRAW),
	offscreenBitmap(nullptr),
	offscreenView(nullptr),
	emptyColor(make_color(0, 0, 0, 0)),
	score(0),
	level(1),
	lines(0),
	startLevel(1),
	rowsOfDebris(0),
	paused(false),
	resting(false),
	soundsOn(true),
	inProgress(false),
	keyLeft('J'),
	keyRight('L'),
	keyDrop(' '),
	keyFast('K'),
	keyCcw('U'),
	keyCw('O'),
	timerThread(-1),
	prefs(preferences),
	current(nullptr),
	next(nullptr),
	linesView(nullptr),
	levelView(nullptr),
	scoreView(nullptr),
	statView(nullptr),
	nextView(nullptr),
	soundPlayer(nullptr),
	timerTarget(nullptr),
	timerQuit(false)
{
	for (int32 x = 0; x < kColumns; x++) {
		for (int32 y = 0; y < kRows; y++)
			board[x][y] = emptyColor;
	}

	frame.OffsetTo(B_ORIGIN);
	offscreenBitmap = new BBitmap(frame, B_CMAP8, true);
	offscreenView = new BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW);
	offscreenBitmap->AddChild(offscreenView);
	if (offscreenBitmap->Lock()) {
		offscreenView->SetHighColor(kBlack);
		offscreenView->FillRect(frame, B_SOLID_HIGH);
		offscreenView->Sync();
		offscreenBitmap->Unlock();
	}

	SetUpSounds();
}


GameView::~GameView()
{
	// The main window never closes during a game, but a view torn down with one still running
	// must not leave its gravity thread posting to a dead window.
	if (inProgress)
		StopTimer();
	// Both threads post to this view, so they end before the pieces and the bitmap go.
	repeat.Stop();
	delete current;
	delete next;

	// Deleting the bitmap also deletes offscreenView, which was added to it as a child.
	delete offscreenBitmap;
	if (soundPlayer != nullptr) {
		soundPlayer->Stop(true, true);
		delete soundPlayer;
	}
}


// The cues are looked for in a sounds folder beside the application's executable. When that place
// cannot be found, soundPlayer stays null and PlaySound returns at once, so the game runs
// silently.
void
GameView::SetUpSounds()
{
	if (be_app == nullptr)
		return;
	app_info info;
	if (BRoster().GetRunningAppInfo(be_app->Team(), &info) != B_OK)
		return;

	BEntry appEntry(&info.ref);
	BPath appPath;
	BPath folder;
	if (appEntry.GetPath(&appPath) != B_OK || appPath.GetParent(&folder) != B_OK)
		return;

	struct {
		const char* name;
		entry_ref* ref;
	} const sounds[] = {
		{"sounds/level.aiff", &levelSound},
		{"sounds/woohoo.aiff", &woohooSound},
		{"sounds/fullrow.aiff", &fullRowSound},
		{"sounds/drop.aiff", &dropSound}
	};
	for (const auto& sound : sounds) {
		BPath path;
		path.SetTo(folder.Path());
		path.Append(sound.name);
		get_ref_for_path(path.Path(), sound.ref);
	}

	media_raw_audio_format format = PlayerFormat(&dropSound);
	soundPlayer = new BSoundPlayer(&format, "Pelmora", nullptr, nullptr, nullptr);
	soundPlayer->SetVolume(1.0);
	soundPlayer->Start();
}


media_raw_audio_format
GameView::PlayerFormat(entry_ref* dropSound)
{
	// The player takes the format of the drop cue; without it, a common one, so the other cues
	// still play.
	media_raw_audio_format format = {};
	format.frame_rate = 44100;
	format.channel_count = 2;
	format.format = media_raw_audio_format::B_AUDIO_SHORT;
	format.byte_order = B_MEDIA_HOST_ENDIAN;
	format.buffer_size = 0;

	BSound* drop = new BSound(dropSound, false);
	if (drop->InitCheck() == B_OK)
		format = drop->Format();
	drop->ReleaseRef();
	return format;
}


void
GameView::PlaySound(entry_ref* sound)
{
	if (soundPlayer == nullptr || sound == nullptr)
		return;
	// A new BSound starts with one reference, held here. It is released on both paths; the player
	// holds its own while the cue sounds.
	BSound* cue = new BSound(sound, false);
	if (cue->InitCheck() != B_OK) {
		cue->ReleaseRef();
		return;
	}
	soundPlayer->StartPlaying(cue, 0);
	cue->ReleaseRef();
}


void
GameView::MessageReceived(BMessage* message)
{
	// A tick queued just before the game ended finds no game and is dropped.
	if (message->what == MSG_TICK && inProgress && !paused)
		ShiftPieceDown();
	else if (message->what == ActionRepeat::kRepeatMessage && repeat.IsCurrent(message))
		PlayAction((game_action)repeat.Action());
}


void
GameView::AttachedToWindow()
{
	BWindow* window = Window();
	// The neighbours are looked up by name. A missing one stays null, and the code that updates
	// them checks for that, so the view also works alone in a window.
	scoreView = dynamic_cast<DigitalFont*>(window->FindView("score"));
	nextView = dynamic_cast<NextView*>(window->FindView("nextview"));
	linesView = dynamic_cast<TStringView*>(window->FindView("lines"));
	levelView = dynamic_cast<TStringView*>(window->FindView("level"));
	statView = dynamic_cast<StatView*>(window->FindView("stats"));
	if (statView != nullptr)
		statView->Update();
}


void
GameView::Draw(BRect updateRect)
{
	if (Window() != nullptr)
		DrawBitmap(offscreenBitmap, B_ORIGIN);
}


void
GameView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0 || current == nullptr || paused)
		return;

	// On a layout without Latin letters a key plays as the same key of the first Latin layout.
	const char typed = latin_key_char(Window() != nullptr ? Window()->CurrentMessage() : nullptr,
		bytes);
	if (typed == 0)
		return;
	// Folded to upper case so that a typed j matches the default 'J' of keyLeft. If two actions
	// share a key, the first match below wins, with the drop ahead of the rest.
	const int8 key = UpperKey(typed);
	if (key == keyDrop)
		PlayAction(kActionDrop);
	else if (key == keyFast)
		PlayAction(kActionDown);
	else if (key == keyLeft)
		PlayAction(kActionLeft);
	else if (key == keyRight)
		PlayAction(kActionRight);
	else if (key == keyCcw)
		PlayAction(kActionCcw);
	else if (key == keyCw)
		PlayAction(kActionCw);
}


void
GameView::PlayAction(game_action action)
{
	if (current == nullptr || paused)
		return;
	switch (action) {
		case kActionDrop:
			if (current->Drop())
				Stop();
			break;
		case kActionDown:
			ShiftPieceDown();
			break;
		case kActionLeft:
			current->Shift(2);
			break;
		case kActionRight:
			current->Shift(3);
			break;
		case kActionCcw:
			current->Rotate(1);
			break;
		case kActionCw:
			current->Rotate(0);
			break;
	}
}


// Acts once at the press, then starts the repeat for left, right and down; a drop or a rotation
// happens once per press. Landing a piece does not stop the repeat, so a held direction carries on
// with the next one.
void
GameView::ActionDown(game_action action)
{
	if (current == nullptr || paused)
		return;
	PlayAction(action);
	const bool repeats = action == kActionLeft || action == kActionRight
		|| action == kActionDown;
	// The action may have ended the game.
	if (repeats && inProgress && !paused)
		repeat.Start(this, action);
}


void
GameView::ActionUp(game_action action)
{
	// Releasing one action leaves another's repeat running: with right pressed last, letting go of
	// left changes nothing.
	if (repeat.Action() == action)
		repeat.Stop();
}


void
GameView::StopRepeat()
{
	repeat.Stop();
}


void
GameView::ReadSettings(bool wholeGame)
{
	if (prefs == nullptr)
		return;
	if (wholeGame) {
		level = std::clamp(prefs->GetInt32(kPrefStartLevel), kLowestLevel, kHighestLevel);
		startLevel = level;
		rowsOfDebris = prefs->GetInt32(kPrefRowsOfDebris);
	}
	soundsOn = prefs->GetBool(kPrefSoundsOn);
	keyLeft = prefs->GetInt8(kPrefLeft);
	keyRight = prefs->GetInt8(kPrefRight);
	keyDrop = prefs->GetInt8(kPrefDrop);
	keyFast = prefs->GetInt8(kPrefFast);
	keyCcw = prefs->GetInt8(kPrefCcw);
	keyCw = prefs->GetInt8(kPrefCw);
}


void
GameView::NewGame()
{
	if (inProgress)
		return;
	delete current;
	delete next;
	current = nullptr;
	next = nullptr;
	lines = 0;
	score = 0;
	resting = false;
	paused = false;
	// The settings come before the statistics and the board, which show the level and lay the
	// debris read here. No piece exists yet; the first tick makes both.
	ReadSettings(true);
	UpdateStatistics();
	InitBoard();
	if (statView != nullptr) {
		statView->Reset();
		statView->Update();
	}
	inProgress = true;
	StartTimer();
}


void
GameView::PrefsChanged()
{
	// During a game only the sound switch and the keys may change; the level belongs to the game.
	ReadSettings(!inProgress);
}


void
GameView::ShiftPieceDown()
{
	if (current == nullptr && next == nullptr) {
		current = new Vandrix(this);
		if (statView != nullptr)
			statView->Increment(current->GetPieceID());
		next = new Vandrix(this);
		if (nextView != nullptr)
			nextView->SetNextPiece(next->GetPieceID());
		return;
	}
	if (current == nullptr)
		return;

	// 1 means the piece came to rest, and 2 or more that the game is over; a lower value needs
	// nothing more.
	const int result = current->ShiftDown();
	if (result == 1)
		Stop();
	else if (result >= 2)
		GameOver();
}


void
GameView::Stop()
{
	// Keeps the gravity thread from posting ticks while the rows flash, since FlashRows sleeps in
	// this thread and ticks would pile up behind it.
	resting = true;
	if (soundsOn)
		PlaySound(&dropSound);

	delete current;
	current = next;
	next = new Vandrix(this);

	const int n = RemoveCompletedRows();
	lines += n;
	const int32 L = level;
	// Uses the level from before any rise: at level 3 two rows earn 15 + 30 * 4 = 135, and a
	// landing without rows 15. The sum is taken in 64 bits and capped, so the score cannot wrap.
	const int64 points = 5 * (int64)L + 10 * (int64)L * n * n;
	score = (int32)std::min<int64>((int64)score + points, INT32_MAX);

	// The threshold counts from the start level: from level 3, level 4 comes at 10 rows and level
	// 5 at 20. A landing raises the level by at most one.
	if ((int64)lines >= 10 * ((int64)level - startLevel + 1)) {
		if (soundsOn)
			PlaySound(&levelSound);
		level++;
	}
	UpdateStatistics();

	if (statView != nullptr && current != nullptr)
		statView->Increment(current->GetPieceID());
	if (nextView != nullptr)
		nextView->SetNextPiece(next->GetPieceID());
	resting = false;
}


void
GameView::GameOver()
{
	if (!inProgress)
		return;
	StopTimer();
	repeat.Stop();

	// The pieces go before the message is drawn, so ShowMessage paints just the settled cells
	// behind it.
	delete current;
	delete next;
	current = nullptr;
	next = nullptr;

	// TRANSLATORS: drawn over the well in 24-pixel bold capitals, centred in its 190 pixels; the
	// word's grey shadow falls a pixel to the right, so the word itself has 189.
	ShowMessage(B_TRANSLATE("GAME OVER"), false);
	inProgress = false;
	if (nextView != nullptr)
		nextView->Clear();

	// The store hands the window on to the name prompt as the main window; the well's window is
	// that window (a TWindow, whose only base is BWindow), which this layer cannot name.
	TWindow* owner = reinterpret_cast<TWindow*>(Window());
	if (prefs != nullptr && prefs->InsertNewScore(owner, score) && soundsOn)
		PlaySound(&woohooSound);

	if (Window() != nullptr)
		Window()->PostMessage(MSG_GAME_OVER);
}


void
GameView::TogglePause()
{
	paused = !paused;
	// The gravity thread keeps ticking during a pause, and MessageReceived drops its ticks. The
	// repeat is ended outright, so a held action does not resume by itself.
	repeat.Stop();
	if (paused) {
		// TRANSLATORS: drawn over the well in 24-pixel bold capitals, centred in its 190 pixels;
		// the word's grey shadow falls a pixel to the right, so the word itself has 189.
		ShowMessage(B_TRANSLATE("PAUSED"), false);
		return;
	}
	if (current != nullptr) {
		// Repainting the board wipes the message off the bitmap, then the piece goes back on top.
		// The board is not presented by itself, so it does not appear for a moment without the
		// piece.
		Update(false);
		current->Draw();
	} else {
		// Before the first piece nothing else would take the message off the well.
		Update(true);
	}
}


bool
GameView::PausedQ()
{
	return paused;
}


bool
GameView::GameInProgress()
{
	return inProgress;
}


BView*
GameView::GetOffView()
{
	return offscreenView;
}


void
GameView::UpdateStatistics()
{
	BWindow* window = Window();
	const bool locked = window != nullptr && window->Lock();
	char text[32];
	// At least six digits: 135 becomes 000135, and a score above 999999 simply gets longer.
	snprintf(text, sizeof(text), "%.6d", (int)score);
	if (scoreView != nullptr)
		scoreView->SetText(text);
	if (linesView != nullptr)
		linesView->SetValue(lines);
	if (levelView != nullptr)
		levelView->SetValue(level);
	if (locked)
		window->Unlock();
}


// #pragma mark - the grid


bool
GameView::EmptyQ(BPoint position, BPoint* offsets)
{
	// A cell past either side or below the floor blocks the piece. One above the top counts as
	// free, which lets a piece come in from above.
	for (int i = 0; i < 4; i++) {
		const float x = position.x + offsets[i].x;
		const float y = position.y + offsets[i].y;
		if (x < 0 || x >= kColumns || y >= kRows)
			return false;
		if (y < 0)
			continue;
		if (board[(int32)x][(int32)y] != emptyColor)
			return false;
	}
	return true;
}


void
GameView::Set(BPoint position, BPoint* offsets, rgb_color color)
{
	for (int i = 0; i < 4; i++) {
		const float x = position.x + offsets[i].x;
		const float y = position.y + offsets[i].y;
		// Cells above the well are lost; the rest were just found free, so they lie inside.
		if (y < 0 || y >= kRows || x < 0 || x >= kColumns)
			continue;
		board[(int32)x][(int32)y] = color;
	}
}


void
GameView::InitBoard()
{
	emptyColor.red = emptyColor.green = emptyColor.blue = 0;
	const int32 debris = std::clamp(rowsOfDebris, (int32)0, kRows);

	for (int32 y = 0; y < kRows - debris; y++) {
		for (int32 x = 0; x < kColumns; x++)
			board[x][y] = emptyColor;
	}
	for (int32 y = kRows - debris; y < kRows; y++) {
		int32 count = 0;
		for (int32 x = 0; x < kColumns; x++) {
			if ((rand() & 1) != 0) {
				board[x][y] = kDebrisColor;
				count++;
			} else
				board[x][y] = emptyColor;
		}
		// Never a full row and never an empty one.
		if (count == kColumns)
			board[rand() % kColumns][y] = emptyColor;
		else if (count == 0)
			board[rand() % kColumns][y] = kDebrisColor;
	}
	Update(true);
}


int
GameView::RemoveCompletedRows()
{
	int rows[kRows];
	int count = 0;
	// Scans from the floor up, so rows holds the completed rows lowest first, the order ShiftDown
	// relies on. The first empty row ends the scan, as the settled cells form a band from the
	// floor.
	for (int32 y = kRows - 1; y >= 0; y--) {
		int32 empty = 0;
		int32 occupied = 0;
		for (int32 x = 0; x < kColumns; x++) {
			if (board[x][y] == emptyColor)
				empty++;
			else
				occupied++;
		}
		if (occupied == kColumns)
			rows[count++] = (int)y;
		if (empty == kColumns)
			break;
	}
	if (count > 0) {
		FlashRows(rows, count);
		ShiftDown(rows, count);
		Update(true);
	}
	return count;
}


void
GameView::ShiftDown(int* rows, int count)
{
	for (int i = 0; i < count; i++) {
		// Earlier shifts have moved the remaining rows down by i. With rows 18 and 17 complete,
		// the first shift brings 17 to 18, so the second works at 17 + 1 = 18 again.
		const int j = rows[i] + i;
		if (j < 0 || j >= kRows)
			continue;
		for (int r = j; r >= 1; r--) {
			for (int32 x = 0; x < kColumns; x++)
				board[x][r] = board[x][r - 1];
		}
		for (int32 x = 0; x < kColumns; x++)
			board[x][0] = emptyColor;
	}
}


rgb_color
GameView::CellAt(int32 x, int32 y) const
{
	if (x < 0 || x >= kColumns || y < 0 || y >= kRows)
		return emptyColor;
	return board[x][y];
}


void
GameView::SetCell(int32 x, int32 y, rgb_color color)
{
	if (x >= 0 && x < kColumns && y >= 0 && y < kRows)
		board[x][y] = color;
}


void
GameView::SetCurrentPiece(Vandrix* piece)
{
	delete current;
	current = piece;
}


void
GameView::SetNextPieceForTest(Vandrix* piece)
{
	delete next;
	next = piece;
}


// #pragma mark - drawing


void
GameView::Update(bool present)
{
	if (offscreenBitmap->Lock()) {
		offscreenView->SetDrawingMode(B_OP_COPY);
		offscreenView->SetHighColor(emptyColor);
		offscreenView->FillRect(offscreenView->Bounds(), B_SOLID_HIGH);
		for (int32 x = 0; x < kColumns; x++) {
			for (int32 y = 0; y < kRows; y++) {
				if (board[x][y] == emptyColor)
					continue;
				BRect cell(kCellSize * x, kCellSize * y, kCellSize * x + 18, kCellSize * y + 18);
				DrawBevelledBlock(offscreenView, cell, board[x][y]);
			}
		}
		offscreenView->Sync();
		offscreenBitmap->Unlock();
	}
	if (present)
		Draw(BRect());
}


void
GameView::ShowMessage(const char* text, bool clear)
{
	Update(false);
	if (current != nullptr)
		current->Draw();

	if (offscreenBitmap->Lock()) {
		offscreenView->SetDrawingMode(B_OP_COPY);
		const BRect bounds = offscreenView->Bounds();
		if (clear) {
			offscreenView->SetHighColor(kBlack);
			offscreenView->FillRect(bounds, B_SOLID_HIGH);
		}

		BFont font(be_bold_font);
		font.SetSize(24);
		font.SetFlags(B_DISABLE_ANTIALIASING);
		offscreenView->SetFont(&font, B_FONT_ALL);

		const int32 width = (int32)offscreenView->StringWidth(text);
		// Centred and cut to a whole pixel: in a well 190 pixels wide, a 150-pixel word starts at
		// (189 - 150) / 2 = 19.5, cut to 19.
		const int32 x = (int32)(((bounds.right - bounds.left) - width) * 0.5);
		const int32 y = (int32)(((bounds.bottom - bounds.top) - 24) * 0.5 + 12);

		offscreenView->SetHighColor(92, 92, 92, 255);
		offscreenView->DrawString(text, BPoint(x + 1, y + 2));
		offscreenView->SetHighColor(255, 255, 255, 255);
		offscreenView->DrawString(text, BPoint(x, y));
		offscreenView->Sync();
		offscreenBitmap->Unlock();
	}
	Draw(BRect());
}


void
GameView::FlashRows(int* rows, int count)
{
	if (!offscreenBitmap->Lock())
		return;
	offscreenView->SetDrawingMode(B_OP_BLEND);
	offscreenView->SetHighColor(kBlack);
	if (count > 0 && soundsOn)
		PlaySound(&fullRowSound);

	// Blending with black halves the brightness on each pass, so a value of 200 goes to about 100,
	// 50, 25 and 12. With three waits of 80 ms the fade takes about a quarter of a second, and the
	// caller's thread waits for it.
	for (int pass = 0; pass < 4; pass++) {
		for (int i = 0; i < count; i++) {
			const float top = (float)(kCellSize * rows[i]);
			offscreenView->FillRect(BRect(0, top, kColumns * kCellSize - 1, top + 18),
				B_SOLID_HIGH);
		}
		offscreenView->Sync();
		Draw(BRect());
		if (pass < 3)
			snooze(kFadeStep);
	}
	offscreenView->SetDrawingMode(B_OP_COPY);
	offscreenBitmap->Unlock();
}


// #pragma mark - gravity


bigtime_t
GameView::GravityInterval(int32 level)
{
	// In microseconds, a tenth shorter per level: level 1 gives 900000 and level 10 gives 348678.
	// From level 34 on, the floor of 30000 applies.
	const double p = pow(0.9, std::max(level, (int32)0));
	const double v = 1000 * (p * 1000);
	return v > 30000 ? (bigtime_t)v : 30000;
}


int32
GameView::Timer(void* data)
{
	static_cast<GameView*>(data)->TimerLoop();
	return 0;
}


void
GameView::TimerLoop()
{
	for (;;) {
		// The level is read anew on each turn, so a faster level takes effect with the next sleep.
		if (snooze(GravityInterval(level)) != B_OK || timerQuit)
			return;
		if (resting)
			continue;
		BMessage tick(MSG_TICK);
		timerTarget->PostMessage(&tick, this);
	}
}


void
GameView::StartTimer()
{
	timerTarget = Window();
	// Cleared before the thread is spawned, or a flag left from the last game would end the new
	// thread after its first sleep.
	timerQuit = false;
	if (timerTarget == nullptr)
		return;
	timerThread = spawn_thread(Timer, "timer", B_NORMAL_PRIORITY, this);
	if (timerThread >= 0)
		resume_thread(timerThread);
}


void
GameView::StopTimer()
{
	timerQuit = true;
	if (timerThread >= 0) {
		// Returns once the thread has ended: nothing is posted after this.
		kill_thread(timerThread);
		timerThread = -1;
	}
}
