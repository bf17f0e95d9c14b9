// One row of the key configuration window: the action's picture beside the field with its key.
#ifndef T_LABEL_TEXT_VIEW_H
#define T_LABEL_TEXT_VIEW_H

#include <View.h>

class TTextView;

class TLabelTextView : public BView {
public:
	// `iconData`: the 24 x 24 picture, one colour map index a pixel.
	TLabelTextView(BRect frame, const uchar* iconData);
	virtual ~TLabelTextView();

	int8 Key();
	void SetText(char c);
	TTextView* TextView() const { return textView; }

private:
	TTextView* textView;
};

#endif
