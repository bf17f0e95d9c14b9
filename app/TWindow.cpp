#include "TWindow.h"

#include "GameMessages.h"
#include "HighScoreWindow.h"
#include "TApplication.h"
#include "TConfigureWindow.h"

#include <Application.h>
#include <Box.h>
#include <DigitalFont.h>
#include <GameView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <NextView.h>
#include <Pieces.h>
#include <Screen.h>
#include <StatView.h>
#include <TPreferences.h>
#include <TStringView.h>

#include <cstdio>
#include <cstring>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "TWindow"

TWindow::TWindow(BRect frame, const char* title, TPreferences* prefs)
	:
	BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	gameView(nullptr),
	menuBar(nullptr),
	newGameItem(nullptr),
	pauseItem(nullptr),
	showNextItem(nullptr),
	soundsItem(nullptr),
	quitItem(nullptr),
	nextView(nullptr),
	startLevel(1),
	rowsOfDebris(0),
	prefs(prefs),
	configureWindow(nullptr),
	nameWindows(0)
{
	frame.OffsetTo(0, 0);

	// A loaded file may lack these; the store then gives their defaults.
	startLevel = prefs->GetInt32(kPrefStartLevel);
	rowsOfDebris = prefs->GetInt32(kPrefRowsOfDebris);

	BView* background = new BView(frame, "bg", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(BGCOLOR);
	AddChild(background);

	SetUpMenus(BRect(0, 0, frame.right, 16));
	CreateSubWindows();

	// The menu bar sizes itself to its font; the window grows (or shrinks) by the difference.
	background->AddChild(menuBar);
	BRect bar = menuBar->Bounds();
	float d = (bar.bottom - bar.top) - 16;
	ResizeBy(0, d);

	BRect rect(0, 0, 95, 95);
	rect.OffsetTo(216, d + 28);
	BBox* nextBox = new BBox(rect, "", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	background->AddChild(nextBox);

	BRect inner = rect.OffsetToCopy(0, 0);
	inner.InsetBy(1, 1);
	nextView = new NextView(inner);
	nextBox->AddChild(nextView);

	float below = rect.bottom + 10;
	rect.Set(0, 0, 95, 30);
	rect.OffsetTo(216, below);
	DigitalFont* score = new DigitalFont(rect, "score", "000000", true);
	score->SetBackgroundColor(BGCOLOR);
	background->AddChild(score);

	rect.Set(0, 0, 95, 40);
	rect.OffsetTo(216, below);
	rect.OffsetBy(0, 33);
	// TRANSLATORS: the panel's label over the count of cleared rows, in a frame of 96 pixels.
	background->AddChild(new TStringView(rect, "lines", B_TRANSLATE("Rows:")));

	rect.OffsetBy(0, 40);
	// TRANSLATORS: the panel's label over the level, in a frame of 96 pixels.
	background->AddChild(new TStringView(rect, "level", B_TRANSLATE("Level:")));

	rect.OffsetBy(0, 80);
	rect.bottom = d + 408;
	background->AddChild(new StatView(rect, "stats", 7));

	rect.Set(0, 0, 191, 381);
	rect.OffsetBy(12, d + 28);
	BBox* wellBox = new BBox(rect, "", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	background->AddChild(wellBox);

	rect.InsetBy(1, 1);
	rect.OffsetTo(1, 1);
	gameView = new GameView(rect, prefs);
	wellBox->AddChild(gameView);
	gameView->SetViewColor(0, 0, 0, 255);
	gameView->MakeFocus(true);

	nextView->SetDrawNext(prefs->GetBool(kPrefShowNext));
}


TWindow::~TWindow()
{
}


void
TWindow::SetUpMenus(BRect frame)
{
	menuBar = new BMenuBar(frame, "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW,
		true);

	// TRANSLATORS: the first of the menu bar's two titles, which share its 324 pixels.
	BMenu* playMenu = new BMenu(B_TRANSLATE("Play"), B_ITEMS_IN_COLUMN);
	// TRANSLATORS: the second of the menu bar's two titles, which share its 324 pixels.
	BMenu* optionsMenu = new BMenu(B_TRANSLATE("Options"), B_ITEMS_IN_COLUMN);
	// TRANSLATORS: a submenu of Options: the levels 1 to 15, the one chosen checked.
	BMenu* levelMenu = new BMenu(B_TRANSLATE("Start at Level"), B_ITEMS_IN_COLUMN);
	// TRANSLATORS: a submenu of Options: 0 to 14 rows of random debris at the start of a game,
	// the number chosen checked.
	BMenu* debrisMenu = new BMenu(B_TRANSLATE("Rows of Debris"), B_ITEMS_IN_COLUMN);
	levelMenu->SetRadioMode(true);
	debrisMenu->SetRadioMode(true);

	char label[16];
	for (int32 n = 1; n <= 15; n++) {
		snprintf(label, sizeof(label), "%d", (int)n);
		BMessage* message = new BMessage(MSG_START_LEVEL);
		message->AddInt32("level", n);
		BMenuItem* item = new BMenuItem(label, message);
		levelMenu->AddItem(item);
		if (n == startLevel)
			item->SetMarked(true);
	}
	for (int32 n = 0; n <= 14; n++) {
		snprintf(label, sizeof(label), "%d", (int)n);
		BMessage* message = new BMessage(MSG_DEBRIS);
		message->AddInt32("debris", n);
		BMenuItem* item = new BMenuItem(label, message);
		debrisMenu->AddItem(item);
		if (n == rowsOfDebris)
			item->SetMarked(true);
	}

	// TRANSLATORS: Play menu item (Ctrl+N); during a game the same item reads "Abort Game".
	newGameItem = new BMenuItem(B_TRANSLATE("New Game"), new BMessage(MSG_NEW_GAME), 'N',
		B_COMMAND_KEY);
	playMenu->AddItem(newGameItem);
	// TRANSLATORS: Play menu item (Ctrl+P). "Pause" and "Resume" are one item: it reads "Resume"
	// while the game is paused, and the same key resumes it.
	pauseItem = new BMenuItem(B_TRANSLATE("Pause"), new BMessage(MSG_PAUSE), 'P', B_COMMAND_KEY);
	pauseItem->SetEnabled(false);
	playMenu->AddItem(pauseItem);
	playMenu->AddSeparatorItem();
	// TRANSLATORS: Play menu item; it opens a window. Keep the "..." as given.
	playMenu->AddItem(new BMenuItem(B_TRANSLATE("About Pelmora..."), new BMessage(MSG_ABOUT)));
	// TRANSLATORS: Play menu item; it opens the high-score window. Keep the "..." as given.
	playMenu->AddItem(new BMenuItem(B_TRANSLATE("Show High Scores..."),
		new BMessage(MSG_HIGH_SCORES)));
	playMenu->AddSeparatorItem();
	// TRANSLATORS: Play menu item (Ctrl+Q).
	quitItem = new BMenuItem(B_TRANSLATE("Quit"), new BMessage(B_QUIT_REQUESTED), 'Q',
		B_COMMAND_KEY);
	playMenu->AddItem(quitItem);

	bool soundsOn = prefs->GetBool(kPrefSoundsOn);
	bool showNext = prefs->GetBool(kPrefShowNext);

	// TRANSLATORS: Options menu item (Ctrl+C); it opens the key window of this title. Keep the
	// "..." as given.
	optionsMenu->AddItem(new BMenuItem(B_TRANSLATE("Configure Keys..."),
		new BMessage(MSG_CONFIGURE), 'C', B_COMMAND_KEY));
	optionsMenu->AddSeparatorItem();
	// TRANSLATORS: Options menu item (Ctrl+H) with a check mark: checked, the panel shows the
	// piece that comes next. Word it as what the check mark turns on.
	showNextItem = new BMenuItem(B_TRANSLATE("Show Next Piece"), new BMessage(MSG_SHOW_NEXT), 'H',
		B_COMMAND_KEY);
	showNextItem->SetMarked(showNext);
	optionsMenu->AddItem(showNextItem);
	// TRANSLATORS: Options menu item with a check mark: checked, the game plays its sounds. Word
	// it as the state the check mark confirms.
	soundsItem = new BMenuItem(B_TRANSLATE("Sounds On"), new BMessage(MSG_SOUNDS));
	soundsItem->SetMarked(soundsOn);
	optionsMenu->AddItem(soundsItem);
	optionsMenu->AddSeparatorItem();
	optionsMenu->AddItem(new BMenuItem(levelMenu));
	optionsMenu->AddItem(new BMenuItem(debrisMenu));

	menuBar->AddItem(playMenu);
	menuBar->AddItem(optionsMenu);
}


void
TWindow::CreateSubWindows()
{
	configureWindow = new TConfigureWindow(TApplication::CenteredFrame(190, 290), this, prefs);
	configureWindow->Run();
}


void
TWindow::ShowWindow(BWindow* window)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	float sw = screen.right - screen.left;
	float sh = screen.bottom - screen.top;

	if (window->Lock()) {
		BRect frame = window->Frame();
		if (!frame.Intersects(screen)) {
			window->MoveTo((sw - frame.Width()) * 0.5f, (sh - frame.Height()) * 0.5f);
		}
		window->Unlock();
	}
	window->Show();
}


bool
TWindow::QuitRequested()
{
	if (gameView->GameInProgress())
		return false;

	if (BLooper::IsValid(configureWindow))
		configureWindow->PostMessage(MSG_REALLY_QUIT);
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


void
TWindow::ResetGame()
{
	pauseItem->SetEnabled(false);
	newGameItem->SetLabel(B_TRANSLATE("New Game"));
	newGameItem->SetShortcut('N', B_COMMAND_KEY);
	pauseItem->SetLabel(B_TRANSLATE("Pause"));
	quitItem->SetEnabled(true);
}


void
TWindow::NameWindowOpened()
{
	nameWindows++;
}


bool
TWindow::HoldsAlerts() const
{
	return nameWindows > 0 || (gameView->GameInProgress() && !gameView->PausedQ());
}


void
TWindow::ShowHighScores()
{
	HighScoreWindow* window = new HighScoreWindow(TApplication::CenteredFrame(335, 330), this, -1,
		nullptr);
	window->SetScores(prefs);
	window->Show();
}


// Keeps a submenu's mark in step with a value that reached the store.
void
TWindow::MarkItem(const char* submenu, int32 value)
{
	BMenuItem* superitem = menuBar->FindItem(submenu);
	BMenu* menu = superitem != nullptr ? superitem->Submenu() : nullptr;
	if (menu == nullptr)
		return;
	char label[16];
	snprintf(label, sizeof(label), "%d", (int)value);
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (item->IsMarked() != (strcmp(item->Label(), label) == 0))
			item->SetMarked(!item->IsMarked());
	}
}


void
TWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case MSG_NEW_GAME:
			if (gameView->GameInProgress()) {
				// The menus return to idle when the game's gmvr arrives.
				gameView->GameOver();
				break;
			}
			pauseItem->SetEnabled(true);
			// TRANSLATORS: the "New Game" item of the Play menu during a game (Ctrl+A): it ends
			// the game.
			newGameItem->SetLabel(B_TRANSLATE("Abort Game"));
			newGameItem->SetShortcut('A', B_COMMAND_KEY);
			quitItem->SetEnabled(false);
			gameView->NewGame();
			break;

		case MSG_PAUSE:
			if (!gameView->GameInProgress())
				break;
			// TRANSLATORS: "Pause" and "Resume" are one item of the Play menu (Ctrl+P): it reads
			// "Resume" while the game is paused.
			pauseItem->SetLabel(gameView->PausedQ() ? B_TRANSLATE("Pause") : B_TRANSLATE("Resume"));
			gameView->TogglePause();
			// An alert held while the pieces fell can come now.
			if (gameView->PausedQ())
				be_app->PostMessage(MSG_PLAY_STOPPED);
			break;

		case MSG_GAME_OVER:
			ResetGame();
			be_app->PostMessage(MSG_PLAY_STOPPED);
			break;

		case MSG_ABOUT:
			be_app->PostMessage(B_ABOUT_REQUESTED);
			break;

		case MSG_HIGH_SCORES:
			ShowHighScores();
			break;

		case MSG_SCORES_DONE:
		{
			// The name typed, a held alert can come.
			bool named = false;
			if (message->FindBool("named", &named) == B_OK && named && nameWindows > 0
				&& --nameWindows == 0)
				be_app->PostMessage(MSG_PLAY_STOPPED);
			break;
		}

		case MSG_CONFIGURE:
		{
			// The key window runs its own thread: touch it only with its lock held.
			bool hidden = false;
			if (configureWindow->Lock()) {
				hidden = configureWindow->IsHidden();
				configureWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
				configureWindow->Unlock();
			}
			if (hidden)
				ShowWindow(configureWindow);
			else if (configureWindow->Lock()) {
				configureWindow->Activate(true);
				configureWindow->Unlock();
			}
			break;
		}

		case MSG_SHOW_NEXT:
		{
			bool show = !showNextItem->IsMarked();
			showNextItem->SetMarked(show);
			NextView* view = dynamic_cast<NextView*>(FindView("nextview"));
			if (view != nullptr)
				view->SetDrawNext(show);
			prefs->SetBool(kPrefShowNext, show);
			prefs->SaveSoon();
			break;
		}

		case MSG_SOUNDS:
		{
			bool on = !soundsItem->IsMarked();
			soundsItem->SetMarked(on);
			prefs->SetBool(kPrefSoundsOn, on);
			prefs->SaveSoon();
			gameView->PrefsChanged();
			break;
		}

		case MSG_NEW_KEYS:
			gameView->PrefsChanged();
			break;

		case MSG_START_LEVEL:
		{
			int32 level;
			if (message->FindInt32("level", &level) != B_OK)
				break;
			startLevel = level;
			prefs->SetInt32(kPrefStartLevel, startLevel);
			prefs->SaveSoon();
			MarkItem(B_TRANSLATE("Start at Level"), startLevel);
			break;
		}

		case MSG_DEBRIS:
		{
			int32 debris;
			if (message->FindInt32("debris", &debris) != B_OK)
				break;
			rowsOfDebris = debris;
			prefs->SetInt32(kPrefRowsOfDebris, rowsOfDebris);
			prefs->SaveSoon();
			MarkItem(B_TRANSLATE("Rows of Debris"), rowsOfDebris);
			break;
		}

		case B_CONTROLLER_BUTTON_DOWN:
		case B_CONTROLLER_BUTTON_UP:
		{
			int32 button;
			if (message->FindInt32("button", &button) == B_OK)
				ControllerButton(button, message->what == B_CONTROLLER_BUTTON_DOWN);
			break;
		}

		default:
			break;
	}
}


void
TWindow::ControllerButton(int32 button, bool down)
{
	if (button == B_CONTROLLER_START) {
		if (!down)
			return;
		// The menu's own commands, so the menus follow as when chosen.
		BMessage command(gameView->GameInProgress() ? MSG_PAUSE : MSG_NEW_GAME);
		MessageReceived(&command);
		return;
	}

	GameView::game_action action;
	switch (button) {
		case B_CONTROLLER_DPAD_LEFT:
			action = GameView::kActionLeft;
			break;
		case B_CONTROLLER_DPAD_RIGHT:
			action = GameView::kActionRight;
			break;
		case B_CONTROLLER_DPAD_DOWN:
			action = GameView::kActionDown;
			break;
		case B_CONTROLLER_DPAD_UP:
			action = GameView::kActionDrop;
			break;
		case B_CONTROLLER_SOUTH:
			action = GameView::kActionCw;
			break;
		case B_CONTROLLER_EAST:
			action = GameView::kActionCcw;
			break;
		default:
			return;
	}
	if (down)
		gameView->ActionDown(action);
	else
		gameView->ActionUp(action);
}


void
TWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	// As a held key stops repeating when its window loses the keyboard.
	if (!active)
		gameView->StopRepeat();
}
