// BFont: the global fonts, the properties and their masks, measuring.
#include <Font.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Read while the test program is being initialised, before main.
const float sPlainSizeAtStart = be_plain_font->Size();
// Both constants dereference the global pointers during static initialisation, so the pointers
// must already be valid before any test body or application object exists.
const uint16 sBoldFaceAtStart = be_bold_font->Face();

// The return converts the local character array to a std::string, so the result outlives the
// buffer and compares by content.
std::string
family_of(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return family;
}

// GetFamilyAndStyle fills two buffers in one call; the family is fetched here only to be dropped.
std::string
style_of(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return style;
}

// Checks the values saved before main. Reading the fonts again here would hide a library that sets
// them up late.
TEST(FontTest, GlobalFontsExistFromTheStart)
{
	EXPECT_EQ(12, sPlainSizeAtStart);
	EXPECT_EQ(B_BOLD_FACE, sBoldFaceAtStart);
}

TEST(FontTest, GlobalFontsAreDejaVuAtTwelve)
{
	EXPECT_EQ("DejaVu Sans", family_of(*be_plain_font));
	EXPECT_EQ(B_REGULAR_FACE, be_plain_font->Face());
	EXPECT_EQ("DejaVu Sans", family_of(*be_bold_font));
	EXPECT_EQ("Bold", style_of(*be_bold_font));
	EXPECT_EQ("DejaVu Sans Mono", family_of(*be_fixed_font));
	for (const BFont* font : {be_plain_font, be_bold_font, be_fixed_font}) {
		EXPECT_EQ(12, font->Size());
		EXPECT_EQ(0u, font->Flags());
	}
	// The loop has shown equal sizes and flags, so these inequalities must come from the style in
	// one case and the family in the other.
	EXPECT_NE(*be_plain_font, *be_bold_font);
	EXPECT_NE(*be_plain_font, *be_fixed_font);
}

TEST(FontTest, NewFontIsThePlainFont)
{
	BFont font;
	EXPECT_EQ(*be_plain_font, font);
	// The cast gives the null pointer the font pointer type, and that constructor is expected to
	// fall back to the plain font.
	EXPECT_EQ(*be_plain_font, BFont(static_cast<const BFont*>(nullptr)));
	EXPECT_EQ(*be_bold_font, BFont(be_bold_font));
}

TEST(FontTest, CopiesAreIndependent)
{
	BFont font(*be_bold_font);
	font.SetSize(24);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	EXPECT_EQ(12, be_bold_font->Size());
	EXPECT_EQ(24, font.Size());
	EXPECT_EQ(B_BOLD_FACE, font.Face());
	BFont other;
	other = font;
	EXPECT_EQ(font, other);
	// The two fonts were equal a line ago and now differ in flags alone, so comparison has to take
	// flags into account.
	other.SetFlags(0);
	EXPECT_NE(font, other);
}

// One mask with the properties it should carry over. The expectations are written out by hand and
// not derived from the mask bits.
struct MaskCase {
	uint32 mask;
	bool family, size, face, flags;
};

class FontMaskTest : public ::testing::TestWithParam<MaskCase> {};

// The source differs from the target in family, size, face and flags, so any property copied by
// mistake shows up. With B_FONT_SIZE alone the target ends at size 30 but keeps "DejaVu Sans", the
// regular face and flags 0.
TEST_P(FontMaskTest, SetToCopiesOnlyTheNamedProperties)
{
	const MaskCase& c = GetParam();
	BFont from(*be_fixed_font);
	from.SetSize(30);
	from.SetFace(B_BOLD_FACE);
	from.SetFlags(B_DISABLE_ANTIALIASING);
	BFont to(*be_plain_font);
	to.SetTo(from, c.mask);
	EXPECT_EQ(c.family ? "DejaVu Sans Mono" : "DejaVu Sans", family_of(to));
	EXPECT_EQ(c.size ? 30 : 12, to.Size());
	// Copying family and style brings the bold style along, so the face turns bold for
	// B_FONT_FAMILY_AND_STYLE even though that case has face set to false.
	EXPECT_EQ(c.face || c.family ? B_BOLD_FACE : B_REGULAR_FACE, to.Face());
	EXPECT_EQ(c.flags ? (uint32)B_DISABLE_ANTIALIASING : 0u, to.Flags());
}

