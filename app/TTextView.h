// The field that shows one key binding. Typing a key binds it when no action has it yet; the
// field's text is never edited directly.
#ifndef T_TEXT_VIEW_H
#define T_TEXT_VIEW_H

#include <TextView.h>

class TTextView : public BTextView {
public:
	TTextView(BRect frame, BRect textRect);
	virtual ~TTextView();

	virtual void KeyDown(const char* bytes, int32 numBytes);

	int8 Key() const { return key; }
	// Shows and stores a key; letters are held in upper case.
	void SetText(char c);
	// Sets only the shown text.
	void SetText(const char* text);

	// The label a key is shown with: the name of a special key, else the character itself.
	// Bytes that are no printable character on their own (other control codes, bytes of 128 and
	// above, which are parts of longer characters) show as their code, "<#C3>".
	static void LabelFor(char c, char* label, size_t size);

private:
	int8 key;
};

#endif
