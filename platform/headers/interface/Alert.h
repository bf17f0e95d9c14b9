// A small modal window that tells the user something: the text, wrapped to the window's width,
// over one to three buttons in a row at the bottom right. The last button is the default one, so
// Enter chooses it. Go() shows the alert; it closes and deletes itself once a button is chosen.
#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BInvoker;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL
};

class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button0Label,
		const char* button1Label = nullptr, const char* button2Label = nullptr,
		button_width widthStyle = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	// Shows the alert and waits for the choice: the index of the button. Not from the
	// application's thread, which serves the alert's window.
	int32 Go();
	// Shows the alert and returns at once; the invoker (if any) is invoked with the index of the
	// chosen button in the field "which", and deleted.
	status_t Go(BInvoker* invoker);

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	BButton* ButtonAt(int32 index) const;
	int32 CountButtons() const;
	const char* Text() const;
	alert_type Type() const;

private:
	struct Choice;

	void _Choose(int32 which);

	std::string fText;
	alert_type fType;
	std::vector<BButton*> fButtons;
	BInvoker* fInvoker;
	std::shared_ptr<Choice> fChoice;
	bool fChosen;
};

#endif
