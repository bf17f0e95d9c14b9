// The controls' tests share this fixture: a window on the headless display, a grey panel view
// covering it for the controls under test, and ways to change them and read what they show.
#ifndef PANEL_TEST_H
#define PANEL_TEST_H

#include <HeadlessDisplay.h>
#include <View.h>
#include <Window.h>

#include <TestApp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

// The bounding box of the pixels taken for ink; empty (Found() false) when there are none.
struct Ink {
	int32 left = INT32_MAX;
	int32 right = -1;
	int32 top = INT32_MAX;
	int32 bottom = -1;
	bool Found() const { return right >= 0; }
};

class PanelTest : public testing::Test {
protected:
	static constexpr rgb_color kPanel = {216, 216, 216, 255};

	// Puts the panel into `window`, which the application quits at the end of the test.
	void MakePanel(BWindow* window)
	{
		fWindow = window;
		fBackground = new BView(fWindow->Bounds(), "bg", B_FOLLOW_ALL, B_WILL_DRAW);
		fBackground->SetViewColor(kPanel);
		fWindow->AddChild(fBackground);
	}

	void Show()
	{
		fWindow->Show();
		ASSERT_TRUE(fApp.WaitForIdle());
	}

	// Runs `work` with the window locked, then waits until the window has drawn and published.
	void Locked(const std::function<void()>& work)
	{
		ASSERT_TRUE(fWindow->Lock());
		work();
		fWindow->Unlock();
		ASSERT_TRUE(fApp.WaitForIdle());
	}

	rgb_color Pixel(int32 x, int32 y) { return fApp.Display()->PixelAt(fWindow, x, y); }

	// The ink inside `rect` (window coordinates, edges included) by the rule `isInk`.
	Ink InkIn(BRect rect, const std::function<bool(rgb_color)>& isInk)
	{
		Ink ink;
		for (int32 y = (int32)rect.top; y <= (int32)rect.bottom; y++) {
			for (int32 x = (int32)rect.left; x <= (int32)rect.right; x++) {
				if (!isInk(Pixel(x, y)))
					continue;
				ink.left = std::min(ink.left, x);
				ink.right = std::max(ink.right, x);
				ink.top = std::min(ink.top, y);
				ink.bottom = std::max(ink.bottom, y);
			}
		}
		return ink;
	}

	TestApp fApp;
	BWindow* fWindow = nullptr;
	BView* fBackground = nullptr;
};

#endif
