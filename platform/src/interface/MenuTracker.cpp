// Tracking open menus inside the window: the popups are top-level views added last, so they draw
// above the window's own views, and the bar grabs the window's events while one is open.
#include "MenuTracker.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Window.h>

#include "ControlColors.h"

#include <Catalog.h>

#include <cctype>
#include <cmath>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "MenuTracker"

namespace BPrivate {

namespace {

// Asks every view under `rect` (in the parent's coordinates of `view`) to draw again.
void
invalidate_under(BView* view, BRect rect)
{
	BRect frame = view->Frame();
	if (!frame.Intersects(rect))
		return;
	// `local` is in this view's own coordinates, which are the parent's coordinates for its
	// children, so the recursion can hand it on. A view with the frame (10, 20, 60, 70) asked
	// about (15, 25, 40, 40) redraws (5, 5, 30, 30).
	BRect local = rect & frame;
	local.OffsetBy(-frame.left, -frame.top);
	view->Invalidate(local);
	for (int32 i = 0; i < view->CountChildren(); i++)
		invalidate_under(view->ChildAt(i), local);
}


void
invalidate_window_rect(BWindow* window, BRect rect)
{
	for (int32 i = 0; i < window->CountChildren(); i++)
		invalidate_under(window->ChildAt(i), rect);
}


void
draw_check_mark(BView* view, float x, float middle, rgb_color color)
{
	view->SetHighColor(color);
	// The mark is drawn twice, the second time a pixel lower, which makes its strokes two pixels
	// thick.
	for (float dy = 0; dy < 2; dy++) {
		view->StrokeLine(BPoint(x, middle - 1 + dy), BPoint(x + 2, middle + 1 + dy));
		view->StrokeLine(BPoint(x + 3, middle + dy), BPoint(x + 7, middle - 4 + dy));
	}
}


void
draw_submenu_arrow(BView* view, float right, float middle, rgb_color color)
{
	view->SetHighColor(color);
	float left = right - 3;
	// Four columns, shorter by two pixels at each step: 7, 5, 3 and 1 high. With `right` at 100
	// they stand at x 97 to 100, so the tip is on `right`.
	for (float k = 0; k < 4; k++)
		view->StrokeLine(BPoint(left + k, middle - 3 + k), BPoint(left + k, middle + 3 - k));
}

}	// namespace


MenuMetrics::MenuMetrics(const BFont& font)
{
	font_height fh;
	font.GetHeight(&fh);
	// Rounded up to whole pixels before the sums, so the heights are whole too. An ascent of 11.2
	// and a descent of 2.6 become 12 and 3, which gives items 19 high and a bar 20 high.
	ascent = std::ceil(fh.ascent);
	descent = std::ceil(fh.descent);
	itemHeight = ascent + descent + 4;
	separatorHeight = 9;
	barHeight = ascent + descent + 5;
}


// An item without a shortcut gives an empty string, which draw_menu_column takes as nothing to
// draw. Of the modifiers just Shift is looked at, and "Ctrl+" is put in front whatever they hold:
// 'n' with B_SHIFT_KEY gives "Ctrl+Shift+N".
std::string
shortcut_label(char shortcut, uint32 modifiers)
{
	if (shortcut == 0)
		return std::string();
	// TRANSLATORS: the Control key, as the keyboard and the desktop's own menus name it: the
	// menus show "Ctrl+N". Translate it only where the desktops use another name (German: Strg).
	std::string text = std::string(B_TRANSLATE("Ctrl")) + "+";
	if ((modifiers & B_SHIFT_KEY) != 0)
		text += "Shift+";
	switch ((uint8)shortcut) {
		case B_SPACE:
			return text + "Space";
		case B_DELETE:
			return text + "Del";
		case B_BACKSPACE:
			return text + "Backspace";
		case B_TAB:
			return text + "Tab";
		case B_ENTER:
			return text + "Enter";
		case B_ESCAPE:
			return text + "Esc";
		case B_LEFT_ARROW:
			return text + "Left";
		case B_RIGHT_ARROW:
			return text + "Right";
		case B_UP_ARROW:
			return text + "Up";
		case B_DOWN_ARROW:
			return text + "Down";
	}
	// toupper is defined for unsigned char values and EOF; without the cast a byte above 127 could
	// arrive as a negative number.
	text += (char)toupper((uint8)shortcut);
	return text;
}


// Paints the frame first and then the items in order, reading the item frames as they stand.
// `selected` is an index into the menu; -1 highlights nothing.
void
draw_menu_column(BView* view, BMenu* menu, int32 selected)
{
	BRect bounds = view->Bounds();
	BFont font;
	menu->GetFont(&font);
	MenuMetrics metrics(font);

	// A dark frame, lit inside from the top left.
	view->BeginLineArray(6);
	view->AddLine(bounds.LeftTop(), bounds.RightTop(), kDarkShadow);
	view->AddLine(bounds.LeftTop(), bounds.LeftBottom(), kDarkShadow);
	view->AddLine(bounds.LeftBottom(), bounds.RightBottom(), kDarkShadow);
	view->AddLine(bounds.RightTop(), bounds.RightBottom(), kDarkShadow);
	// The light lines stop a pixel short of the right and bottom ends, so those corners belong to
	// the shadow lines stroked afterwards.
	BRect inner = bounds.InsetByCopy(1, 1);
	view->AddLine(inner.LeftTop(), BPoint(inner.right - 1, inner.top), kLightEdge);
	view->AddLine(inner.LeftTop(), BPoint(inner.left, inner.bottom - 1), kLightEdge);
	view->EndLineArray();
	view->SetHighColor(kShadowEdge);
	view->StrokeLine(inner.LeftBottom(), inner.RightBottom());
	view->StrokeLine(inner.RightTop(), inner.RightBottom());

	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		BRect frame = item->Frame();
		if (item->IsSeparator()) {
			// A dark line with a light one right below it looks like a groove. An item whose
			// Height() is 8 has them at top + 4 and top + 5.
			float y = frame.top + std::floor(frame.Height() / 2);
			view->SetHighColor(kShadowEdge);
			view->StrokeLine(BPoint(frame.left + 1, y), BPoint(frame.right - 1, y));
			view->SetHighColor(kLightEdge);
			view->StrokeLine(BPoint(frame.left + 1, y + 1), BPoint(frame.right - 1, y + 1));
			continue;
		}

		bool enabled = item->IsEnabled();
		rgb_color background = kMenuBackground;
		if (i == selected && enabled) {
			background = kMenuSelected;
			view->SetHighColor(background);
			view->FillRect(frame);
		}
		rgb_color text = enabled ? kTextColor : kDisabledText;
		// Height() is one less than the number of pixel rows, hence the + 1. For a top of 3, a
		// Height() of 17, an ascent of 11 and a descent of 3, the spare rows are 18 - 14 = 4, so
		// the baseline is 3 + 2 + 11 = 16.
		float baseline = frame.top + std::floor((frame.Height() + 1 - (metrics.ascent
			+ metrics.descent)) / 2) + metrics.ascent;
		float middle = frame.top + std::floor(frame.Height() / 2);

		if (item->IsMarked())
			draw_check_mark(view, frame.left + 6, middle, text);

		view->SetLowColor(background);
		view->SetHighColor(text);
		view->DrawString(item->Label(), BPoint(frame.left + kMenuLabelLeft, baseline));

		uint32 modifiers;
		char shortcut = item->Shortcut(&modifiers);
		std::string keys = shortcut_label(shortcut, modifiers);
		float right = frame.right - kMenuRightMargin + 1;
		if (!keys.empty()) {
			// The shortcut ends at the right margin, with its start rounded to the nearest pixel.
			// With frame.right at 150, `right` is 141, and keys 40.3 wide start at 101.
			float width = font.StringWidth(keys.c_str());
			view->SetHighColor(text);
			view->DrawString(keys.c_str(), BPoint(std::floor(right - width + 0.5f), baseline));
		}
		if (item->Submenu() != nullptr)
			draw_submenu_arrow(view, frame.right - 6, middle, text);
	}
	// A selected item leaves the low colour at kMenuSelected; this puts the menu's own back.
	view->SetLowColor(kMenuBackground);
}