INSTANTIATE_TEST_SUITE_P(Masks, FontMaskTest, ::testing::Values(
	MaskCase{B_FONT_ALL, true, true, true, true},
	MaskCase{B_FONT_SIZE, false, true, false, false},
	MaskCase{B_FONT_FAMILY_AND_STYLE, true, false, false, false},
	MaskCase{B_FONT_FACE, false, false, true, false},
	MaskCase{B_FONT_FLAGS, false, false, false, true},
	MaskCase{B_FONT_SIZE | B_FONT_FLAGS, false, true, false, true},
	MaskCase{0, false, false, false, false}));

TEST(FontTest, SizeStaysInRange)
{
	BFont font;
	font.SetSize(-3);
	EXPECT_EQ(0, font.Size());
	font.SetSize(1e9f);
	EXPECT_EQ(10000, font.Size());
	// A size other than the upper limit is set first; otherwise a NaN clamped to 10000 would look
	// the same as a NaN ignored.
	font.SetSize(17.5f);
	font.SetSize(NAN);
	EXPECT_EQ(17.5f, font.Size());
}

TEST(FontTest, FaceAndStyleFollowEachOther)
{
	BFont font;
	font.SetFace(B_BOLD_FACE);
	EXPECT_EQ("Bold", style_of(font));
	font.SetFace(B_BOLD_FACE | B_ITALIC_FACE);
	EXPECT_EQ("Bold Oblique", style_of(font));
	font.SetFace(0);
	EXPECT_EQ(B_REGULAR_FACE, font.Face());
	EXPECT_EQ("Book", style_of(font));

	// A null family keeps the current one and changes just the style; a null style, below, carries
	// "Oblique" over to the new family.
	EXPECT_EQ(B_OK, font.SetFamilyAndStyle(nullptr, "Oblique"));
	EXPECT_EQ(B_ITALIC_FACE, font.Face());
	EXPECT_EQ("DejaVu Sans", family_of(font));
	EXPECT_EQ(B_OK, font.SetFamilyAndStyle("DejaVu Sans Mono", nullptr));
	EXPECT_EQ("DejaVu Sans Mono", family_of(font));
	EXPECT_EQ("Oblique", style_of(font));
	EXPECT_EQ(B_BAD_VALUE, font.SetFamilyAndStyle(nullptr, nullptr));
	EXPECT_EQ(B_BAD_VALUE, font.SetFamilyAndStyle("", "Bold"));
	// Refused calls must leave the font as it was.
	EXPECT_EQ("DejaVu Sans Mono", family_of(font));
}

TEST(FontTest, LongNamesAreCut)
{
	std::string longName(200, 'x');
	font_family family;
	// The source is longer than the buffer, so strncpy writes no terminator and the next line has
	// to add it.
	std::strncpy(family, longName.c_str(), sizeof(family) - 1);
	family[sizeof(family) - 1] = '\0';
	BFont font;
	EXPECT_EQ(B_OK, font.SetFamilyAndStyle(family, nullptr));
	EXPECT_EQ(std::string(B_FONT_FAMILY_LENGTH, 'x'), family_of(font));
}

TEST(FontTest, StringWidthMeasuresTheBytesGiven)
{
	BFont font(*be_bold_font);
	font.SetSize(24);
	EXPECT_EQ(0, font.StringWidth(nullptr));
	EXPECT_EQ(0, font.StringWidth(""));
	EXPECT_EQ(0, font.StringWidth("PAUSED", 0));
	// The length argument limits the measurement: three bytes of "PAUSED" are as wide as "PAU".
	EXPECT_EQ(font.StringWidth("PAU"), font.StringWidth("PAUSED", 3));
	EXPECT_LT(font.StringWidth("PAU"), font.StringWidth("PAUSED"));
	EXPECT_GT(font.StringWidth("PAUSED"), be_bold_font->StringWidth("PAUSED"));

	font_height plain, big;
	be_plain_font->GetHeight(&plain);
	font.GetHeight(&big);
	EXPECT_GT(plain.ascent, 0);
	EXPECT_GT(big.ascent, plain.ascent);
	// Nothing is compared here; the call only has to return when given null.
	font.GetHeight(nullptr);
}

}	// namespace
