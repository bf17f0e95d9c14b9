// BStringView: where the text lands for each alignment, and that an unchanged text is not redrawn.
#include "PanelTest.h"

#include <StringView.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace {

// Counts its Draw calls.
class CountingStringView : public BStringView {
public:
	CountingStringView(BRect frame, const char* text) : BStringView(frame, "text", text) {}

	void Draw(BRect updateRect) override
	{
		fDraws++;
		BStringView::Draw(updateRect);
	}

	int32 Draws() const { return fDraws; }

private:
	std::atomic<int32> fDraws{0};
};

class StringViewTest : public PanelTest {
protected:
	void SetUp() override
	{
		MakePanel(new BWindow(BRect(100, 100, 299, 159), "Text", B_TITLED_WINDOW, 0));
		fView = new CountingStringView(BRect(10, 10, 189, 31), "Rows:");
		fBackground->AddChild(fView);
	}

	// The columns and rows that hold text ink (dark pixels) inside a rectangle of the window.
	Ink InkIn(BRect rect)
	{
		return PanelTest::InkIn(rect,
			[](rgb_color c) { return c.red + c.green + c.blue < 300; });
	}

	CountingStringView* fView = nullptr;
};

}	// namespace


TEST_F(StringViewTest, AlignsTheTextInTheView)
{
	Show();
	BRect frame = fView->Frame();
	float textWidth = fView->StringWidth("Rows:");
	font_height fh;
	fView->GetFontHeight(&fh);

	struct Case {
		alignment align;
		float expectedLeft;
	};
	const Case cases[] = {
		{B_ALIGN_LEFT, frame.left},
		{B_ALIGN_CENTER, frame.left + (frame.Width() + 1 - textWidth) / 2},
		{B_ALIGN_RIGHT, frame.right + 1 - textWidth},
	};
	for (const Case& c : cases) {
		Locked([&] { fView->SetAlignment(c.align); });
		EXPECT_EQ(fView->Alignment(), c.align);
		Ink ink = InkIn(frame);
		ASSERT_TRUE(ink.Found()) << c.align;
		// Glyphs sit a pixel or two inside their advance.
		EXPECT_NEAR(ink.left, c.expectedLeft, 3) << c.align;
		EXPECT_NEAR(ink.right, c.expectedLeft + textWidth - 1, 3) << c.align;
		// The baseline lies the ascent below the top: capitals reach up to the top.
		EXPECT_NEAR(ink.top, frame.top + std::ceil(fh.ascent) - 9, 2) << c.align;
		EXPECT_LE(ink.bottom, frame.top + std::ceil(fh.ascent) + std::ceil(fh.descent)) << c.align;
	}
}


TEST_F(StringViewTest, SetTextWithTheSameTextDoesNotRedraw)
{
	Show();
	int32 before = fView->Draws();
	Locked([&] { fView->SetText("Rows:"); });
	EXPECT_EQ(fView->Draws(), before);

	Locked([&] { fView->SetText("Level:"); });
	EXPECT_EQ(fView->Draws(), before + 1);
	EXPECT_STREQ(fView->Text(), "Level:");
	Ink wider = InkIn(fView->Frame());
	EXPECT_NEAR(wider.right - wider.left + 1, fView->StringWidth("Level:"), 3);

	Locked([&] { fView->SetText("Level:"); });
	EXPECT_EQ(fView->Draws(), before + 1);
}


TEST_F(StringViewTest, EmptyTextDrawsNothingAndTakesItsParentsColour)
{
	Locked([&] { fView->SetText(nullptr); });
	Show();
	EXPECT_STREQ(fView->Text(), "");
	EXPECT_FALSE(InkIn(fView->Frame()).Found());
	rgb_color c = fApp.Display()->PixelAt(fWindow, 20, 20);
	EXPECT_EQ(c, make_color(216, 216, 216));
	EXPECT_EQ(fView->ViewColor(), make_color(216, 216, 216));
}


TEST(StringViewPreferredSizeTest, FitsTheText)
{
	BStringView view(BRect(0, 0, 10, 10), "v", "Key Configurations:");
	float width = 0;
	float height = 0;
	view.GetPreferredSize(&width, &height);
	font_height fh;
	view.GetFontHeight(&fh);
	EXPECT_NEAR(width + 1, view.StringWidth("Key Configurations:"), 1);
	EXPECT_GE(height + 1, fh.ascent + fh.descent);
}