// #pragma mark - MenuTracker


MenuTracker::MenuTracker(BMenuBar* bar)
	:
	fBar(bar),
	fTitle(-1),
	fPressOpened(false),
	fDragged(false),
	fButtonDown(false)
{
}


// Popups still in the window outlive the tracker. Cutting their pointer keeps their Draw and
// destructor from calling a deleted object; those already closed belong to the tracker and are
// deleted here.
MenuTracker::~MenuTracker()
{
	// The window owns the popups while they show; it deletes them if it goes first.
	for (Level& level : fLevels) {
		if (level.view != nullptr)
			level.view->ForgetTracker();
	}
	_Bury();
}


// Deletes the popups that _CloseFrom put aside. It runs when a title opens and when the tracker
// ends, not at the moment of closing, because a closing menu may still be in use further up the
// call stack.
void
MenuTracker::_Bury()
{
	std::vector<MenuPopupView*> closed;
	closed.swap(fClosed);
	for (MenuPopupView* view : closed)
		delete view;
}


// A level out of range gives -1, so the -1 that LevelOf returns for an unknown view can be passed
// straight in and means no selection.
int32
MenuTracker::SelectedItem(int32 level) const
{
	if (level < 0 || level >= (int32)fLevels.size())
		return -1;
	return fLevels[(size_t)level].selected;
}


