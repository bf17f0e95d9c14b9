// A push button. A click invokes it on release inside; Enter invokes the window's default button.
// The preferred size is the label's width plus 20 (at least 75) by the font's height plus 9 pixels;
// the default button draws a second, darker ring inside the same frame instead of growing.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BButton();

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual void SetLabel(const char* label);
	virtual status_t Invoke(BMessage* message = nullptr);

	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const;

private:
	bool fDefault;
	bool fTracking;
	bool fPressedInside;
	bool fSettingDefault;
};

#endif
