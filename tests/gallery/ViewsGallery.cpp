// Renders each display view into a PNG under gallery/ in the working folder, to be looked at.
#include "DigitalFont.h"
#include "NextView.h"
#include "Pieces.h"
#include "StatView.h"
#include "TStringView.h"
#include "ViewWindow.h"

#include <Box.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each test gives Render a function that builds the views to be pictured, and Render does the
// rest: it starts an application, shows the window, waits for drawing to settle, saves the PNG and
// closes the window. A second, optional function changes views once they are on screen. Nothing is
// compared with a stored picture; a test fails if the application does not settle or the file
// cannot be saved.
std::string
GalleryPath(const char* name)
{
	std::filesystem::create_directories("gallery");
	return std::string("gallery/") + name;
}

// A window the size of `frame` with a grey background, holding the views `fill` adds.
template<typename F, typename A = void (*)()>
void
Render(const char* name, BRect frame, F fill, A afterShow = [] {})
{
	// A window needs an application, so this one is made first and outlives it.
	TestApp app;
	ViewWindow* window = new ViewWindow(frame);
	window->SetPulseRate(0);	// a blinking cursor holds still for the picture
	BView* background = new BView(window->Bounds(), "bg", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(BGCOLOR);
	window->AddChild(background);
	// The window's thread does not run until Show, so the views can be filled without taking the
	// lock.
	fill(window, background);
	window->Show();
	ASSERT_TRUE(app.WaitForIdle());
	if (window->Lock()) {
		// Now the window draws in its own thread, so changes need the lock; the wait that follows
		// lets their redraw finish before the picture.
		afterShow();
		window->Unlock();
	}
	ASSERT_TRUE(app.WaitForIdle());
	const std::string path = GalleryPath(name);
	EXPECT_TRUE(app.Display()->SavePNG(window, path.c_str()));
	window->refuse = false;
	// Quit needs the lock held and deletes the window, so no Unlock follows.
	if (window->Lock())
		window->Quit();
}

}	// namespace


TEST(ViewsGallery, Score)
{
	Render("score.png", BRect(100, 100, 215, 150), [](BWindow* window, BView* bg) {
		DigitalFont* score = new DigitalFont(BRect(10, 10, 105, 40), "score", "000000", true);
		score->SetBackgroundColor(BGCOLOR);
		bg->AddChild(score);
		score->SetText("000135");
	});
}


TEST(ViewsGallery, SegmentFontAlphabet)
{
	Render("alphabet.png", BRect(100, 100, 679, 219), [](BWindow* window, BView* bg) {
		const char* lines[] = {"0123456789-", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ"};
		for (int i = 0; i < 3; i++) {
			// Rows start 36 apart and are 30 high: the third runs from 82 to 112.
			DigitalFont* font = new DigitalFont(BRect(10, 10 + 36 * i, 569, 40 + 36 * i), "", "",
				true);
			font->SetBackgroundColor(0, 0, 0);
			// Digits are green, both rows of letters red.
			font->SetCharColor(i == 0 ? 0 : 255, i == 0 ? 255 : 0, 0);
			bg->AddChild(font);
			font->SetText(lines[i]);
		}
	});
}


TEST(ViewsGallery, NameEntryWithCursor)
{
	// Declared outside because the first function creates the view and the second changes it.
	DigitalFont* name = nullptr;
	Render("name-entry.png", BRect(100, 100, 279, 149), [&](BWindow* window, BView* bg) {
		name = new DigitalFont(BRect(10, 10, 169, 40), "", "", true);
		name->SetBackgroundColor(0, 0, 0);
		name->SetCharColor(255, 0, 0);
		name->ShowCursor();
		bg->AddChild(name);
	}, [&] {
		name->SetText("ANNA");
		if (name->BlinkCount() % 2 != 0)
			name->SetText("ANNA");	// the draw that shows the cursor lit
	});
}


TEST(ViewsGallery, Counters)
{
	Render("counters.png", BRect(100, 100, 215, 200), [](BWindow* window, BView* bg) {
		TStringView* lines = new TStringView(BRect(10, 10, 105, 50), "lines", "Rows:");
		TStringView* level = new TStringView(BRect(10, 50, 105, 90), "level", "Level:");
		bg->AddChild(lines);
		bg->AddChild(level);
		lines->SetValue(37);
		level->SetValue(4);
	});
}


TEST(ViewsGallery, PreviewOfEveryPiece)
{
	Render("preview.png", BRect(100, 100, 100 + 8 * 106 + 12, 225), [](BWindow* window,
			BView* bg) {
		for (int i = 0; i < 8; i++) {
			// Boxes are 95 wide with gaps of 11: the last runs from 754 to 849 in a window 860
			// wide.
			BBox* box = new BBox(BRect(12 + 106 * i, 12, 107 + 106 * i, 107), "");
			bg->AddChild(box);
			// One unit is left free on each side for the box's border.
			NextView* next = new NextView(BRect(1, 1, 94, 94));
			box->AddChild(next);
			// Boxes 0 to 6 show the seven pieces; the eighth shows the view with its preview
			// turned off.
			if (i < 7)
				next->SetNextPiece(i);
			else
				next->SetDrawNext(false);
		}
	});
}


TEST(ViewsGallery, StatisticsPanel)
{
	Render("stats.png", BRect(100, 100, 219, 245), [](BWindow* window, BView* bg) {
		StatView* stats = new StatView(BRect(12, 12, 107, 134), "stats", 7);
		bg->AddChild(stats);
		// Indexed by piece: piece 0 is counted three times, and piece 2 stays at zero to show an
		// empty entry.
		const int counts[7] = {3, 6, 0, 5, 2, 4, 1};
		for (int id = 0; id < 7; id++) {
			for (int n = 0; n < counts[id]; n++)
				stats->Increment(id);
		}
	});
}
