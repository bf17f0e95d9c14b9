// A line of static text in the view's font and high colour, its baseline the font's ascent below
// the top, aligned left, centred or flush right in the bounds. It takes its parent's view colour
// when it is attached.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <View.h>

#include <string>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void GetPreferredSize(float* width, float* height);

	// Redraws (by invalidating) only when the text changes.
	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

private:
	std::string fText;
	alignment fAlign;
};

#endif
