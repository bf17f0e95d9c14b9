// BMenuBar: menu titles in a row at the top of a window; it opens and tracks their menus in the
// window itself and fires the items' shortcuts.
#include <MenuBar.h>

#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "ControlColors.h"
#include "MenuTracker.h"

#include <cctype>
#include <cmath>

using namespace BPrivate;

namespace {

bool
shortcut_matches(BMenuItem* item, uint32 character, uint32 modifiers)
{
	uint32 itemModifiers;
	char shortcut = item->Shortcut(&itemModifiers);
	if (shortcut == 0)
		return false;
	// Letters match in either case; Shift only counts when the item asks for it.
	if (tolower((uint8)shortcut) != tolower((int)(character & 0xff)))
		return false;
	// The command key is left out because HandleShortcut has already checked for it. Modifiers the
	// item did not ask for are ignored: an item with plain S also matches when Shift is held, so
	// item order decides between it and a Shift+S item.
	uint32 extra = itemModifiers & (B_SHIFT_KEY | B_CONTROL_KEY | B_MENU_KEY);
	return (modifiers & extra) == extra;
}


// The first enabled item with the shortcut, or failing that the first disabled one.
BMenuItem*
find_shortcut(BMenu* menu, uint32 character, uint32 modifiers, BMenuItem** disabled)
{
	// Depth first, testing an item before its submenu. The same disabled pointer goes through
	// every level and must start as null, so it keeps the first disabled match while the search
	// for an enabled one goes on.
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (item->IsSeparator())
			continue;
		if (shortcut_matches(item, character, modifiers)) {
			if (item->IsEnabled())
				return item;
			if (*disabled == nullptr)
				*disabled = item;
		}
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = find_shortcut(item->Submenu(), character, modifiers, disabled))
				return found;
		}
	}
	return nullptr;
}

}	// namespace


BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout),
	fResizeToFit(resizeToFit),
	fTracker(nullptr)
{
	SetViewColor(kPanelColor);
	SetLowColor(kPanelColor);
	fTracker = new MenuTracker(this);
}


BMenuBar::~BMenuBar()
{
	MenuTracker* tracker = fTracker;
	// Cleared before the delete, so that a call to _MenuChanged or StopTracking during the
	// teardown finds null and not a half-destroyed tracker.
	fTracker = nullptr;
	delete tracker;
}


void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	if (fResizeToFit) {
		BFont font;
		GetFont(&font);
		MenuMetrics metrics(font);
		// Only the height is fitted; the width stays as the frame or resizing mode set it.
		ResizeTo(Bounds().Width(), metrics.barHeight - 1);
	}
	// The first bar attached becomes the window's key menu bar, and later ones do not displace it.
	if (Window()->KeyMenuBar() == nullptr)
		Window()->SetKeyMenuBar(this);
}


