// BTextView: focus by click with a visible mark, typing and backspace, alignment, font and colour.
#include "PanelTest.h"

#include <TextView.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compared exactly when counting, so a blend with another colour does not count.
const rgb_color kFocusBlue = {0, 0, 229, 255};

class TextViewTest : public PanelTest {
protected:
	void SetUp() override
	{
		MakePanel(new BWindow(BRect(100, 100, 299, 199), "Fields", B_TITLED_WINDOW, 0));
		// Edges are inclusive, so the field is 95 pixels wide (10 to 104) and 18 high (10 to 27).
		// A frame one pixel thick around it has 2 * (95 + 18) - 4 = 222 pixels, as the corners
		// would otherwise count twice.
		BRect frame(10, 10, 104, 27);
		// The text rectangle is in the view's own coordinates, so the frame is shifted to (0, 0)
		// for it.
		fFirst = new BTextView(frame, "first", frame.OffsetToCopy(0, 0), B_FOLLOW_NONE,
			B_WILL_DRAW);
		// The second field covers rows 50 to 67, which is why the tests click at y 18 for the
		// first and y 58 for the second.
		frame.OffsetBy(0, 40);
		fSecond = new BTextView(frame, "second", frame.OffsetToCopy(0, 0), B_FOLLOW_NONE,
			B_WILL_DRAW);
		fBackground->AddChild(fFirst);
		fBackground->AddChild(fSecond);
	}

	int BluePixels(BTextView* view)
	{
		// The frame is relative to the background view. That view starts at the window's origin,
		// so the same numbers serve as window coordinates for Pixel().
		BRect frame = view->Frame();
		int count = 0;
		for (int32 y = (int32)frame.top; y <= (int32)frame.bottom; y++) {
			for (int32 x = (int32)frame.left; x <= (int32)frame.right; x++)
				count += Pixel(x, y) == kFocusBlue ? 1 : 0;
		}
		return count;
	}

	// Pixels far from the field's white whose colour is `near` within a margin, as ink.
	Ink InkIn(BRect rect, rgb_color near)
	{
		// The class name is needed because this overload hides the fixture's InkIn. The
		// differences of the three channels are summed: for a `near` of (200, 0, 0), white is 55 +
		// 255 + 255 = 565 away and is not ink.
		return PanelTest::InkIn(rect, [near](rgb_color c) {
			return std::abs(c.red - near.red) + std::abs(c.green - near.green)
				+ std::abs(c.blue - near.blue) < 120;
		});
	}

	std::string Text(BTextView* view)
	{
		fWindow->Lock();
		// Copied while the window is locked, since the view's buffer may change as soon as the
		// window's thread handles the next key.
		std::string text = view->Text();
		fWindow->Unlock();
		return text;
	}

	BTextView* fFirst = nullptr;
	BTextView* fSecond = nullptr;
};

}	// namespace


TEST_F(TextViewTest, AClickTakesTheFocusAndMarksTheField)
{
	Show();
	EXPECT_EQ(BluePixels(fFirst), 0);
	fApp.Display()->Click(fWindow, BPoint(50, 18));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fWindow->CurrentFocus(), fFirst);
	// A frame all round the field.
	EXPECT_GE(BluePixels(fFirst), 2 * (95 + 18) - 4);
	EXPECT_EQ(BluePixels(fSecond), 0);

	fApp.Display()->Click(fWindow, BPoint(50, 58));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fWindow->CurrentFocus(), fSecond);
	EXPECT_EQ(BluePixels(fFirst), 0);
	EXPECT_GT(BluePixels(fSecond), 0);
}


TEST_F(TextViewTest, AFieldThatTakesNoInputIgnoresClicks)
{
	// Both are switched off: the field can then neither be typed into nor have its text selected,
	// and a click does not give it the focus.
	Locked([&] {
		fFirst->MakeEditable(false);
		fFirst->MakeSelectable(false);
	});
	Show();
	fApp.Display()->Click(fWindow, BPoint(50, 18));
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(fWindow->CurrentFocus(), nullptr);
	EXPECT_EQ(BluePixels(fFirst), 0);
}


