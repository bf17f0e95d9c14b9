// BControl: label, value, enabled state and the invoker that sends its message.
#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, nullptr, nullptr),
	fLabel(label != nullptr ? label : ""),
	fValue(B_CONTROL_OFF),
	fEnabled(true)
{
}


BControl::~BControl()
{
}


void
BControl::AttachedToWindow()
{
	// A control blends into whatever it sits on.
	if (Parent() != nullptr) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	BLooper* looper = nullptr;
	if (Target(&looper) == nullptr && looper == nullptr)
		SetTarget(Window());
	BView::AttachedToWindow();
}


void
BControl::MakeFocus(bool focus)
{
	// Also called on the view that loses the focus, after the window has moved it on.
	BView::MakeFocus(focus);
	Invalidate();
}


void
BControl::KeyDown(const char* bytes, int32 numBytes)
{
	BView::KeyDown(bytes, numBytes);
}


void
BControl::MouseDown(BPoint where)
{
	BView::MouseDown(where);
}


void
BControl::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = text;
	Invalidate();
}


const char*
BControl::Label() const
{
	return fLabel.c_str();
}


void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


int32
BControl::Value() const
{
	return fValue;
}


void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
}


bool
BControl::IsEnabled() const
{
	return fEnabled;
}


status_t
BControl::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;

	BMessage copy(*message);
	copy.RemoveName("when");
	copy.AddInt64("when", system_time());
	return BInvoker::Invoke(&copy);
}
