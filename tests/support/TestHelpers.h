// Small helpers shared by the windowed tests, soaks and benchmarks: a settings folder of their
// own, waiting for a condition without a fixed sleep, and finding a window by its title.
#ifndef TEST_HELPERS_H
#define TEST_HELPERS_H

#include <HeadlessDisplay.h>
#include <Looper.h>
#include <OS.h>
#include <Window.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// Points the settings folder at a new empty temporary folder for the life of the object. With a
// `leaf`, the settings folder is that folder inside it, not made yet: a test can watch it being
// made, or keep other files beside it.
class ScratchSettings {
public:
	explicit ScratchSettings(const char* leaf = nullptr)
	{
		char pattern[] = "/tmp/pelmora-test-XXXXXX";
		const char* dir = mkdtemp(pattern);
		fRoot = dir != nullptr ? dir : "";
		fPath = leaf != nullptr ? fRoot + "/" + leaf : fRoot;
		const char* old = getenv("XDG_CONFIG_HOME");
		fHadOld = old != nullptr;
		if (fHadOld)
			fOld = old;
		setenv("XDG_CONFIG_HOME", fPath.c_str(), 1);
	}

	~ScratchSettings()
	{
		if (fHadOld)
			setenv("XDG_CONFIG_HOME", fOld.c_str(), 1);
		else
			unsetenv("XDG_CONFIG_HOME");
		std::error_code error;
		if (!fRoot.empty())
			std::filesystem::remove_all(fRoot, error);
	}

	ScratchSettings(const ScratchSettings&) = delete;
	ScratchSettings& operator=(const ScratchSettings&) = delete;

	// The temporary folder, and the settings folder in it (the same without a leaf).
	const std::string& Root() const { return fRoot; }
	const std::string& Path() const { return fPath; }
	std::string File() const { return fPath + "/Pelmora_data"; }

private:
	std::string fRoot;
	std::string fPath;
	std::string fOld;
	bool fHadOld = false;
};

// Waits until `done` holds or about five seconds have passed. Each round waits for the windows to
// go idle first, so a check runs only once messages are handled.
inline bool
wait_until(BPrivate::HeadlessDisplay* display, const std::function<bool()>& done,
	bigtime_t timeout = 5000000)
{
	// Real time: tests may run the virtual clock, which stands still.
	auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
	while (true) {
		if (display != nullptr)
			display->WaitForIdle();
		if (done())
			return true;
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::yield();
	}
}

// The shown window with this title, front-most first; null when there is none.
inline BWindow*
find_shown_window(BPrivate::HeadlessDisplay* display, const char* title)
{
	for (BWindow* window : display->Windows()) {
		if (BLooper::IsValid(window) && strcmp(window->Title(), title) == 0)
			return window;
	}
	return nullptr;
}

#endif