TEST_F(TextViewTest, TypingInsertsAndBackspaceDeletesWholeCharacters)
{
	Show();
	// The click gives the field the focus; the keys that follow go to the focused view.
	fApp.Display()->Click(fWindow, BPoint(50, 18));
	// The first backspace removes both bytes of the two-byte UTF-8 character, the second removes
	// "1", and "z" then follows "aB-".
	for (const char* key : {"a", "B", "-", "1", "\xc3\xa9", "\b", "\b", "z"})
		fApp.Display()->TypeKey(fWindow, key);
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(Text(fFirst), "aB-z");

	// Keys that are no characters insert nothing.
	fApp.Display()->TypeKey(fWindow, "\x1c");
	fApp.Display()->TypeKey(fWindow, "\t");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(Text(fFirst), "aB-z");

	// The field keeps its text but now ignores both typing and backspace.
	Locked([&] { fFirst->MakeEditable(false); });
	fApp.Display()->TypeKey(fWindow, "q");
	fApp.Display()->TypeKey(fWindow, "\b");
	ASSERT_TRUE(fApp.WaitForIdle());
	EXPECT_EQ(Text(fFirst), "aB-z");
	EXPECT_EQ(fFirst->TextLength(), 4);
}


TEST_F(TextViewTest, ShowsTheTextAlignedAndCentredInItsRectangle)
{
	const rgb_color red = {200, 0, 0, 255};
	Locked([&] {
		BFont font(be_bold_font);
		font.SetSize(12);
		fFirst->SetFontAndColor(&font, B_FONT_ALL, &red);
		fFirst->SetText("<SPACE>");
	});
	Show();
	BRect frame = fFirst->Frame();
	// The font is read back from the view, so the widths below are measured with what it really
	// draws with.
	BFont font;
	rgb_color color;
	fFirst->GetFontAndColor(&font, &color);
	EXPECT_EQ(color, red);
	EXPECT_EQ(font.Face() & B_BOLD_FACE, B_BOLD_FACE);
	float width = font.StringWidth("<SPACE>");

	struct Case {
		alignment align;
		float left;
	};
	// Width() is right minus left, one less than the number of pixels, hence the + 1. Centring
	// splits the space left over: half of (95 - width) goes to each side.
	const Case cases[] = {
		{B_ALIGN_LEFT, frame.left},
		{B_ALIGN_CENTER, frame.left + (frame.Width() + 1 - width) / 2},
		{B_ALIGN_RIGHT, frame.right + 1 - width},
	};
	for (const Case& c : cases) {
		Locked([&] { fFirst->SetAlignment(c.align); });
		Ink ink = InkIn(frame, red);
		ASSERT_TRUE(ink.Found()) << c.align;
		EXPECT_NEAR(ink.left, c.left, 3) << c.align;
		EXPECT_NEAR(ink.right, c.left + width - 1, 3) << c.align;
		// One line, vertically centred.
		float above = ink.top - frame.top;
		float below = frame.bottom - ink.bottom;
		EXPECT_NEAR(above, below, 4) << c.align;
	}
}


TEST_F(TextViewTest, SetTextTakesAtMostTheLengthGiven)
{
	Locked([&] {
		// Three bytes are taken from the longer text. The 50 is only an upper limit, and "ab" ends
		// at its terminator.
		fFirst->SetText("<PAGEUP>", 3);
		fSecond->SetText("ab", 50);
	});
	EXPECT_EQ(Text(fFirst), "<PA");
	EXPECT_EQ(Text(fSecond), "ab");

	Locked([&] {
		// Ranges are cut to the text: 1 to 99 of "<PA" leaves "<", and -5 to 1 of "ab" counts as 0
		// to 1 and leaves "b".
		fFirst->Delete(1, 99);
		fSecond->Delete(-5, 1);
	});
	EXPECT_EQ(Text(fFirst), "<");
	EXPECT_EQ(Text(fSecond), "b");
}
