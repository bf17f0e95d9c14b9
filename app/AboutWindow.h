// The about box: the splash picture and "OK". Modal; tells the application when it goes away.
#ifndef ABOUT_WINDOW_H
#define ABOUT_WINDOW_H

#include <Window.h>

class AboutWindow : public BWindow {
public:
	explicit AboutWindow(BRect frame);
	virtual ~AboutWindow();

	virtual void MessageReceived(BMessage* message);
};

#endif
