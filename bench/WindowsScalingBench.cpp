// Frames against the number of windows open: the real application on the headless display with a
// game running, then the key configuration window and a high-score window opened beside the main
// one. The argument is the number of windows shown (1 to 3). Each iteration is timed from the
// request to the moment the window's thread published the frame, seen through the display's
// publish hook, so the figure holds no waiting of the benchmark's own.
#include "GameMessages.h"
#include "GameView.h"
#include "TApplication.h"
#include "TWindow.h"

#include <AppDefs.h>
#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <OS.h>
#include <TPreferences.h>
#include <TestApp.h>
#include <TestHelpers.h>
#include <VirtualClock.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {


// When each window last published, as its own thread saw it.
class PublishClock {
public:
	explicit PublishClock(BPrivate::HeadlessDisplay* display) : fDisplay(display)
	{
		fDisplay->SetPublishHook([this](BWindow* window) {
			std::lock_guard<std::mutex> lock(fLock);
			fLast[window] = {std::chrono::steady_clock::now(), fLast[window].count + 1};
			fChanged.notify_all();
		});
	}

	~PublishClock() { fDisplay->SetPublishHook({}); }

	int64 Count(BWindow* window)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fLast[window].count;
	}

	// Waits until the window has published more than `count` frames; the time of the newest.
	bool WaitPast(BWindow* window, int64 count, std::chrono::steady_clock::time_point* when)
	{
		std::unique_lock<std::mutex> lock(fLock);
		const bool published = fChanged.wait_for(lock, std::chrono::seconds(10),
			[&]() { return fLast[window].count > count; });
		*when = fLast[window].when;
		return published;
	}

private:
	struct Entry {
		std::chrono::steady_clock::time_point when;
		int64 count = 0;
	};

	BPrivate::HeadlessDisplay* fDisplay;
	std::mutex fLock;
	std::condition_variable fChanged;
	std::map<BWindow*, Entry> fLast;
};

struct Scene {
	explicit Scene(int64 count)
	{
		char pattern[] = "/tmp/pelmora-bench-XXXXXX";
		const char* dir = mkdtemp(pattern);
		folder = dir != nullptr ? dir : "/tmp";
		setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
		// Gravity only moves when told, so every frame comes from the benchmark.
		BPrivate::set_virtual_clock(true);
		app = std::make_unique<TestApp>([]() { return new TApplication(); });
		TApplication* application = static_cast<TApplication*>(app->App());
		ok = wait_until(Display(), [&]() {
			main = application->MainWindow();
			return main != nullptr && Display()->IsShown(main);
		});
		if (!ok)
			return;
		windows.push_back(main);

		application->GetPrefs()->SetBool(kPrefSoundsOn, false);
		main->PostMessage(MSG_NEW_GAME);
		Display()->WaitForIdle();
		{
			BAutolock lock(main);
			// The first tick makes the pieces, the second brings the first one into the well.
			BMessage tick(MSG_TICK);
			main->Game()->MessageReceived(&tick);
			main->Game()->MessageReceived(&tick);
		}
		const struct {
			uint32 command;
			const char* title;
		} others[] = {{MSG_CONFIGURE, "Configure Keys..."}, {MSG_HIGH_SCORES, "High Scores..."}};
		for (int64 i = 0; i + 1 < count && i < 2; i++) {
			main->PostMessage(others[i].command);
			BWindow* window = nullptr;
			ok = ok && wait_until(Display(), [&]() {
				window = find_shown_window(Display(), others[i].title);
				return window != nullptr;
			});
			if (window != nullptr)
				windows.push_back(window);
		}
	}

	~Scene()
	{
		// The high-score window is modal and the main window refuses to close during a game.
		if (BWindow* scores = find_shown_window(Display(), "High Scores...")) {
			Display()->CloseBox(scores);
			wait_until(Display(), [&]() { return !BLooper::IsValid(scores); });
		}
		if (main != nullptr && BLooper::IsValid(main)) {
			bool running = false;
			{
				BAutolock lock(main);
				running = main->Game()->GameInProgress();
			}
			if (running)
				main->PostMessage(MSG_NEW_GAME);
			Display()->WaitForIdle();
		}
		app.reset();
		BPrivate::set_virtual_clock(false);
		std::error_code error;
		std::filesystem::remove_all(folder, error);
	}

	BPrivate::HeadlessDisplay* Display() const { return app->Display(); }

	std::string folder;
	std::unique_ptr<TestApp> app;
	TWindow* main = nullptr;
	std::vector<BWindow*> windows;
	bool ok = false;
};

}	// namespace


// A shift of the falling piece, posted to the main window as its key message, until its thread
// has published the frame. A high-score window is modal, so the key goes to the window itself
// rather than through the display's input routing, which would refuse it.
void
BM_ShiftFrameWithWindowsOpen(benchmark::State& state)
{
	Scene scene(state.range(0));
	if (!scene.ok) {
		state.SkipWithError("the windows did not open");
		return;
	}
	PublishClock clock(scene.Display());
	bool left = true;
	for (auto _ : state) {
		const int64 count = clock.Count(scene.main);
		BMessage key(B_KEY_DOWN);
		key.AddString("bytes", left ? "J" : "L");
		const auto start = std::chrono::steady_clock::now();
		scene.main->PostMessage(&key);
		std::chrono::steady_clock::time_point published;
		if (!clock.WaitPast(scene.main, count, &published)) {
			state.SkipWithError("no frame was published");
			break;
		}
		state.SetIterationTime(std::chrono::duration<double>(published - start).count());
		// Presented before the next one, so frames never queue up.
		scene.Display()->WaitForIdle();
		left = !left;
	}
	state.SetItemsProcessed(state.iterations());
	state.counters["windows"] = (double)scene.windows.size();
}
BENCHMARK(BM_ShiftFrameWithWindowsOpen)->DenseRange(1, 3)->UseManualTime()
	->Unit(benchmark::kMicrosecond);


// Every open window invalidated whole: each redraws all its views and publishes. Timed until the
// last of them has published.
void
BM_RepaintEveryWindow(benchmark::State& state)
{
	Scene scene(state.range(0));
	if (!scene.ok) {
		state.SkipWithError("the windows did not open");
		return;
	}
	PublishClock clock(scene.Display());
	std::vector<int64> counts(scene.windows.size());
	for (auto _ : state) {
		for (size_t i = 0; i < scene.windows.size(); i++)
			counts[i] = clock.Count(scene.windows[i]);
		const auto start = std::chrono::steady_clock::now();
		for (BWindow* window : scene.windows) {
			BAutolock lock(window);
			for (int32 child = 0; child < window->CountChildren(); child++)
				window->ChildAt(child)->Invalidate();
		}
		auto last = start;
		bool all = true;
		for (size_t i = 0; i < scene.windows.size() && all; i++) {
			std::chrono::steady_clock::time_point published;
			all = clock.WaitPast(scene.windows[i], counts[i], &published);
			last = std::max(last, published);
		}
		if (!all) {
			state.SkipWithError("a window did not publish");
			break;
		}
		state.SetIterationTime(std::chrono::duration<double>(last - start).count());
		scene.Display()->WaitForIdle();
	}
	state.SetItemsProcessed(state.iterations() * (int64)scene.windows.size());
	state.counters["windows"] = (double)scene.windows.size();
}
BENCHMARK(BM_RepaintEveryWindow)->DenseRange(1, 3)->UseManualTime()
	->Unit(benchmark::kMicrosecond);