int32
MenuTracker::LevelOf(const MenuPopupView* view) const
{
	for (size_t i = 0; i < fLevels.size(); i++) {
		if (fLevels[i].view == view)
			return (int32)i;
	}
	return -1;
}


BWindow*
MenuTracker::_Window() const
{
	return fBar->Window();
}


BPoint
MenuTracker::_BarOrigin() const
{
	return fBar->_WindowOffset();
}


// The title's hit area is stretched over the full height of the bar, so the pointer finds it at
// the bar's very edges. The result is moved to window coordinates to compare with mouse positions.
BRect
MenuTracker::_TitleFrame(int32 index) const
{
	BMenuItem* item = fBar->ItemAt(index);
	if (item == nullptr)
		return BRect();
	fBar->_LayoutItems(nullptr, nullptr);
	BRect frame = item->Frame();
	frame.top = 0;
	frame.bottom = fBar->Bounds().bottom;
	BPoint origin = _BarOrigin();
	frame.OffsetBy(origin.x, origin.y);
	return frame;
}


int32
MenuTracker::_TitleAt(BPoint where) const
{
	for (int32 i = 0; i < fBar->CountItems(); i++) {
		if (_TitleFrame(i).Contains(where))
			return i;
	}
	return -1;
}


// Searches from the deepest level up, because a submenu overlaps its parent and is drawn above it.
// On a popup's border the level is returned with `*item` at -1, so the pointer still counts as
// inside that menu.
int32
MenuTracker::_LevelAt(BPoint where, int32* item) const
{
	*item = -1;
	for (int32 level = (int32)fLevels.size() - 1; level >= 0; level--) {
		const Level& open = fLevels[(size_t)level];
		if (open.view == nullptr)
			continue;
		BRect frame = open.view->Frame();
		if (!frame.Contains(where))
			continue;
		BPoint local(where.x - frame.left, where.y - frame.top);
		open.menu->_LayoutItems(nullptr, nullptr);
		for (int32 i = 0; i < open.menu->CountItems(); i++) {
			if (open.menu->ItemAt(i)->Frame().Contains(local)) {
				*item = i;
				break;
			}
		}
		return level;
	}
	return -1;
}


