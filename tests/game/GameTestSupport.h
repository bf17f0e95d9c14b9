// The well view's tests: a headless application, a window laid out like the main window, a
// settings store in a fresh folder, and the virtual clock on so gravity moves only when told to.
#ifndef GAME_TEST_SUPPORT_H
#define GAME_TEST_SUPPORT_H

#include "GameMessages.h"
#include "GameView.h"
#include "NextView.h"
#include "PlayWindow.h"
#include "StatView.h"
#include "TPreferences.h"
#include "Vandrix.h"

#include "../views/PixelProbe.h"

#include <Autolock.h>
#include <Bitmap.h>
#include <HeadlessDisplay.h>
#include <Message.h>
#include <OS.h>
#include <TestApp.h>
#include <TestHelpers.h>
#include <VirtualClock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>



inline const rgb_color kDebris = {128, 128, 128, 255};

class GameFixture : public testing::Test {
protected:
	void SetUp() override
	{
		BPrivate::set_virtual_clock(true);
		fApp = std::make_unique<TestApp>();
		fPrefs = new TPreferences("Pelmora_data");
		fPrefs->ApplyDefaults();
		fWindow = new PlayWindow(fPrefs, LeaveOut());
		fWindow->Show();
		ASSERT_TRUE(fApp->WaitForIdle());
	}

	void TearDown() override
	{
		if (fWindow != nullptr && fWindow->Lock()) {
			if (Game()->GameInProgress())
				Game()->GameOver();
			fWindow->Quit();
		}
		fApp.reset();
		delete fPrefs;
		BPrivate::set_virtual_clock(false);
	}

	virtual uint32 LeaveOut() { return 0; }

	GameView* Game() const { return fWindow->Game(); }
	BPrivate::HeadlessDisplay* Display() const { return fApp->Display(); }
	bool Idle() { return fApp->WaitForIdle(); }

	template<typename F>
	auto Locked(F f)
	{
		BAutolock lock(fWindow);
		return f();
	}

	// A gravity tick as the gravity thread posts it, handled before this returns.
	void Tick()
	{
		BMessage tick(MSG_TICK);
		fWindow->PostMessage(&tick, Game());
		ASSERT_TRUE(Idle());
	}

	// A key press as the display delivers it to the focus view (the well).
	void Press(const char* bytes)
	{
		Display()->TypeKey(fWindow, bytes);
		ASSERT_TRUE(Idle());
	}

	void SetStart(int32 level, int32 debris = 0, bool sounds = false)
	{
		fPrefs->SetInt32(kPrefStartLevel, level);
		fPrefs->SetInt32(kPrefRowsOfDebris, debris);
		fPrefs->SetBool(kPrefSoundsOn, sounds);
	}

	// Starts a game and makes its first two pieces.
	void StartGame()
	{
		Locked([&] { Game()->NewGame(); });
		Tick();
		ASSERT_NE(Locked([&] { return Game()->CurrentPiece(); }), nullptr);
	}

	// Replaces the falling piece by one of the given id, brought into row 0.
	void FallingPiece(int32 id)
	{
		Locked([&] {
			Vandrix* piece = new Vandrix(Game(), id);
			Game()->SetCurrentPiece(piece);
			piece->ShiftDown();
		});
	}

	// The vertical bar in column 0 above a stack whose lowest `rows` rows it will complete.
	// Returns the points that landing scores.
	int32 ClearRowsWithBar(int32 rows)
	{
		return Locked([&] {
			int32 floor = 19;
			while (floor >= 0 && Game()->CellAt(0, floor) != Game()->EmptyColor())
				floor--;
			for (int32 y = floor; y > floor - rows; y--) {
				for (int32 x = 1; x < 10; x++)
					Game()->SetCell(x, y, kDebris);
			}
			Vandrix* bar = new Vandrix(Game(), 1);
			Game()->SetCurrentPiece(bar);
			bar->ShiftDown();	// into row 0
			bar->Rotate(0);		// upright: rows -1 to 2
			for (int i = 0; i < 5; i++)
				bar->Shift(2);
			const int32 before = Game()->Score();
			Game()->KeyDown(" ", 1);
			return Game()->Score() - before;
		});
	}

	// The pixels of the well's off-screen image.
	std::vector<uint32> WellPixels()
	{
		return Locked([&] {
			BBitmap* bitmap = Game()->OffscreenBitmap();
			const uint32* bits = static_cast<const uint32*>(bitmap->Bits());
			return std::vector<uint32>(bits, bits + bitmap->BitsLength() / 4);
		});
	}

	rgb_color WellPixel(int32 x, int32 y)
	{
		return Locked([&] { return BitmapPixel(Game()->OffscreenBitmap(), x, y); });
	}

	ScratchSettings fSettings;
	std::unique_ptr<TestApp> fApp;
	TPreferences* fPrefs = nullptr;
	PlayWindow* fWindow = nullptr;
};

#endif
