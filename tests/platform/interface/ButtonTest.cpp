// BButton: clicks, Enter on the default button, space on the focused one, the disabled state, the
// preferred size and the looks.
#include "PanelTest.h"

#include <Button.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Drives a BButton with mouse and key events sent through the display, then checks two things: the
// messages that reached the window, and the pixels on screen. The button is given no target of its
// own, so its messages land in the window, which records their codes. Window and test run on
// different threads, so the records are locked and tests wait for idle between sending input and
// reading counts. Views are changed inside Locked. The preferred-size test stands apart: it
// measures unattached buttons and needs no panel.
const uint32 kPressed = 'prss';
const uint32 kOther = 'othr';

// A window that keeps the what-codes of the messages it gets.
class RecordingWindow : public BWindow {
public:
	RecordingWindow()
		:
		BWindow(BRect(100, 100, 299, 199), "Buttons", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		// Only the codes of the test buttons are kept and swallowed. Everything else must go on to
		// BWindow, or the window would lose its normal message handling.
		if (message->what == kPressed || message->what == kOther) {
			std::lock_guard<std::mutex> lock(fLock);
			fCodes.push_back(message->what);
			// Sticky: one recorded message with the field is enough, and later ones without it do
			// not clear it.
			fHadWhen = fHadWhen || message->HasInt64("when");
			return;
		}
		BWindow::MessageReceived(message);
	}

	// Returns a count, not a yes or no, so that a button firing twice for one click fails the
	// test.
	int32 Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		int32 count = 0;
		for (uint32 code : fCodes)
			count += code == what ? 1 : 0;
		return count;
	}

	bool HadWhen()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fHadWhen;
	}

private:
	// Guards fCodes and fHadWhen, which the window's thread writes while the test thread reads
	// them.
	std::mutex fLock;
	std::vector<uint32> fCodes;
	bool fHadWhen = false;
};

// A view that takes the focus and keeps the keys it is given.
class KeyView : public BView {
public:
	// The flags leave out B_NAVIGABLE, so Tab does not stop here; tests give it the focus with
	// MakeFocus.
	KeyView(BRect frame) : BView(frame, "keys", B_FOLLOW_NONE, B_WILL_DRAW) {}

	// Does not call BView::KeyDown, so a key that arrives here is recorded and goes no further.
	void KeyDown(const char* bytes, int32 numBytes) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fKeys.append(bytes, (size_t)numBytes);
	}

	std::string Keys()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fKeys;
	}

private:
	std::mutex fLock;
	std::string fKeys;
};

// Runs from 0 for black to 765 for white; the limits 100, 150, 300 and 600 in the tests are on
// this scale.
int
Brightness(rgb_color c)
{
	return c.red + c.green + c.blue;
}

class ButtonTest : public PanelTest {
protected:
	void SetUp() override
	{
		fRecorder = new RecordingWindow();
		MakePanel(fRecorder);
		fButton = new BButton(BRect(20, 20, 100, 44), "button", "Save", new BMessage(kPressed));
		fBackground->AddChild(fButton);
		fKeys = new KeyView(BRect(120, 20, 180, 44));
		fBackground->AddChild(fKeys);
	}

	// The middle of the button's frame: (20 + 100) / 2 = 60 and (20 + 44) / 2 = 32.
	BPoint Centre() const { return BPoint(60, 32); }

	// The darkest pixel of the button's face, where the label is.
	int DarkestInLabel()
	{
		// Starts at white, the highest possible brightness, so any darker pixel replaces it.
		int darkest = 255 * 3;
		// The scan stays 10 pixels inside the left and right edges and 6 inside the top and
		// bottom, so that a dark frame is not taken for label ink.
		for (int32 y = 26; y <= 38; y++) {
			for (int32 x = 30; x <= 90; x++)
				darkest = std::min(darkest, Brightness(Pixel(x, y)));
		}
		return darkest;
	}

	RecordingWindow* fRecorder = nullptr;	// the window, with the messages it was sent
	BButton* fButton = nullptr;
	KeyView* fKeys = nullptr;
};

}	// namespace


TEST_F(ButtonTest, AClickInvokesOnRelease)
{
	Show();
	fApp.Display()->MouseDown(fWindow, Centre());
	// Without this wait a count of 0 could merely mean that the press had not been handled yet.
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 0);

	fApp.Display()->MouseUp(fWindow, Centre());
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 1);
	EXPECT_TRUE(fRecorder->HadWhen());
}


