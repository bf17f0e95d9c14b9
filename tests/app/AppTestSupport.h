// Shared pieces of the application's tests: a fresh settings folder per test, and finding windows.
#ifndef APP_TEST_SUPPORT_H
#define APP_TEST_SUPPORT_H

#include "GameMessages.h"
#include "TApplication.h"
#include "TWindow.h"

#include <Application.h>
#include <Autolock.h>
#include <GameView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TPreferences.h>
#include <TestApp.h>
#include <TestHelpers.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <VirtualClock.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>



// A running TApplication on the headless display, with its settings in a fresh folder and the
// virtual clock on, so gravity only moves when a test says so.
class AppFixture : public testing::Test {
protected:
	void SetUp() override
	{
		BPrivate::set_virtual_clock(true);
		fApp = std::make_unique<TestApp>([this]() { return MakeApp(); });
		ASSERT_TRUE(wait_until(Display(), [this]() {
			return Main() != nullptr && Display()->IsShown(Main());
		}));
	}

	void TearDown() override
	{
		EndGame();
		fApp.reset();
		BPrivate::set_virtual_clock(false);
	}

	virtual BApplication* MakeApp() { return new TApplication(); }

	TApplication* App() const
	{
		return fApp != nullptr ? static_cast<TApplication*>(fApp->App()) : nullptr;
	}
	TWindow* Main() const { return App() != nullptr ? App()->MainWindow() : nullptr; }
	TPreferences* Prefs() const { return App()->GetPrefs(); }
	BPrivate::HeadlessDisplay* Display() const { return fApp->Display(); }
	GameView* Game() const { return Main()->Game(); }

	bool Idle() { return fApp->WaitForIdle(); }

	// Showing and hiding reach the display server a little after the window's message is handled.
	bool ShownSoon(BWindow* window)
	{
		return wait_until(Display(), [&]() { return Display()->IsShown(window); });
	}
	bool HiddenSoon(BWindow* window)
	{
		return wait_until(Display(), [&]() { return !Display()->IsShown(window); });
	}
	BWindow* ShownWindow(const char* title)
	{
		BWindow* window = nullptr;
		wait_until(Display(), [&]() {
			window = find_shown_window(Display(), title);
			return window != nullptr;
		});
		return window;
	}

	// Posts to a window (or the application) and waits until it has been handled.
	void Post(BLooper* looper, BMessage* message)
	{
		looper->PostMessage(message);
		delete message;
		ASSERT_TRUE(Idle());
	}
	void Post(BLooper* looper, uint32 what) { Post(looper, new BMessage(what)); }

	bool InGame()
	{
		if (!BLooper::IsValid(Main()))
			return false;
		BAutolock lock(Main());
		return Game()->GameInProgress();
	}

	void EndGame()
	{
		if (InGame())
			Post(Main(), MSG_NEW_GAME);
	}

	// Runs `f` with the main window locked.
	template<typename F>
	auto WithMain(F f)
	{
		BAutolock lock(Main());
		return f();
	}

	BMenuItem* Item(const char* label) const { return Main()->MenuBar()->FindItem(label); }
	BMenu* Submenu(const char* label) const
	{
		BMenuItem* item = Item(label);
		return item != nullptr ? item->Submenu() : nullptr;
	}

	// Makes the settings folder a plain file, where no save can make the settings file, and
	// changes an option so that a save runs: returns the alert the failure shows (or nullptr).
	// The caller captures stderr around it, and removes the blocker.
	BWindow* FailASave()
	{
		std::filesystem::remove_all(fSettings.Path());
		{
			std::ofstream blocker(fSettings.Path());
		}
		Post(Main(), MSG_SOUNDS);
		Prefs()->WaitForSaves();
		return ShownWindow("Pelmora");
	}

	ScratchSettings fSettings;
	std::unique_ptr<TestApp> fApp;
};

#endif