// Null is accepted, so the result of a failed item lookup can be tested without a check of its
// own.
bool
MenuTracker::_IsSelectable(BMenuItem* item) const
{
	return item != nullptr && !item->IsSeparator() && item->IsEnabled();
}


bool
MenuTracker::_OpensSubmenu(BMenuItem* item) const
{
	return _IsSelectable(item) && item->Submenu() != nullptr;
}


// Finds the next selectable item in `direction`, wrapping at the ends, or -1 when there is none. A
// `from` outside the menu starts just beyond the end that the search moves away from, so -1 with
// direction 1 tries item 0 first.
int32
MenuTracker::_Step(BMenu* menu, int32 from, int32 direction) const
{
	int32 count = menu->CountItems();
	if (count == 0)
		return -1;
	if (from < 0 || from >= count)
		from = direction > 0 ? -1 : count;
	for (int32 k = 1; k <= count; k++) {
		// The second modulo keeps the index positive when moving up: from 0 in a menu of 4,
		// direction -1 gives -1, then 3. The last round comes back to `from` itself if that was a
		// valid index.
		int32 index = ((from + direction * k) % count + count) % count;
		if (_IsSelectable(menu->ItemAt(index)))
			return index;
	}
	return -1;
}


// Releasing checks that the bar still holds the grab, so a grab taken by another view in the
// meantime is left alone.
void
MenuTracker::_Grab(bool grab)
{
	BWindow* window = _Window();
	if (window == nullptr)
		return;
	if (grab)
		window->SetEventGrabber(fBar);
	else if (window->EventGrabber() == fBar)
		window->SetEventGrabber(nullptr);
}


void
MenuTracker::_OpenTitle(int32 index, bool selectFirst)
{
	BWindow* window = _Window();
	BMenuItem* title = fBar->ItemAt(index);
	if (window == nullptr || title == nullptr)
		return;
	_CloseFrom(0);
	_Bury();
	// _CloseFrom leaves fTitle as it was, so this still tells whether a title was open before.
	// When moving from title to title the grab is already held.
	bool wasOpen = IsOpen();
	fTitle = index;
	fBar->Invalidate();
	if (!wasOpen)
		_Grab(true);

	BMenu* menu = title->Submenu();
	// Such a title still counts as open, with the grab held but no levels. The mouse and key
	// handlers therefore have to cope with an empty fLevels.
	if (menu == nullptr || !title->IsEnabled())
		return;

	float width;
	float height;
	menu->_LayoutItems(&width, &height);
	BRect titleFrame = _TitleFrame(index);
	BRect bounds = window->Bounds();
	BRect frame(0, 0, width, height);
	float x = titleFrame.left;
	// In a window with bounds.right at 300, a menu 120 wide whose title starts at 250 moves left
	// to 180. One larger than the window starts at 0 and runs off the far side.
	float y = titleFrame.bottom + 1;
	// Kept inside the window, which is where the menu shows.
	if (x + width > bounds.right)
		x = std::max(0.0f, bounds.right - width);
	if (y + height > bounds.bottom)
		y = std::max(0.0f, bounds.bottom - height);
	frame.OffsetTo(x, y);

	// The level is recorded before the view joins the window, so LevelOf can find the popup from
	// its first moment there. From AddChild on the window owns the view, until _CloseFrom takes it
	// back.
	MenuPopupView* view = new MenuPopupView(this, menu, frame);
	fLevels.push_back(Level{menu, view, -1});
	window->AddChild(view);
	if (selectFirst)
		_Select(0, _Step(menu, -1, 1));
}