TEST_F(ButtonTest, LookSinksWhilePressedInsideAndReleasingOutsideDoesNothing)
{
	Show();
	// Row 24 is on the face but above rows 26 to 38, where the label is looked for, so the colour
	// is not that of a letter.
	rgb_color up = Pixel(60, 24);
	fApp.Display()->MouseDown(fWindow, Centre());
	ASSERT_TRUE(fApp.WaitForIdle());
	rgb_color down = Pixel(60, 24);
	EXPECT_LT(Brightness(down), Brightness(up));

	// Outside the button and also below the key view, which ends at row 44.
	fApp.Display()->MouseMove(fWindow, BPoint(150, 90));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(Pixel(60, 24), up);

	fApp.Display()->MouseUp(fWindow, BPoint(150, 90));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 0);
	EXPECT_EQ(Pixel(60, 24), up);
}


TEST_F(ButtonTest, EnterGoesToTheDefaultButtonBeforeTheFocusView)
{
	Locked([&] {
		fButton->MakeDefault(true);
		fKeys->MakeFocus(true);
	});
	Show();
	EXPECT_EQ(fWindow->DefaultButton(), fButton);

	fApp.Display()->TypeKey(fWindow, "\n");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 1);
	EXPECT_EQ(fKeys->Keys(), "");

	// Other keys still reach the focus view.
	fApp.Display()->TypeKey(fWindow, "x");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fKeys->Keys(), "x");
	EXPECT_EQ(fRecorder->Count(kPressed), 1);
}


TEST_F(ButtonTest, ADisabledButtonDoesNothingAndLooksGrey)
{
	Show();
	// Taken before the button is disabled, as both states are read from the same pixels.
	int enabledInk = DarkestInLabel();
	Locked([&] {
		// Being the default as well as disabled, the button could be invoked by click or by Enter;
		// both ways are tried below.
		fButton->MakeDefault(true);
		fKeys->MakeFocus(true);
		fButton->SetEnabled(false);
	});
	int disabledInk = DarkestInLabel();
	EXPECT_LT(enabledInk, 100);
	EXPECT_GT(disabledInk, 300);

	fApp.Display()->Click(fWindow, Centre());
	ASSERT_TRUE(fApp.WaitForIdle());
	// Enter passes over a disabled default button to the focus view.
	fApp.Display()->TypeKey(fWindow, "\n");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 0);
	EXPECT_EQ(fKeys->Keys(), "\n");
}


TEST_F(ButtonTest, SpaceInvokesTheFocusedButtonAndShowsTheFocus)
{
	Show();
	// Counts pixels of exactly one blue over the whole frame, edges included. The count of 0
	// before focusing shows that the normal look has none, so what appears later is the focus
	// mark.
	auto countBlue = [&] {
		int count = 0;
		for (int32 y = 20; y <= 44; y++) {
			for (int32 x = 20; x <= 100; x++) {
				rgb_color c = Pixel(x, y);
				count += c.red == 0 && c.green == 0 && c.blue == 229 ? 1 : 0;
			}
		}
		return count;
	};
	EXPECT_EQ(countBlue(), 0);
	Locked([&] { fButton->MakeFocus(true); });
	EXPECT_GT(countBlue(), 10);

	fApp.Display()->TypeKey(fWindow, " ");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 1);

	// Moving the focus away takes the mark with it.
	Locked([&] { fKeys->MakeFocus(true); });
	EXPECT_EQ(countBlue(), 0);
}


TEST_F(ButtonTest, TheDefaultButtonHasAThickerDarkerFrame)
{
	Show();
	// Column 20 is the outermost line of the frame and column 21 the one inside it. The inner one
	// is light on a plain button (over 600) and dark on a default one (under 150), which is the
	// added thickness.
	rgb_color plainRing = Pixel(21, 32);
	rgb_color plainEdge = Pixel(20, 32);
	Locked([&] { fButton->MakeDefault(true); });
	EXPECT_TRUE(fButton->IsDefault());
	rgb_color defaultRing = Pixel(21, 32);
	rgb_color defaultEdge = Pixel(20, 32);
	EXPECT_LT(Brightness(defaultEdge), Brightness(plainEdge));
	EXPECT_LT(Brightness(defaultRing), 150);
	EXPECT_GT(Brightness(plainRing), 600);

	// Another default button takes the look away from this one.
	BButton* other = nullptr;
	Locked([&] {
		other = new BButton(BRect(20, 60, 100, 84), "other", "Cancel", new BMessage(kOther));
		fBackground->AddChild(other);
		other->MakeDefault(true);
	});
	EXPECT_FALSE(fButton->IsDefault());
	EXPECT_EQ(fWindow->DefaultButton(), other);
	EXPECT_EQ(Pixel(21, 32), plainRing);
}


