/*
 * Shows a modal window with a text and up to three buttons and hands back the index of the one
 * pressed. The constructor wraps the text, measures the buttons and sizes the window from both. A
 * press comes back as a kButtonChosen message, which MessageReceived passes to _Choose; that calls
 * the invoker if there is one, records the index in the shared Choice and quits the window. Go()
 * without an invoker blocks on that Choice, so the press has to be handled on another thread;
 * Go(invoker) returns at once.
 */
#include <Alert.h>

#include <Button.h>
#include <Font.h>
#include <Invoker.h>
#include <Message.h>
#include <Screen.h>
#include <View.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

const uint32 kButtonChosen = 'Achs';
// The width is fixed; the height alone follows from the text and the buttons.
const float kWidth = 340;
const float kMargin = 12;
const float kTextLeft = 58;	// the type's stripe and mark stand left of the text
const float kButtonGap = 8;

const rgb_color kPanel = {216, 216, 216, 255};
const rgb_color kStripe = {184, 184, 184, 255};
const rgb_color kTextColor = {0, 0, 0, 255};

// Breaks `text` into lines of at most `width` pixels in `font`: at its own line breaks, then
// between words, then inside a word wider than a line.
std::vector<std::string>
wrap_text(const std::string& text, const BFont& font, float width)
{
	std::vector<std::string> lines;
	size_t start = 0;
	// The test includes the end of the text, so an empty text gives one empty line and "a\n" gives
	// "a" and an empty line.
	while (start <= text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string paragraph = text.substr(start, end - start);
		std::string line;
		size_t at = 0;
		while (at < paragraph.size()) {
			size_t space = paragraph.find(' ', at);
			if (space == std::string::npos)
				space = paragraph.size();
			std::string word = paragraph.substr(at, space - at);
			std::string longer = line.empty() ? word : line + " " + word;
			if (!line.empty() && font.StringWidth(longer.c_str()) > width) {
				lines.push_back(line);
				line = word;
			} else {
				line = longer;
			}
			// A word wider than a line (a path) is broken, after a slash where one fits.
			while (font.StringWidth(line.c_str()) > width && line.size() > 1) {
				// Starts at 1 so that each pass takes something off the line, however narrow the
				// width. Where ten characters fit, "/usr/share/games" gives "/usr/", "share/" and
				// "games"; a slash at the very start is no place to break.
				size_t fits = 1;
				while (fits < line.size()
					&& font.StringWidth(line.substr(0, fits + 1).c_str()) <= width)
					fits++;
				size_t slash = line.rfind('/', fits - 1);
				if (slash != std::string::npos && slash > 0)
					fits = slash + 1;
				lines.push_back(line.substr(0, fits));
				line = line.substr(fits);
			}
			at = space + 1;
		}
		lines.push_back(line);
		start = end + 1;
	}
	return lines;
}


// The panel behind everything: the stripe on the left with the type's mark, and the text.
class AlertView : public BView {
public:
	AlertView(BRect frame, std::vector<std::string> lines, alert_type type)
		:
		BView(frame, "", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		fLines(std::move(lines)),
		fType(type)
	{
		SetViewColor(kPanel);
	}

	virtual void Draw(BRect)
	{
		SetHighColor(kStripe);
		FillRect(BRect(0, 0, 29, Bounds().bottom));
		if (fType != B_EMPTY_ALERT) {
			// A plain mark in place of the type's picture, coloured by how grave it is.
			BRect mark(14, kMargin, 45, kMargin + 31);
			rgb_color colour = fType == B_STOP_ALERT ? rgb_color{200, 40, 30, 255}
				: fType == B_WARNING_ALERT ? rgb_color{220, 160, 0, 255}
				: rgb_color{60, 110, 200, 255};
			SetHighColor(colour);
			FillRect(mark);
			SetHighColor(255, 255, 255);
			SetLowColor(HighColor());
			DrawString(fType == B_INFO_ALERT || fType == B_IDEA_ALERT ? "i" : "!",
				BPoint(mark.left + 13, mark.bottom - 9));
		}
		SetHighColor(kTextColor);
		SetLowColor(kPanel);
		font_height height;
		GetFontHeight(&height);
		float lineHeight = height.ascent + height.descent + height.leading;
		// DrawString takes the baseline, so the first line sits one ascent below the margin.
		float y = kMargin + height.ascent;
		for (const std::string& line : fLines) {
			DrawString(line.c_str(), BPoint(kTextLeft, y));
			y += lineHeight;
		}
	}

private:
	std::vector<std::string> fLines;
	alert_type fType;
};

}	// namespace


// Held by shared_ptr from both the window and a waiting Go(), since the window may be gone before
// Go() reads the answer. `which` and `done` are touched only under `lock`; `which` stays -1 until
// a button is chosen.
struct BAlert::Choice {
	std::mutex lock;
	std::condition_variable chosen;
	int32 which = -1;
	bool done = false;
};


