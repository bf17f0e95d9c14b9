// Every translation fits the frames the layout gives: each window and menu is drawn in each
// language, and every text drawn must keep its ink inside its view and off the other texts, a
// button's label off the button's frame, and a key field's name a pixel off the field's frame and
// off the caret's place. The template tells the translators each of these frames' widths.
#include "AppTestSupport.h"
#include "TConfigureWindow.h"
#include "TLabelTextView.h"
#include "TTextView.h"

#include <Alert.h>
#include <Box.h>
#include <Button.h>
#include <Catalog.h>
#include <InterfaceDefs.h>
#include <ScopedLanguage.h>
#include <TextProbe.h>
#include <TextView.h>
#include <View.h>

#include <libintl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace {

std::mutex sDrawnLock;
std::vector<BPrivate::DrawnText> sDrawn;

void
NoteDrawn(const BPrivate::DrawnText& text)
{
	std::lock_guard<std::mutex> locker(sDrawnLock);
	sDrawn.push_back(text);
}


std::string
Describe(const BRect& r)
{
	std::ostringstream out;
	out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
	return out.str();
}


// Texts of views that share a parent, or of a view and its parent, lie side by side in one
// layout; anything else (a menu over the panel) may cover them by design.
bool
SameLayout(const BView* a, const BView* b)
{
	return a == b || a->Parent() == b || b->Parent() == a
		|| (a->Parent() != nullptr && a->Parent() == b->Parent());
}


// Where a text's ink may go in its view. A button's label stays off its frame (two rings, the
// default button's, and the bevel); pressed, it moves a pixel right and down, so translators are
// given a pixel less than that room. A field's text keeps a pixel off the field's frame (which
// turns blue with the focus), and off the caret's furthest place, a pixel inside the frame; the
// caret after a shorter text may stand right beside it, never on it.
// `anyText`: the width the frame gives any text, as the translators are told it (a box's label
// starting where the box puts it).
BRect
Room(const BPrivate::DrawnText& a, bool anyText = false)
{
	if (dynamic_cast<const BButton*>(a.view) != nullptr) {
		BRect room = a.bounds.InsetByCopy(3, 3);
		if (anyText)
			room.right -= 1;
		return room;
	}
	if (dynamic_cast<const BTextView*>(a.view) != nullptr) {
		BRect room = a.bounds.InsetByCopy(2, 2);
		float furthest = a.bounds.right - 2;
		room.right = furthest - 2;
		if (!anyText) {
			float caret = std::clamp(a.where.x + std::ceil(a.view->StringWidth(a.text.c_str())) + 1,
				a.bounds.left + 2, furthest);
			room.right = std::min(room.right, caret - 1);
		}
		return room;
	}
	// A box's label starts this far in.
	if (anyText && dynamic_cast<const BBox*>(a.view) != nullptr)
		return BRect(a.bounds.left + 10, a.bounds.top, a.bounds.right, a.bounds.bottom);
	return a.bounds;
}


// A frame that does not grow with its text: anything but an open menu (a column as wide as its
// widest item) and a button made to its label's size.
bool
FixedFrame(const BPrivate::DrawnText& a)
{
	if (std::strcmp(a.view->Name(), "_menu_") == 0)
		return false;
	if (const BButton* button = dynamic_cast<const BButton*>(a.view)) {
		BButton* view = const_cast<BButton*>(button);
		BAutolock lock(view->Window());
		float width = 0, height = 0;
		view->GetPreferredSize(&width, &height);
		return width != a.bounds.Width();
	}
	return true;
}


struct FitCase {
	std::string language;
	std::string locale;
};

void
PrintTo(const FitCase& c, std::ostream* out)
{
	*out << c.language;
}

std::vector<FitCase>
FitCases()
{
	std::vector<FitCase> cases = {{"en", "C"}};
	for (const CatalogueLanguage& language : catalogue_languages())
		cases.push_back({language.language, language.locale});
	return cases;
}