void
BMenuBar::DetachedFromWindow()
{
	// Open menus are closed while the bar still has its window.
	StopTracking();
	if (Window() != nullptr && Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(nullptr);
	BMenu::DetachedFromWindow();
}


void
BMenuBar::Draw(BRect)
{
	BRect bounds = Bounds();
	BFont font;
	GetFont(&font);
	MenuMetrics metrics(font);
	// Must run before the loop below, which reads the frames it sets.
	_LayoutItems(nullptr, nullptr);

	BeginLineArray(4);
	AddLine(bounds.LeftTop(), bounds.RightTop(), kLightEdge);
	AddLine(bounds.LeftTop(), bounds.LeftBottom(), kLightEdge);
	AddLine(bounds.LeftBottom(), bounds.RightBottom(), kShadowEdge);
	// Starts one pixel down so the top right corner keeps the light edge.
	AddLine(BPoint(bounds.right, bounds.top + 1), bounds.RightBottom(), kShadowEdge);
	EndLineArray();

	// Centres the text: 20 pixels of height with ascent 11 and descent 3 leave 6, so the text
	// starts at 3 and the baseline is 14.
	float baseline = std::floor(bounds.top + (bounds.Height() + 1 - (metrics.ascent
		+ metrics.descent)) / 2) + metrics.ascent;
	// With no title open this is -1, which matches no index.
	int32 open = fTracker != nullptr ? fTracker->OpenTitle() : -1;
	for (int32 i = 0; i < CountItems(); i++) {
		BMenuItem* item = ItemAt(i);
		BRect frame = item->Frame();
		rgb_color background = kPanelColor;
		if (i == open) {
			background = kMenuSelected;
			SetHighColor(background);
			FillRect(frame);
		}
		SetLowColor(background);
		SetHighColor(item->IsEnabled() ? kTextColor : kDisabledText);
		DrawString(item->Label(), BPoint(frame.left + kBarTitlePadding, baseline));
	}
	SetLowColor(kPanelColor);
}


void
BMenuBar::MouseDown(BPoint where)
{
	// The tracker gets window coordinates, since the menus it opens lie in the window outside this
	// bar's bounds.
	fTracker->MouseDown(where + _WindowOffset());
}


void
BMenuBar::MouseUp(BPoint where)
{
	fTracker->MouseUp(where + _WindowOffset());
}


void
BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	fTracker->MouseMoved(where + _WindowOffset());
}


void
BMenuBar::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsTracking()) {
		BMenu::KeyDown(bytes, numBytes);
		return;
	}
	// Stays 0 when no message is being handled or it carries no key code.
	int32 key = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("key", &key);
	fTracker->KeyDown(bytes, numBytes, key);
}


void
BMenuBar::GetPreferredSize(float* width, float* height)
{
	_LayoutItems(width, height);
}


void
BMenuBar::WindowActivated(bool active)
{
	if (!active)
		StopTracking();
	BMenu::WindowActivated(active);
}


bool
BMenuBar::IsTracking() const
{
	return fTracker != nullptr && fTracker->IsOpen();
}


// Returns true when the key is used up, so the caller should not pass it on.
bool
BMenuBar::HandleShortcut(uint32 character, uint32 modifiers)
{
	// Shortcuts wait while a menu is open, and need the command key (Ctrl, or Alt).
	if (IsTracking() || (modifiers & (B_COMMAND_KEY | B_OPTION_KEY)) == 0 || character == 0)
		return false;
	BMenuItem* disabled = nullptr;
	BMenuItem* item = find_shortcut(this, character, modifiers, &disabled);
	if (item == nullptr)
		// A disabled item keeps its key: it does nothing, and nothing else gets it.
		return disabled != nullptr;
	// The mark moves before the message goes out, so a receiver that asks for the marked item sees
	// the new choice. Outside radio mode the mark is left alone.
	if (item->Menu() != nullptr && item->Menu()->IsRadioMode())
		item->SetMarked(true);
	item->Invoke();
	return true;
}


void
BMenuBar::StartKeyboardTracking()
{
	if (fTracker == nullptr || Window() == nullptr)
		return;
	// A toggle: asking again while a menu is open closes it.
	if (fTracker->IsOpen())
		fTracker->Close();
	else
		fTracker->StartKeyboard();
}


void
BMenuBar::StopTracking()
{
	if (fTracker != nullptr && fTracker->IsOpen())
		fTracker->Close();
}


void
BMenuBar::_MenuChanged(bool structure)
{
	if (fTracker != nullptr)
		fTracker->MenuChanged(structure);
	if (Window() != nullptr)
		Invalidate();
}


// Adds the frame origins from the bar up to its topmost view. A bar at (5, 0) in a view at (10,
// 20) gives (15, 20), so a click at (3, 4) becomes (18, 24).
BPoint
BMenuBar::_WindowOffset() const
{
	BPoint offset(0, 0);
	for (const BView* view = this; view != nullptr; view = view->Parent())
		offset += view->Frame().LeftTop();
	return offset;
}