BAlert::BAlert(const char* title, const char* text, const char* button0Label,
	const char* button1Label, const char* button2Label, button_width widthStyle, alert_type type)
	:
	BWindow(BRect(0, 0, kWidth, 100), title != nullptr ? title : "", B_MODAL_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE, B_CURRENT_WORKSPACE),
	fText(text != nullptr ? text : ""),
	fType(type),
	fInvoker(nullptr),
	fChoice(std::make_shared<Choice>()),
	fChosen(false)
{
	BFont font(be_plain_font);
	font_height height;
	font.GetHeight(&height);
	float lineHeight = height.ascent + height.descent + height.leading;
	// The text column is 340 - 58 - 12 = 270 wide.
	std::vector<std::string> lines = wrap_text(fText, font, kWidth - kTextLeft - kMargin);

	const char* labels[3] = {button0Label, button1Label, button2Label};
	// Stops at the first null label, so a third label after a null second one is ignored. The
	// index sent as "which" is thus also the button's place in fButtons.
	for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
		BMessage* message = new BMessage(kButtonChosen);
		message->AddInt32("which", i);
		BButton* button = new BButton(BRect(0, 0, 0, 0), "", labels[i], message);
		button->ResizeToPreferred();
		fButtons.push_back(button);
	}
	float buttonWidth = 0;
	float buttonHeight = 0;
	for (BButton* button : fButtons) {
		buttonWidth = std::max(buttonWidth, button->Bounds().Width());
		buttonHeight = std::max(buttonHeight, button->Bounds().Height());
	}

	float textBottom = kMargin + lineHeight * (float)lines.size();
	float markBottom = type != B_EMPTY_ALERT ? kMargin + 31 : 0;
	float buttonTop = std::max(textBottom, markBottom) + kMargin;
	float windowHeight = buttonTop + buttonHeight + kMargin;
	ResizeTo(kWidth, windowHeight);
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	MoveTo((screen.Width() - kWidth) * 0.5f, (screen.Height() - windowHeight) * 0.5f);

	// Comes after ResizeTo, so that Bounds() is the final size, and after the line count was read,
	// since the lines are moved away here.
	AlertView* view = new AlertView(Bounds(), std::move(lines), type);
	AddChild(view);
	// Right to left from the last button, the default one.
	float right = kWidth - kMargin;
	// With two buttons 80 wide, the last starts at 328 - 80 = 248 and the one before it at 240 -
	// 80 = 160.
	for (size_t i = fButtons.size(); i-- > 0;) {
		BButton* button = fButtons[i];
		if (widthStyle == B_WIDTH_FROM_WIDEST)
			button->ResizeTo(buttonWidth, button->Bounds().Height());
		float width = button->Bounds().Width();
		button->MoveTo(right - width, buttonTop);
		right -= width + kButtonGap;
		view->AddChild(button);
	}
	if (!fButtons.empty())
		fButtons.back()->MakeDefault(true);
}


BAlert::~BAlert()
{
	// The alert owns the invoker given to Go(invoker).
	delete fInvoker;
	// A Go() still waiting learns that nothing was chosen.
	std::lock_guard<std::mutex> lock(fChoice->lock);
	fChoice->done = true;
	fChoice->chosen.notify_all();
}


int32
BAlert::Go()
{
	// Copied before Show(): once the window is up, a press may delete it and fChoice with it.
	std::shared_ptr<Choice> choice = fChoice;
	Show();
	std::unique_lock<std::mutex> lock(choice->lock);
	// The predicate covers a button pressed before the wait began as well as spurious wakeups.
	choice->chosen.wait(lock, [&] { return choice->done; });
	return choice->which;
}


status_t
BAlert::Go(BInvoker* invoker)
{
	// Set before Show(), so that even the quickest press finds it.
	fInvoker = invoker;
	Show();
	return B_OK;
}


void
BAlert::MessageReceived(BMessage* message)
{
	int32 which;
	if (message->what == kButtonChosen && message->FindInt32("which", &which) == B_OK) {
		_Choose(which);
		return;
	}
	BWindow::MessageReceived(message);
}


bool
BAlert::QuitRequested()
{
	// Without a close box only a button ends it; a quit of the application chooses nothing.
	return true;
}


void
BAlert::_Choose(int32 which)
{
	// Only the first press counts; another one already queued is dropped.
	if (fChosen)
		return;
	fChosen = true;
	if (fInvoker != nullptr) {
		// Works on a copy, so "which" is not added to the invoker's own message; an invoker
		// without a message sends an empty one. This has to precede Quit(), as the destructor
		// deletes the invoker.
		BMessage message(fInvoker->Message() != nullptr ? *fInvoker->Message() : BMessage());
		message.AddInt32("which", which);
		fInvoker->Invoke(&message);
	}
	{
		// The lock is let go at the end of this block, before Quit(): the destructor takes the
		// same mutex, which is not recursive.
		std::lock_guard<std::mutex> lock(fChoice->lock);
		fChoice->which = which;
		fChoice->done = true;
		fChoice->chosen.notify_all();
	}
	Quit();
}


BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < (int32)fButtons.size() ? fButtons[index] : nullptr;
}


int32
BAlert::CountButtons() const
{
	return (int32)fButtons.size();
}


const char*
BAlert::Text() const
{
	return fText.c_str();
}


alert_type
BAlert::Type() const
{
	return fType;
}
