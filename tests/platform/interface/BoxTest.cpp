// BBox: the etched border, the plain and the missing border, the label in the top edge, children.
#include "PanelTest.h"

#include <Box.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

int
Brightness(rgb_color c)
{
	return c.red + c.green + c.blue;
}

class BoxTest : public PanelTest {
protected:
	void SetUp() override
	{
		MakePanel(new BWindow(BRect(100, 100, 299, 199), "Box", B_TITLED_WINDOW, 0));
		// The box of a labelled value: (0, 22, 95, 40) inside a view at (10, 10).
		fBox = new BBox(BRect(10, 32, 105, 50), "box");
		fBackground->AddChild(fBox);
	}

	BBox* fBox = nullptr;
};

}	// namespace


TEST_F(BoxTest, FancyBorderIsAnEtchedGroove)
{
	Show();
	EXPECT_EQ(fBox->Border(), B_FANCY_BORDER);
	// Top and left: a shadow line outside a lit line; bottom and right the other way round.
	struct Probe {
		int32 x;
		int32 y;
		bool darker;
	};
	const Probe probes[] = {
		{50, 32, true}, {50, 33, false},	// top
		{10, 40, true}, {11, 40, false},	// left
		{50, 50, false}, {50, 49, true},	// bottom
		{105, 40, false}, {104, 40, true},	// right
	};
	for (const Probe& p : probes) {
		int b = Brightness(Pixel(p.x, p.y));
		if (p.darker)
			EXPECT_LT(b, Brightness(kPanel)) << p.x << "," << p.y;
		else
			EXPECT_GT(b, Brightness(kPanel)) << p.x << "," << p.y;
	}
	// Inside the groove the box shows its parent's colour.
	EXPECT_EQ(Pixel(50, 41), kPanel);
	EXPECT_EQ(fBox->ViewColor(), kPanel);
}


TEST_F(BoxTest, PlainAndNoBorder)
{
	Locked([&] { fBox->SetBorder(B_PLAIN_BORDER); });
	Show();
	EXPECT_LT(Brightness(Pixel(50, 32)), Brightness(kPanel));
	EXPECT_LT(Brightness(Pixel(105, 40)), Brightness(kPanel));
	EXPECT_EQ(Pixel(50, 33), kPanel);

	Locked([&] { fBox->SetBorder(B_NO_BORDER); });
	for (int32 x = 10; x <= 105; x++) {
		EXPECT_EQ(Pixel(x, 32), kPanel) << x;
		EXPECT_EQ(Pixel(x, 50), kPanel) << x;
	}
}


TEST_F(BoxTest, TheLabelSitsInAGapOfTheTopLine)
{
	BBox* labelled = nullptr;
	Locked([&] {
		labelled = new BBox(BRect(10, 60, 189, 95), "labelled");
		labelled->SetLabel("Keys:");
		fBackground->AddChild(labelled);
	});
	Show();
	EXPECT_STREQ(labelled->Label(), "Keys:");

	font_height fh;
	labelled->GetFontHeight(&fh);
	int32 line = 60 + (int32)std::floor((std::ceil(fh.ascent) + std::ceil(fh.descent)) / 2);
	int32 labelRight = 10 + 10 + (int32)std::ceil(labelled->StringWidth("Keys:"));

	// The line runs before the label and after it, but not through it.
	EXPECT_LT(Brightness(Pixel(15, line)), Brightness(kPanel));
	EXPECT_LT(Brightness(Pixel(labelRight + 10, line)), Brightness(kPanel));
	int inkPixels = 0;
	int lineLikePixels = 0;
	for (int32 x = 21; x < labelRight - 1; x++) {
		for (int32 y = 60; y <= 60 + (int32)std::ceil(fh.ascent + fh.descent); y++)
			inkPixels += Brightness(Pixel(x, y)) < 200 ? 1 : 0;
	}
	for (int32 x = 18; x < labelRight + 1; x++)
		lineLikePixels += Pixel(x, line + 1) == make_color(255, 255, 255) ? 1 : 0;
	EXPECT_GT(inkPixels, 20);
	EXPECT_EQ(lineLikePixels, 0);

	Locked([&] { labelled->SetLabel(nullptr); });
	EXPECT_EQ(labelled->Label(), nullptr);
	EXPECT_LT(Brightness(Pixel(30, 60)), Brightness(kPanel));
}


TEST_F(BoxTest, ChildrenDrawInsideTheBorder)
{
	BView* child = nullptr;
	Locked([&] {
		child = new BView(fBox->Bounds().InsetByCopy(1, 1), "value", B_FOLLOW_NONE, B_WILL_DRAW);
		child->SetViewColor(0, 200, 0);
		fBox->AddChild(child);
	});
	Show();
	EXPECT_EQ(Pixel(11, 33), make_color(0, 200, 0));
	EXPECT_EQ(Pixel(104, 49), make_color(0, 200, 0));
	// The outermost line of the groove still shows around the child.
	EXPECT_LT(Brightness(Pixel(50, 32)), Brightness(kPanel));
	EXPECT_GT(Brightness(Pixel(50, 50)), Brightness(kPanel));
}
