// Windows on the headless display at the game's sizes: publishing and presenting the main window,
// copying the well's picture into a view, and a key press travelling to a published frame.
#include <Bitmap.h>
#include <HeadlessDisplay.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// Fills itself on every key, so each key press ends in a published frame.
class KeyView : public BView {
public:
	explicit KeyView(BRect frame) : BView(frame, "keys", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		fOn = !fOn;
		SetHighColor(fOn ? make_color(200, 0, 0) : make_color(0, 0, 200));
		FillRect(BRect(0, 0, 18, 18));
	}

private:
	bool fOn = false;
};

struct MainWindow {
	MainWindow()
	{
		window = new BWindow(BRect(350, 173.5, 673, 593.5), "bench", B_TITLED_WINDOW, 0);
		view = new KeyView(window->Bounds());
		window->AddChild(view);
		view->MakeFocus();
		window->Show();
		app.WaitForIdle();
	}

	~MainWindow()
	{
		window->Lock();
		window->Quit();
	}

	TestApp app;
	BWindow* window;
	KeyView* view;
};

}	// namespace


// Publishing the 324 x 421 main window and the display presenting it.
void
BM_PublishAndPresentMainWindow(benchmark::State& state)
{
	MainWindow main;
	for (auto _ : state) {
		main.window->Lock();
		main.view->SetHighColor(0, 0, 0);
		main.view->FillRect(BRect(0, 0, 0, 0));
		main.view->Sync();
		main.window->Unlock();
		main.app.WaitForIdle();
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PublishAndPresentMainWindow)->Unit(benchmark::kMicrosecond);


// The well's 190 x 380 picture copied into a view of the window, which publishes it.
void
BM_DrawWellBitmapIntoWindow(benchmark::State& state)
{
	MainWindow main;
	BBitmap well(BRect(0, 0, 189, 379), B_CMAP8, true);
	for (auto _ : state) {
		main.window->Lock();
		main.view->DrawBitmap(&well, BPoint(13, 32));
		main.window->Unlock();
	}
	main.app.WaitForIdle();
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawWellBitmapIntoWindow)->Unit(benchmark::kMicrosecond);


// A key injected as the SDL backend would deliver it, until the frame it caused is published.
void
BM_KeyPressToPublishedFrame(benchmark::State& state)
{
	MainWindow main;
	BPrivate::HeadlessDisplay* display = main.app.Display();
	for (auto _ : state) {
		int32 before = display->PublishCount(main.window);
		display->KeyDown(main.window, "a");
		while (display->PublishCount(main.window) == before)
			display->WaitForIdle();
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyPressToPublishedFrame)->Unit(benchmark::kMicrosecond);
