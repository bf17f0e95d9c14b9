#include "TTextView.h"

#include "TConfigureWindow.h"

#include <Beep.h>
#include <Font.h>
#include <InterfaceDefs.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include <Catalog.h>

#undef B_TRANSLATION_CONTEXT
#define B_TRANSLATION_CONTEXT "TTextView"

namespace {

struct KeyName {
	uchar code;
	const char* label;
};

const KeyName kKeyNames[] = {
	// TRANSLATORS: the Home key. Shown bold, in capitals between < >, centred in a key field of 89
	// pixels (85 once centred), clear of the caret after it.
	{B_HOME, B_TRANSLATE_MARK("<HOME>")},
	// TRANSLATORS: the End key. Shown bold, in capitals between < >, centred in a key field of 89
	// pixels (85 once centred), clear of the caret after it.
	{B_END, B_TRANSLATE_MARK("<END>")},
	// TRANSLATORS: the Insert key. Shown bold, in capitals between < >, centred in a key field of
	// 89 pixels (85 once centred), clear of the caret after it.
	{B_INSERT, B_TRANSLATE_MARK("<INSERT>")},
	// TRANSLATORS: the Backspace key, which deletes the character before the cursor (neither Enter
	// nor Delete), its name shortened. Shown bold, in capitals between < >, centred in a key field
	// of 89 pixels (85 once centred), clear of the caret after it.
	{B_BACKSPACE, B_TRANSLATE_MARK("<BACKSPC>")},
	// TRANSLATORS: the Tab key. Shown bold, in capitals between < >, centred in a key field of 89
	// pixels (85 once centred), clear of the caret after it.
	{B_TAB, B_TRANSLATE_MARK("<TAB>")},
	// TRANSLATORS: the Page Up key, its name shortened. Shown bold, in capitals between < >,
	// centred in a key field of 89 pixels (85 once centred), clear of the caret after it.
	{B_PAGE_UP, B_TRANSLATE_MARK("<PAGEUP>")},
	// TRANSLATORS: the Page Down key, its name shortened. Shown bold, in capitals between < >,
	// centred in a key field of 89 pixels (85 once centred), clear of the caret after it.
	{B_PAGE_DOWN, B_TRANSLATE_MARK("<PAGEDN>")},
	// TRANSLATORS: any of the function keys, F1 to F12, its name shortened. Shown bold, in
	// capitals between < >, centred in a key field of 89 pixels (85 once centred), clear of the
	// caret after it.
	{B_FUNCTION_KEY, B_TRANSLATE_MARK("<FUNC>")},
	// TRANSLATORS: the Escape key. Shown bold, in capitals between < >, centred in a key field of
	// 89 pixels (85 once centred), clear of the caret after it.
	{B_ESCAPE, B_TRANSLATE_MARK("<ESCAPE>")},
	// TRANSLATORS: the Left arrow key. Shown bold, in capitals between < >, centred in a key field
	// of 89 pixels (85 once centred), clear of the caret after it.
	{B_LEFT_ARROW, B_TRANSLATE_MARK("<LEFT>")},
	// TRANSLATORS: the Right arrow key. Shown bold, in capitals between < >, centred in a key
	// field of 89 pixels (85 once centred), clear of the caret after it.
	{B_RIGHT_ARROW, B_TRANSLATE_MARK("<RIGHT>")},
	// TRANSLATORS: the Up arrow key. Shown bold, in capitals between < >, centred in a key field
	// of 89 pixels (85 once centred), clear of the caret after it.
	{B_UP_ARROW, B_TRANSLATE_MARK("<UP>")},
	// TRANSLATORS: the Down arrow key. Shown bold, in capitals between < >, centred in a key field
	// of 89 pixels (85 once centred), clear of the caret after it.
	{B_DOWN_ARROW, B_TRANSLATE_MARK("<DOWN>")},
	// TRANSLATORS: the space bar. Shown bold, in capitals between < >, centred in a key field of
	// 89 pixels (85 once centred), clear of the caret after it.
	{B_SPACE, B_TRANSLATE_MARK("<SPACE>")},
	// TRANSLATORS: the Delete key, which deletes forwards. Shown bold, in capitals between < >,
	// centred in a key field of 89 pixels (85 once centred), clear of the caret after it.
	{B_DELETE, B_TRANSLATE_MARK("<DELETE>")},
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
			snprintf(label, size, "%s", B_TRANSLATE_NOCOLLECT(name.label));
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
