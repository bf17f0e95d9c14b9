#include "HighScoreWindow.h"

#include "GameMessages.h"
#include "TWindow.h"

#include <DigitalFont.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TPreferences.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "HighScoreWindow"

namespace {

// The row being entered. It takes at most the characters a row shows, and a key that was already
// held when the window opened (its auto-repeat) types nothing: only presses made here count.
// Shortcuts (keys with Ctrl or Alt, such as the one that ended the game) type nothing either.
class NameEntryView : public DigitalFont {
public:
	NameEntryView(BRect frame)
		:
		DigitalFont(frame, "", "", true),
		fFreshKey(-1),
		fSawFreshPress(false)
	{
	}

	virtual void KeyDown(const char* bytes, int32 numBytes)
	{
		int32 key = -1;
		bool repeat = false;
		BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
		if (message != nullptr) {
			int32 value;
			if (message->FindInt32("modifiers", &value) == B_OK
				&& (value & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0)
				return;
			repeat = message->FindInt32("be:key_repeat", &value) == B_OK;
			if (message->FindInt32("key", &value) == B_OK)
				key = value;
		}
		if (repeat) {
			if (!fSawFreshPress || key != fFreshKey)
				return;
		} else {
			fSawFreshPress = true;
			fFreshKey = key;
		}

		char accepted[16];
		int32 count = 0;
		int32 length = (int32)strlen(GetText());
		for (int32 i = 0; i < numBytes && count < (int32)sizeof(accepted); i++) {
			unsigned char c = (unsigned char)bytes[i];
			bool adds = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
				|| (c >= '0' && c <= '9') || c == '-' || c == ' ';
			if (adds) {
				if (length >= HighScoreWindow::kNameLength)
					continue;
				length++;
			} else if (c == B_BACKSPACE && length > 0) {
				length--;
			}
			accepted[count++] = (char)c;
		}
		DigitalFont::KeyDown(accepted, count);
	}

private:
	int32 fFreshKey;
	bool fSawFreshPress;
};

}	// namespace


HighScoreWindow::HighScoreWindow(BRect frame, TWindow* owner, int entryIndex, TPreferences* prefs,
	uint32 entry)
	:
	// TRANSLATORS: the high-score window's title: keep the "..." as given.
	BWindow(frame, B_TRANSLATE("High Scores..."), B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	owner(owner),
	entryIndex(entryIndex >= 0 && entryIndex < kRows ? entryIndex : -1),
	prefs(prefs),
	entry(entry)
{
	if (prefs == nullptr)
		this->entryIndex = -1;
	// The entry is known by what it is: a save meanwhile may move it in the table.
	if (this->entryIndex >= 0 && this->entry == 0)
		this->entry = prefs->EntryAt(this->entryIndex);
	else if (this->entryIndex >= 0 && prefs->EntryRow(this->entry) >= 0)
		this->entryIndex = prefs->EntryRow(this->entry);

	BView* background = new BView(frame.OffsetToCopy(0, 0), "", B_FOLLOW_NONE, B_WILL_DRAW);
	background->SetViewColor(0, 0, 0, 255);
	AddChild(background);

	BRect nameRect(5, 5, 230, 35);
	BRect scoreRect(235, 5, 325, 35);
	for (int i = 0; i < kRows; i++) {
		if (i == this->entryIndex)
			names[i] = new NameEntryView(nameRect);
		else
			names[i] = new DigitalFont(nameRect, "", "", false);
		scores[i] = new DigitalFont(scoreRect, "", "", false);

		names[i]->SetCharColor(255, 0, 0);
		names[i]->SetBackgroundColor(0, 0, 0);
		scores[i]->SetCharColor(0, 255, 0);
		scores[i]->SetBackgroundColor(0, 0, 0);
		names[i]->SetViewColor(0, 0, 0, 255);
		scores[i]->SetViewColor(0, 0, 0, 255);

		background->AddChild(names[i]);
		background->AddChild(scores[i]);

		nameRect.OffsetBy(0, 32);
		scoreRect.OffsetBy(0, 32);
	}

	if (this->entryIndex >= 0) {
		names[this->entryIndex]->MakeFocus(true);
		names[this->entryIndex]->ShowCursor();
	}
	SetPulseRate(400000);
}


HighScoreWindow::~HighScoreWindow()
{
	if (BLooper::IsValid(owner)) {
		BMessage done(MSG_SCORES_DONE);
		done.AddBool("named", entryIndex >= 0);
		owner->PostMessage(&done);
	}
}


void
HighScoreWindow::FormatScore(int32 score, char* text, size_t size)
{
	snprintf(text, size, "%.6d", (int)score);
	size_t length = strlen(text);
	for (size_t i = 0; i + 1 < length && text[i] == '0'; i++)
		text[i] = ' ';
}


void
HighScoreWindow::SetScores(TPreferences* store)
{
	if (store == nullptr || !Lock())
		return;

	for (int i = 0; i < kRows; i++) {
		// A row shows 15 characters; the buffer holds any stored name without overrunning.
		char name[64];
		if (i == entryIndex)
			name[0] = '\0';
		else
			snprintf(name, sizeof(name), "%s", store->NameAt(i).c_str());
		names[i]->SetText(name);

		char score[32];
		FormatScore(store->ScoreAt(i), score, sizeof(score));
		scores[i]->SetText(score);
	}

	Unlock();
}


void
HighScoreWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Nothing has the focus while viewing: without these keys a keyboard player, or one with no
	// window manager, would have no way out. A repeat is the held key that chose the menu item.
	if (entryIndex < 0 && message->what == B_KEY_DOWN) {
		const char* bytes = nullptr;
		int32 value;
		bool closes = message->FindString("bytes", &bytes) == B_OK && bytes != nullptr
			&& (bytes[0] == B_ESCAPE || bytes[0] == B_ENTER) && bytes[1] == '\0'
			&& message->FindInt32("be:key_repeat", &value) != B_OK
			&& (message->FindInt32("modifiers", &value) != B_OK
				|| (value & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0);
		if (closes) {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
	}
	BWindow::DispatchMessage(message, handler);
}


bool
HighScoreWindow::QuitRequested()
{
	if (entryIndex >= 0 && entryIndex < kRows && prefs != nullptr) {
		if (entry != 0)
			prefs->SetEntryName(entry, names[entryIndex]->GetText());
		else
			prefs->SetNameAt(entryIndex, names[entryIndex]->GetText());
		// On the disk at once, whatever ends the run next.
		prefs->SaveSoon();
	}
	return true;
}


DigitalFont*
HighScoreWindow::NameView(int row) const
{
	return row >= 0 && row < kRows ? names[row] : nullptr;
}


DigitalFont*
HighScoreWindow::ScoreView(int row) const
{
	return row >= 0 && row < kRows ? scores[row] : nullptr;
}