void
MenuTracker::_OpenSubmenu(int32 level, bool selectFirst)
{
	BWindow* window = _Window();
	if (window == nullptr || level < 0 || level >= (int32)fLevels.size())
		return;
	// A reference into fLevels. Closing deeper levels leaves it valid, but the push_back further
	// down may move the storage, so it must not be used after that.
	Level& parent = fLevels[(size_t)level];
	BMenuItem* item = parent.menu->ItemAt(parent.selected);
	if (!_OpensSubmenu(item) || parent.view == nullptr)
		return;
	_CloseFrom(level + 1);

	BMenu* menu = item->Submenu();
	float width;
	float height;
	menu->_LayoutItems(&width, &height);
	parent.menu->_LayoutItems(nullptr, nullptr);
	BRect parentFrame = parent.view->Frame();
	BRect itemFrame = item->Frame().OffsetByCopy(parentFrame.left, parentFrame.top);
	BRect bounds = window->Bounds();

	// Beside the item, its first item level with it; on the left when the right has no room.
	float x = parentFrame.right - 1;
	float y = itemFrame.top - kMenuBorder;
	// On both sides the submenu covers two pixel columns of its parent. A parent ending at 180
	// puts it at 179; if that has no room and the parent starts at 200, a submenu 80 wide goes to
	// 121.
	if (x + width > bounds.right)
		x = std::max(0.0f, parentFrame.left - width + 1);
	if (y + height > bounds.bottom)
		y = std::max(0.0f, bounds.bottom - height);
	BRect frame(x, y, x + width, y + height);

	MenuPopupView* view = new MenuPopupView(this, menu, frame);
	fLevels.push_back(Level{menu, view, -1});
	window->AddChild(view);
	if (selectFirst)
		_Select((int32)fLevels.size() - 1, _Step(menu, -1, 1));
}


// Closes from the deepest level back to `level`; a negative one closes them all. fTitle and the
// grab stay as they are, so callers can close a submenu or change titles while tracking goes on.
void
MenuTracker::_CloseFrom(int32 level)
{
	BWindow* window = _Window();
	while ((int32)fLevels.size() > std::max(level, (int32)0)) {
		Level open = fLevels.back();
		fLevels.pop_back();
		if (open.view == nullptr)
			continue;
		BRect covered = open.view->Frame();
		// The popup is deleted later, when its level is gone, so it must not report back to the
		// tracker then.
		open.view->ForgetTracker();
		if (window != nullptr)
			window->RemoveChild(open.view);
		fClosed.push_back(open.view);
		// What the menu covered shows again.
		if (window != nullptr)
			invalidate_window_rect(window, covered);
	}
}


// Just records and redraws the choice; opening or closing submenus to match is up to the caller.
// An unchanged index returns early, which spares a redraw on every mouse movement.
void
MenuTracker::_Select(int32 level, int32 index)
{
	if (level < 0 || level >= (int32)fLevels.size())
		return;
	Level& open = fLevels[(size_t)level];
	if (open.selected == index)
		return;
	open.selected = index;
	if (open.view != nullptr)
		open.view->Invalidate();
}


void
MenuTracker::_Choose(BMenuItem* item)
{
	if (!_IsSelectable(item) || item->Submenu() != nullptr)
		return;
	// Closing comes first, so whatever Invoke sets off finds the menus shut and the grab released.
	// The item belongs to its menu and not to the popup view, so it can still be used here.
	Close();
	if (item->Menu() != nullptr && item->Menu()->IsRadioMode())
		item->SetMarked(true);
	item->Invoke();
}


void
MenuTracker::_Hover(BPoint where)
{
	int32 index;
	int32 level = _LevelAt(where, &index);
	if (level < 0)
		return;
	BMenuItem* item = fLevels[(size_t)level].menu->ItemAt(index);
	// A separator, a disabled item or the menu's border clears the choice at this level and closes
	// what was open beyond it.
	if (!_IsSelectable(item)) {
		_CloseFrom(level + 1);
		_Select(level, -1);
		return;
	}
	if (fButtonDown)
		fDragged = true;
	if (fLevels[(size_t)level].selected != index) {
		_CloseFrom(level + 1);
		_Select(level, index);
	}
	// The size test opens the submenu when nothing deeper shows, so moving about inside the same
	// item does not open it again at each event.
	if (item->Submenu() == nullptr)
		_CloseFrom(level + 1);
	else if ((int32)fLevels.size() == level + 1)
		_OpenSubmenu(level, false);
}


