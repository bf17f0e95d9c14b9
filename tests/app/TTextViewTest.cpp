/*
 * Checks how a key code turns into the label a key field shows and the key it keeps. Named keys
 * read as a word in angle brackets, printable characters as themselves with letters in upper case,
 * and other bytes as a hexadecimal code. The last two tests use a view that is in no window.
 */
#include "TTextView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string
label(char c)
{
	char text[16];
	TTextView::LabelFor(c, text, sizeof(text));
	return text;
}

}	// namespace


TEST(TTextViewTest, SpecialKeysShowTheirNames)
{
	struct Case {
		int code;
		const char* label;
	};
	const Case cases[] = {
		{1, "<HOME>"}, {4, "<END>"}, {5, "<INSERT>"}, {8, "<BACKSPC>"}, {9, "<TAB>"},
		{11, "<PAGEUP>"}, {12, "<PAGEDN>"}, {16, "<FUNC>"}, {27, "<ESCAPE>"}, {28, "<LEFT>"},
		{29, "<RIGHT>"}, {30, "<UP>"}, {31, "<DOWN>"}, {32, "<SPACE>"}, {127, "<DELETE>"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.label, label((char)c.code)) << c.code;
}

TEST(TTextViewTest, OtherKeysShowThemselvesWithLettersInUpperCase)
{
	EXPECT_EQ("A", label('a'));
	EXPECT_EQ("A", label('A'));
	EXPECT_EQ("Z", label('z'));
	EXPECT_EQ("7", label('7'));
	EXPECT_EQ(";", label(';'));
	EXPECT_EQ("~", label('~'));
}

TEST(TTextViewTest, BytesThatAreNoCharacterOfTheirOwnShowTheirCode)
{
	// As a signed char 0xc3 is -61; the label must still have two digits, without sign extension.
	EXPECT_EQ("<#C3>", label((char)0xc3));
	EXPECT_EQ("<#80>", label((char)0x80));
	EXPECT_EQ("<#1A>", label((char)0x1a));
	EXPECT_EQ("<#0A>", label('\n'));
}

TEST(TTextViewTest, SetTextStoresLettersInUpperCase)
{
	TTextView view(BRect(0, 0, 94, 17), BRect(0, 0, 94, 17));
	view.SetText('j');
	EXPECT_EQ('J', view.Key());
	EXPECT_STREQ("J", view.Text());

	view.SetText((char)B_SPACE);
	EXPECT_EQ(' ', view.Key());
	EXPECT_STREQ("<SPACE>", view.Text());

	view.SetText((char)0xe9);
	// The cast matters: the key reads back as -23, which would not equal the plain int 233.
	EXPECT_EQ((int8)0xe9, view.Key());
}

TEST(TTextViewTest, SettingTheShownTextLeavesTheKey)
{
	TTextView view(BRect(0, 0, 94, 17), BRect(0, 0, 94, 17));
	view.SetText('K');
	// The string overload replaces only the text, while the char overload sets key and text
	// together.
	view.SetText("anything");
	EXPECT_EQ('K', view.Key());
	EXPECT_STREQ("anything", view.Text());
}
