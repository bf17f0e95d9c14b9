// A caption with a whole number below it in a framed box.
#ifndef T_STRING_VIEW_H
#define T_STRING_VIEW_H

#include <View.h>

class BBox;
class BStringView;

class TStringView : public BView {
public:
	TStringView(BRect frame, const char* name, const char* label);
	virtual ~TStringView();

	void SetValue(int value);

	// For tests and the gallery.
	BBox* Box() const { return box; }
	BStringView* ValueView() const { return valueView; }
	BStringView* LabelView() const { return labelView; }

private:
	BBox* box;
	BStringView* valueView;
	BStringView* labelView;
};

#endif
