/*
 * Checks a captioned number display: a label above a bordered box that holds the value. The tests
 * inspect the child views' frames, parents and properties rather than pixels, so no window is
 * needed.
 */
#include "TStringView.h"

#include "Pieces.h"
#include "PixelProbe.h"

#include <Box.h>
#include <StringView.h>

#include <gtest/gtest.h>

namespace {

void
ExpectRect(BRect actual, BRect expected)
{
	EXPECT_FLOAT_EQ(actual.left, expected.left);
	EXPECT_FLOAT_EQ(actual.top, expected.top);
	EXPECT_FLOAT_EQ(actual.right, expected.right);
	EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

}	// namespace


TEST(TStringViewTest, LaysOutCaptionBoxAndValue)
{
	struct {
		BRect frame;
		BRect label, box, value;
	} const cases[] = {
		{BRect(0, 0, 95, 40), BRect(0, 0, 95, 21), BRect(0, 22, 95, 40), BRect(1, 1, 94, 17)},
		{BRect(216, 183, 311, 223), BRect(0, 0, 95, 21), BRect(0, 22, 95, 40), BRect(1, 1, 94, 17)},
		{BRect(0, 0, 95, 41), BRect(0, 0, 95, 21.5), BRect(0, 22.5, 95, 41),
			BRect(1, 1, 94, 17.5)}
	};
	// The label's bottom is half the height plus 1, and the box starts one pixel lower: height 40
	// gives 21 and 22, height 41 gives 21.5 and 22.5. The value is inset by 1 in the box, so its
	// bottom is 40 - 22 - 1 = 17. Moving the frame changes nothing, as children use their parent's
	// coordinates.
	for (const auto& c : cases) {
		TStringView view(c.frame, "lines", "Rows:");
		SCOPED_TRACE(c.frame.bottom - c.frame.top);
		ExpectRect(view.LabelView()->Frame(), c.label);
		ExpectRect(view.Box()->Frame(), c.box);
		ExpectRect(view.ValueView()->Frame(), c.value);
		EXPECT_EQ(view.ValueView()->Parent(), view.Box());
		EXPECT_EQ(view.LabelView()->Parent(), &view);
		EXPECT_EQ(view.Box()->Parent(), &view);
	}
}


TEST(TStringViewTest, ChildrenAreSetUpAsCaptionAndNumber)
{
	TStringView view(BRect(0, 0, 95, 40), "level", "Level:");
	EXPECT_STREQ(view.Name(), "level");
	EXPECT_STREQ(view.LabelView()->Text(), "Level:");
	EXPECT_EQ(view.LabelView()->Alignment(), B_ALIGN_LEFT);
	EXPECT_EQ(view.ValueView()->Alignment(), B_ALIGN_RIGHT);
	EXPECT_STREQ(view.ValueView()->Text(), "");
	EXPECT_EQ(view.Box()->Border(), B_FANCY_BORDER);
	EXPECT_EQ(view.ViewColor(), BGCOLOR);
	EXPECT_EQ(view.LowColor(), BGCOLOR);

	BFont font;
	view.LabelView()->GetFont(&font);
	EXPECT_FLOAT_EQ(font.Size(), 12);
	view.ValueView()->GetFont(&font);
	EXPECT_FLOAT_EQ(font.Size(), 12);
}


TEST(TStringViewTest, SetValueFormatsTheNumber)
{
	TStringView view(BRect(0, 0, 95, 40), "lines", "Rows:");
	struct {
		int value;
		const char* text;
	} const cases[] = {{0, "0"}, {12, "12"}, {-7, "-7"}, {12, "12"}, {2147483647, "2147483647"},
		{-2147483647 - 1, "-2147483648"}};
	// One view takes all values in turn, so each must replace the previous text. The lowest int is
	// the longest, 11 characters.
	for (const auto& c : cases) {
		view.SetValue(c.value);
		EXPECT_STREQ(view.ValueView()->Text(), c.text);
	}
}