class TranslationFitTest : public AppFixture, public testing::WithParamInterface<FitCase> {
protected:
	void SetUp() override
	{
		fLanguage = std::make_unique<ScopedLanguage>(GetParam().language.c_str(),
			GetParam().locale.c_str());
		if (!fLanguage->LocaleAvailable())
			GTEST_SKIP() << GetParam().locale << " is not installed (localedef -i ... -f UTF-8)";
		BPrivate::set_text_probe(NoteDrawn);
		AppFixture::SetUp();
	}

	void TearDown() override
	{
		AppFixture::TearDown();
		BPrivate::set_text_probe(nullptr);
		std::lock_guard<std::mutex> locker(sDrawnLock);
		sDrawn.clear();
		fLanguage.reset();
	}

	void Forget()
	{
		ASSERT_TRUE(Idle());
		std::lock_guard<std::mutex> locker(sDrawnLock);
		sDrawn.clear();
	}

	// Checks what was drawn since the last Forget: `state` names the picture in the messages.
	// Returns how many texts were looked at.
	size_t Check(const char* state)
	{
		EXPECT_TRUE(Idle());
		std::vector<BPrivate::DrawnText> drawn;
		{
			std::lock_guard<std::mutex> locker(sDrawnLock);
			drawn.swap(sDrawn);
		}
		size_t texts = 0;
		for (size_t i = 0; i < drawn.size(); i++) {
			const BPrivate::DrawnText& a = drawn[i];
			if (!a.ink.IsValid())
				continue;
			texts++;
			BRect inSurface = a.ink.OffsetByCopy(a.origin.x, a.origin.y);
			BRect room = Room(a);
			if (FixedFrame(a))
				fFrames[a.text].insert((int)std::lround(Room(a, true).Width() + 1));
			EXPECT_TRUE(room.Contains(a.ink) && a.surfaceBounds.Contains(inSurface))
				<< state << ": \"" << a.text << "\" inks " << Describe(a.ink) << " in a view of "
				<< Describe(a.bounds) << " (room " << Describe(room) << ") at " << Describe(BRect(a.origin, a.origin))
				<< " of a surface of " << Describe(a.surfaceBounds);
			for (size_t j = i + 1; j < drawn.size(); j++) {
				const BPrivate::DrawnText& b = drawn[j];
				// A text drawn twice in one view is its own shadow.
				if (!b.ink.IsValid() || b.surface != a.surface || !SameLayout(a.view, b.view)
					|| (a.view == b.view && a.text == b.text))
					continue;
				BRect other = b.ink.OffsetByCopy(b.origin.x, b.origin.y);
				EXPECT_FALSE(inSurface.Intersects(other))
					<< state << ": \"" << a.text << "\" " << Describe(inSurface) << " overlaps \""
					<< b.text << "\" " << Describe(other);
			}
		}
		return texts;
	}

	// Draws every view of the window again.
	void Redraw(BWindow* window)
	{
		Forget();
		BAutolock lock(window);
		for (int32 i = 0; i < window->CountChildren(); i++)
			window->ChildAt(i)->Invalidate();
	}

	void OpenMenu(int32 index)
	{
		BPoint where = WithMain([&]() {
			BRect frame = Main()->MenuBar()->ItemAt(index)->Frame();
			return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		});
		Forget();
		Display()->Click(Main(), where);
	}

	void CloseMenu()
	{
		const char escape[] = {B_ESCAPE, 0};
		Display()->TypeKey(Main(), escape);
		ASSERT_TRUE(Idle());
	}

	void CheckMenus(const char* state)
	{
		for (int32 i = 0; i < 2; i++) {
			OpenMenu(i);
			std::string name = std::string(state) + ", menu " + std::to_string(i);
			EXPECT_LT(1u, Check(name.c_str())) << name;
			CloseMenu();
		}
	}

	std::unique_ptr<ScopedLanguage> fLanguage;
	std::map<std::string, std::set<int>> fFrames;	// the widths of the fixed frames each text had
};

}	// namespace