void
MenuTracker::MouseDown(BPoint where)
{
	fButtonDown = true;
	if (!IsOpen()) {
		int32 title = _TitleAt(where);
		if (title < 0)
			return;
		_OpenTitle(title, false);
		// Set after _OpenTitle. Together the two flags let MouseUp tell a plain click, which
		// leaves the menu open, from a press dragged through the menu.
		fPressOpened = true;
		fDragged = false;
		return;
	}

	int32 item;
	if (_LevelAt(where, &item) >= 0) {
		_Hover(where);
		return;
	}
	int32 title = _TitleAt(where);
	if (title >= 0 && title != fTitle) {
		_OpenTitle(title, false);
		fPressOpened = true;
		fDragged = false;
		return;
	}
	// The open title again, or anywhere else: the menu closes and the click goes no further.
	Close();
}


void
MenuTracker::MouseUp(BPoint where)
{
	fButtonDown = false;
	if (!IsOpen())
		return;
	// Both flags describe the press that ends here, so they are copied and cleared before any of
	// the returns below.
	bool pressOpened = fPressOpened;
	bool dragged = fDragged;
	fPressOpened = false;
	fDragged = false;

	int32 index;
	int32 level = _LevelAt(where, &index);
	if (level >= 0) {
		BMenuItem* item = fLevels[(size_t)level].menu->ItemAt(index);
		if (_IsSelectable(item) && item->Submenu() == nullptr)
			_Choose(item);
		// Let go over a separator, a disabled item or one with a submenu, the menus stay open.
		return;
	}
	int32 title = _TitleAt(where);
	if (title >= 0 && title == fTitle) {
		// A title without a menu is a command of its own.
		BMenuItem* item = fBar->ItemAt(title);
		if (_IsSelectable(item) && item->Submenu() == nullptr)
			_Choose(item);
		return;
	}
	// Dragged from the title through the menu and let go outside: nothing chosen.
	if (pressOpened && dragged)
		Close();
}


void
MenuTracker::MouseMoved(BPoint where)
{
	if (!IsOpen())
		return;
	int32 index;
	if (_LevelAt(where, &index) >= 0) {
		_Hover(where);
		return;
	}
	// While a menu is open, merely passing over another title switches to it, with or without the
	// button held.
	int32 title = _TitleAt(where);
	if (title >= 0) {
		if (title != fTitle)
			_OpenTitle(title, false);
		return;
	}
	// Outside every menu: the innermost one shows no choice.
	if (!fLevels.empty())
		_Select((int32)fLevels.size() - 1, -1);
}


void
MenuTracker::KeyDown(const char* bytes, int32 numBytes, int32 key)
{
	if (!IsOpen() || bytes == nullptr || numBytes < 1)
		return;
	int32 count = fBar->CountItems();
	// This is -1 when the open title has no popup; `selected` is then null and the arrow keys move
	// between titles.
	int32 deepest = (int32)fLevels.size() - 1;
	BMenuItem* selected = deepest >= 0
		? fLevels[(size_t)deepest].menu->ItemAt(fLevels[(size_t)deepest].selected) : nullptr;

	switch ((uint8)bytes[0]) {
		case B_LEFT_ARROW:
			// In a submenu the left arrow goes back one level. In the first menu it opens the
			// title before, wrapping round; if no title can be selected, the current one opens
			// again.
			if (deepest > 0)
				_CloseFrom(deepest);
			else
				_OpenTitle(_Step(fBar, fTitle, -1) >= 0 ? _Step(fBar, fTitle, -1) : fTitle, true);
			break;
		case B_RIGHT_ARROW:
			if (_OpensSubmenu(selected))
				_OpenSubmenu(deepest, true);
			else if (count > 0)
				_OpenTitle(_Step(fBar, fTitle, 1) >= 0 ? _Step(fBar, fTitle, 1) : fTitle, true);
			break;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		{
			if (deepest < 0)
				break;
			int32 direction = (uint8)bytes[0] == B_DOWN_ARROW ? 1 : -1;
			Level& open = fLevels[(size_t)deepest];
			int32 next = _Step(open.menu, open.selected, direction);
			if (next >= 0)
				_Select(deepest, next);
			break;
		}
		case B_ENTER:
		case B_SPACE:
			if (deepest < 0) {
				BMenuItem* title = fBar->ItemAt(fTitle);
				if (_IsSelectable(title) && title->Submenu() == nullptr)
					_Choose(title);
			} else if (_OpensSubmenu(selected))
				_OpenSubmenu(deepest, true);
			else if (_IsSelectable(selected))
				_Choose(selected);
			break;
		case B_ESCAPE:
			Close();
			break;
		// Function keys share this one byte; `key` tells F10 from the others.
		case B_FUNCTION_KEY:
			if (key == B_F10_KEY)
				Close();
			break;
	}
}


