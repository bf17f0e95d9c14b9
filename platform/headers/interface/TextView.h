// A text field. It shows its text in its font and alignment within its text rectangle, vertically
// centred on one line; a click makes it the focus view (when it is editable or selectable), and
// the focused field is framed in keyboard-navigation blue, with a caret after the text when it is
// editable. Its own KeyDown appends typed characters and backspaces over the last one; anything
// richer is up to the subclass.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <View.h>

#include <string>

struct text_run_array;

class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
		const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);	// plain insertion and backspace
	virtual void MakeFocus(bool focus = true);
	virtual void Pulse();

	void SetText(const char* text, const text_run_array* runs = nullptr);
	void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
	const char* Text() const;
	int32 TextLength() const;
	void Insert(const char* text, const text_run_array* runs = nullptr);
	void Delete(int32 startOffset, int32 endOffset);

	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
	void GetFontAndColor(BFont* font, rgb_color* color) const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;
	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;

private:
	std::string fText;
	BRect fTextRect;
	BFont fFont;
	rgb_color fColor;
	alignment fAlign;
	bool fEditable;
	bool fSelectable;
};

#endif