TEST_P(TranslationFitTest, MainWindowAndMenus)
{
	Redraw(Main());
	EXPECT_LT(3u, Check("idle"));
	CheckMenus("idle");

	Post(Main(), MSG_NEW_GAME);
	BMessage tick(MSG_TICK);
	Main()->PostMessage(&tick, Game());
	ASSERT_TRUE(Idle());
	CheckMenus("in a game");

	Forget();
	Post(Main(), MSG_PAUSE);
	EXPECT_LT(0u, Check("paused"));
	CheckMenus("paused");
	Post(Main(), MSG_PAUSE);

	Forget();
	Post(Main(), MSG_NEW_GAME);	// ends the game: the well says so
	EXPECT_LT(0u, Check("game over"));
	BWindow* names = find_shown_window(Display(),
		B_TRANSLATE_CONTEXT("High Scores...", "HighScoreWindow"));
	if (names != nullptr)
		Display()->TypeKey(names, "\n");
}

TEST_P(TranslationFitTest, KeyWindowWithEveryKeyName)
{
	TConfigureWindow* keys = Main()->ConfigureWindow();
	Post(Main(), MSG_CONFIGURE);
	ASSERT_TRUE(ShownSoon(keys));
	Redraw(keys);
	EXPECT_LT(6u, Check("key window"));

	// Every named key, six at a time: the rows' fields must hold the longest.
	const char named[] = {B_HOME, B_END, B_INSERT, B_BACKSPACE, B_TAB, B_PAGE_UP, B_PAGE_DOWN,
		B_FUNCTION_KEY, B_ESCAPE, B_LEFT_ARROW, B_RIGHT_ARROW, B_UP_ARROW, B_DOWN_ARROW, B_SPACE,
		B_DELETE, '<', 'W', 'M'};
	for (size_t first = 0; first < sizeof(named); first += 6) {
		{
			BAutolock lock(keys);
			for (int32 row = 0; row < 6; row++)
				keys->RowAt(row)->TextView()->SetText(named[(first + row) % sizeof(named)]);
		}
		Redraw(keys);
		EXPECT_LT(6u, Check("key window's named keys"));
	}
	Display()->CloseBox(keys);
	ASSERT_TRUE(HiddenSoon(keys));
}

TEST_P(TranslationFitTest, AboutBox)
{
	Post(Main(), MSG_ABOUT);
	BWindow* about = ShownWindow(B_TRANSLATE_CONTEXT("About Pelmora...", "AboutWindow"));
	ASSERT_NE(nullptr, about);
	Redraw(about);
	EXPECT_LT(0u, Check("about box"));
	Display()->TypeKey(about, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(about); }));
}

// The alert of a failed save: its text in the language, wrapped inside the window, path and all.
TEST_P(TranslationFitTest, SaveFailedAlert)
{
	testing::internal::CaptureStderr();
	BWindow* alert = FailASave();
	ASSERT_NE(nullptr, alert);
	{
		BAutolock lock(alert);
		std::string said = B_TRANSLATE_CONTEXT(
			"Your high scores and options could not be saved to %path%.", "TApplication");
		said.resize(said.find("%path%"));
		std::string text = static_cast<BAlert*>(alert)->Text();
		EXPECT_EQ(0u, text.find(said)) << text;
		EXPECT_NE(std::string::npos, text.find(fSettings.File())) << text;
		// The reason in the system's own words for the language, as libc's catalogue spells it
		// in UTF-8 (the C character set would have it in ASCII).
		bind_textdomain_codeset("libc", "UTF-8");
		std::string reason = strerror(ENOTDIR);
		EXPECT_NE(std::string::npos, text.find(reason)) << text << " lacks " << reason;
	}
	Redraw(alert);
	EXPECT_LT(1u, Check("save alert"));
	Display()->TypeKey(alert, "\n");
	ASSERT_TRUE(wait_until(Display(), [&]() { return !BLooper::IsValid(alert); }));
	testing::internal::GetCapturedStderr();
	std::filesystem::remove(fSettings.Path());
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFitTest, testing::ValuesIn(FitCases()),
	[](const testing::TestParamInfo<FitCase>& info) { return info.param.language; });