// Opens the first selectable title with its first item chosen. The mouse flags are cleared because
// no press began this, and a later MouseUp must not take it for a drag.
void
MenuTracker::StartKeyboard()
{
	int32 first = _Step(fBar, -1, 1);
	if (first < 0)
		return;
	_OpenTitle(first, true);
	fPressOpened = false;
	fDragged = false;
}


// Can be called with nothing open. The popups leave the window here but stay in fClosed until
// _Bury runs.
void
MenuTracker::Close()
{
	_CloseFrom(0);
	if (fTitle >= 0) {
		fTitle = -1;
		if (fBar->Window() != nullptr)
			fBar->Invalidate();
	}
	_Grab(false);
	fPressOpened = false;
	fDragged = false;
	fButtonDown = false;
}


void
MenuTracker::MenuChanged(bool structure)
{
	if (!IsOpen())
		return;
	// Once items have come or gone, the stored `selected` indexes may point to other items, so
	// nothing is kept.
	if (structure) {
		Close();
		return;
	}
	BWindow* window = _Window();
	for (Level& open : fLevels) {
		if (open.view == nullptr)
			continue;
		// A new label or shortcut can change the menu's width.
		float width;
		float height;
		open.menu->_LayoutItems(&width, &height);
		BRect frame = open.view->Frame();
		if (frame.Width() != width || frame.Height() != height) {
			// The old frame is redrawn before resizing, since a shrinking popup uncovers what lay
			// beneath it.
			if (window != nullptr)
				invalidate_window_rect(window, frame);
			open.view->ResizeTo(width, height);
		}
		open.view->Invalidate();
	}
}


// The level stays with a null view, so the indexes of the others hold; code that uses a level's
// view checks for that.
void
MenuTracker::PopupGone(MenuPopupView* view)
{
	for (Level& open : fLevels) {
		if (open.view == view)
			open.view = nullptr;
	}
}


// #pragma mark - MenuPopupView


MenuPopupView::MenuPopupView(MenuTracker* tracker, BMenu* menu, BRect frame)
	:
	BView(frame, "_menu_", B_FOLLOW_NONE, B_WILL_DRAW),
	fTracker(tracker),
	fMenu(menu)
{
	SetViewColor(kMenuBackground);
	SetLowColor(kMenuBackground);
	BFont font;
	menu->GetFont(&font);
	SetFont(&font);
}


MenuPopupView::~MenuPopupView()
{
	if (fTracker != nullptr)
		fTracker->PopupGone(this);
}


void
MenuPopupView::Draw(BRect)
{
	// draw_menu_column reads the item frames, so they have to be laid out before it is called.
	fMenu->_LayoutItems(nullptr, nullptr);
	int32 selected = fTracker != nullptr ? fTracker->SelectedItem(fTracker->LevelOf(this)) : -1;
	draw_menu_column(this, fMenu, selected);
}

}	// namespace BPrivate
