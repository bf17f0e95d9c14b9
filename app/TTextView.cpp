#include "TTextView.h"

#include "TConfigureWindow.h"

#include <Beep.h>
#include <Font.h>
#include <InterfaceDefs.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

struct KeyName {
	uchar code;
	const char* label;
};

const KeyName kKeyNames[] = {
	{B_HOME, "<HOME>"},
	{B_END, "<END>"},
	{B_INSERT, "<INSERT>"},
	{B_BACKSPACE, "<BACKSPC>"},
	{B_TAB, "<TAB>"},
	{B_PAGE_UP, "<PAGEUP>"},
	{B_PAGE_DOWN, "<PAGEDN>"},
	{B_FUNCTION_KEY, "<FUNC>"},
	{B_ESCAPE, "<ESCAPE>"},
	{B_LEFT_ARROW, "<LEFT>"},
	{B_RIGHT_ARROW, "<RIGHT>"},
	{B_UP_ARROW, "<UP>"},
	{B_DOWN_ARROW, "<DOWN>"},
	{B_SPACE, "<SPACE>"},
	{B_DELETE, "<DELETE>"},
};

}	// namespace


TTextView::TTextView(BRect frame, BRect textRect)
	:
	BTextView(frame, "", textRect, B_FOLLOW_NONE, B_WILL_DRAW),
	key(0)
{
	BFont font(be_bold_font);
	font.SetSize(12);
	SetFontAndColor(&font, B_FONT_ALL, nullptr);
}


TTextView::~TTextView()
{
}


void
TTextView::LabelFor(char c, char* label, size_t size)
{
	uchar u = (uchar)c;
	for (const KeyName& name : kKeyNames) {
		if (name.code == u) {
			snprintf(label, size, "%s", name.label);
			return;
		}
	}
	if (u < 0x20 || u >= 0x7f) {
		snprintf(label, size, "<#%02X>", (unsigned)u);
		return;
	}
	if (isalpha(u))
		u = (uchar)toupper(u);
	snprintf(label, size, "%c", (char)u);
}


void
TTextView::SetText(char c)
{
	uchar u = (uchar)c;
	if (isalpha(u))
		u = (uchar)toupper(u);

	char label[16];
	LabelFor(c, label, sizeof(label));
	SetText(label);
	key = (int8)u;
}


void
TTextView::SetText(const char* text)
{
	BTextView::SetText(text);
}


void
TTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;

	// The field binds what the game will match: one byte, so é and è, which share their first
	// byte, are one key.
	const char c = latin_key_char(Window() != nullptr ? Window()->CurrentMessage() : nullptr,
		bytes);
	TConfigureWindow* window = dynamic_cast<TConfigureWindow*>(Window());
	if (c != 0 && window != nullptr && window->KeyUniqueQ(c))
		SetText(c);
	else
		beep();
}