namespace {

struct TemplateEntry {
	std::string context;
	std::string text;
	std::string comments;	// the translators' notes (#. lines), joined by spaces
};

std::string
Unquote(const std::string& line)
{
	std::string text;
	size_t first = line.find('"'), last = line.rfind('"');
	for (size_t i = first + 1; i < last; i++) {
		if (line[i] == '\\' && i + 1 < last) {
			i++;
			text += line[i] == 'n' ? '\n' : line[i];
		} else
			text += line[i];
	}
	return text;
}

std::vector<TemplateEntry>
ReadTemplate(const std::string& path)
{
	std::vector<TemplateEntry> entries;
	std::ifstream in(path);
	TemplateEntry entry;
	std::string* reading = nullptr;
	std::string line;
	auto finish = [&]() {
		if (!entry.text.empty())
			entries.push_back(entry);
		entry = TemplateEntry();
		reading = nullptr;
	};
	while (std::getline(in, line)) {
		if (line.empty())
			finish();
		else if (line.rfind("#. ", 0) == 0)
			entry.comments += line.substr(3) + " ";
		else if (line.rfind("msgctxt ", 0) == 0)
			*(reading = &entry.context) = Unquote(line);
		else if (line.rfind("msgid ", 0) == 0)
			*(reading = &entry.text) = Unquote(line);
		else if (line.rfind("msgstr ", 0) == 0)
			reading = nullptr;
		else if (line[0] == '"' && reading != nullptr)
			*reading += Unquote(line);
	}
	finish();
	return entries;
}

// The template read by the translators, in English: every text of the template that is drawn in
// a frame which does not grow with it has that frame's width in its notes ("54 pixels"), in
// every context it is marked in.
class TemplateTest : public TranslationFitTest {};

}	// namespace


TEST_P(TemplateTest, NotesTheWidthOfEveryFixedFrame)
{
	Redraw(Main());
	Check("idle");
	CheckMenus("idle");
	Post(Main(), MSG_NEW_GAME);
	BMessage tick(MSG_TICK);
	Main()->PostMessage(&tick, Game());
	ASSERT_TRUE(Idle());
	Forget();
	Post(Main(), MSG_PAUSE);
	Check("paused");
	Post(Main(), MSG_PAUSE);
	Forget();
	Post(Main(), MSG_NEW_GAME);
	Check("game over");
	BWindow* names = find_shown_window(Display(),
		B_TRANSLATE_CONTEXT("High Scores...", "HighScoreWindow"));
	if (names != nullptr)
		Display()->TypeKey(names, "\n");

	TConfigureWindow* keys = Main()->ConfigureWindow();
	Post(Main(), MSG_CONFIGURE);
	ASSERT_TRUE(ShownSoon(keys));
	const char named[] = {B_HOME, B_END, B_INSERT, B_BACKSPACE, B_TAB, B_PAGE_UP, B_PAGE_DOWN,
		B_FUNCTION_KEY, B_ESCAPE, B_LEFT_ARROW, B_RIGHT_ARROW, B_UP_ARROW, B_DOWN_ARROW, B_SPACE,
		B_DELETE};
	for (size_t first = 0; first < sizeof(named); first += 6) {
		{
			BAutolock lock(keys);
			for (int32 row = 0; row < 6; row++)
				keys->RowAt(row)->TextView()->SetText(named[(first + row) % sizeof(named)]);
		}
		Redraw(keys);
		Check("key window");
	}
	Display()->CloseBox(keys);
	ASSERT_TRUE(HiddenSoon(keys));

	std::vector<TemplateEntry> entries = ReadTemplate(PELMORA_SOURCE_DIR "/po/pelmora.pot");
	ASSERT_LT(40u, entries.size());
	size_t framed = 0;
	for (const auto& [text, widths] : fFrames) {
		for (const TemplateEntry& entry : entries) {
			if (entry.text != text)
				continue;
			framed++;
			for (int width : widths) {
				std::string said = std::to_string(width) + " pixels";
				EXPECT_NE(std::string::npos, entry.comments.find(said))
					<< "\"" << text << "\" (" << entry.context << ") is drawn in a frame of " << said
					<< "; its notes for the translators say:\n" << entry.comments;
			}
		}
	}
	// The panel's two labels, the well's two words, the two buttons and the named keys.
	EXPECT_LE(20u, framed);
}

INSTANTIATE_TEST_SUITE_P(English, TemplateTest, testing::Values(FitCase{"en", "C"}),
	[](const testing::TestParamInfo<FitCase>& info) { return info.param.language; });
