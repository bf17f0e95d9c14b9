// A box: a border, optionally with a label drawn into its top edge, around its children.
// B_FANCY_BORDER is an etched groove (a shadow line with a lit line inside it at the top and left,
// the reverse at the bottom and right), B_PLAIN_BORDER a single grey line. A label is drawn in the
// box's font 10 pixels from the left, the top line running through the middle of its height with
// a gap around the text. The box takes its parent's view colour when it is attached.
#ifndef _BOX_H
#define _BOX_H

#include <View.h>

#include <string>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = nullptr, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();

	virtual void SetBorder(border_style border);
	border_style Border() const;
	void SetLabel(const char* label);
	const char* Label() const;

private:
	border_style fBorder;
	std::string fLabel;
	bool fHasLabel;
};

#endif