TEST_F(ButtonTest, ARemovedDefaultButtonLeavesTheWindow)
{
	Locked([&] { fButton->MakeDefault(true); });
	Show();
	// Removal, check and deletion share one lock, so the window cannot handle an event halfway
	// through. A removed view belongs to the caller, hence the delete.
	Locked([&] {
		fBackground->RemoveChild(fButton);
		EXPECT_EQ(fWindow->DefaultButton(), nullptr);
		delete fButton;
		fButton = nullptr;
		// With the focus here, an Enter that arrives shows that the window no longer offers it to
		// the deleted button.
		fKeys->MakeFocus(true);
	});
	fApp.Display()->TypeKey(fWindow, "\n");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fKeys->Keys(), "\n");
}


TEST(ButtonPreferredSizeTest, FitsTheLabelInTheFont)
{
	struct Case {
		const char* label;
		float size;
	};
	const Case cases[] = {{"OK", 12}, {"Cancel", 12}, {"Save the key configuration", 12},
		{"Save the key configuration", 18}, {"", 12}};
	for (const Case& c : cases) {
		BButton button(BRect(0, 0, 0, 0), "b", c.label, nullptr);
		BFont font;
		button.GetFont(&font);
		font.SetSize(c.size);
		button.SetFont(&font);
		font_height fh;
		font.GetHeight(&fh);

		float width = 0;
		float height = 0;
		button.GetPreferredSize(&width, &height);
		float labelWidth = font.StringWidth(c.label);
		// Pixels, not ResizeTo units.
		EXPECT_GE(width + 1, labelWidth + 16) << c.label;
		EXPECT_GE(width + 1, 75) << c.label;
		// For a label 40 wide the limits meet: at least 75 and at most max(75, 64) = 75 pixels, so
		// GetPreferredSize must say 74. For one 150 wide, 166 to 174 pixels are allowed.
		EXPECT_LE(width + 1, std::max(75.0f, labelWidth + 24)) << c.label;
		EXPECT_GE(height + 1, fh.ascent + fh.descent + 6) << c.label;
		EXPECT_LE(height + 1, fh.ascent + fh.descent + 14) << c.label;

		button.ResizeToPreferred();
		EXPECT_EQ(button.Bounds().Width(), width) << c.label;
		EXPECT_EQ(button.Bounds().Height(), height) << c.label;
	}
}


TEST_F(ButtonTest, TabMovesTheFocusAcrossNavigableButtons)
{
	BButton* second = nullptr;
	BButton* third = nullptr;
	Locked([&] {
		second = new BButton(BRect(20, 50, 100, 74), "second", "Cancel", new BMessage(kOther));
		third = new BButton(BRect(110, 50, 190, 74), "third", "Off", new BMessage(kOther));
		fBackground->AddChild(second);
		fBackground->AddChild(third);
		third->SetEnabled(false);
		fButton->MakeFocus(true);
	});
	Show();

	struct Step {
		uint32 modifiers;
		BView* focus;
	};
	// The key view is not navigable and the disabled button is passed over.
	const Step steps[] = {{0, second}, {0, fButton}, {B_SHIFT_KEY, second}, {B_SHIFT_KEY, fButton}};
	// Each step starts from the focus the last one left. Two Tabs go to the second button and wrap
	// round to the first; two with Shift do the same backwards. The focus ends on fButton, so the
	// space below must send kPressed and not kOther.
	for (const Step& step : steps) {
		fApp.Display()->TypeKey(fWindow, "\t", step.modifiers);
		ASSERT_TRUE(fApp.WaitForIdle());
		EXPECT_EQ(fWindow->CurrentFocus(), step.focus);
	}
	fApp.Display()->TypeKey(fWindow, " ");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fRecorder->Count(kPressed), 1);
	EXPECT_EQ(fRecorder->Count(kOther), 0);
}
