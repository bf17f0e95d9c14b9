// BControl: label, value, enabled state and the invoker that sends its message.
#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <vector>

namespace {

// The views Tab moves through, in the order of the window's view tree.
void
collect_navigable(BView* view, std::vector<BView*>* views)
{
	if (view->IsHidden())
		return;
	BControl* control = dynamic_cast<BControl*>(view);
	if ((view->Flags() & B_NAVIGABLE) != 0 && (control == nullptr || control->IsEnabled()))
		views->push_back(view);
	for (int32 i = 0; i < view->CountChildren(); i++)
		collect_navigable(view->ChildAt(i), views);
}

}	// namespace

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
	BWindow* window = Window();
	if (numBytes == 1 && bytes[0] == B_TAB && window != nullptr) {
		// Tab moves the focus to the next navigable view, Shift+Tab to the one before.
		std::vector<BView*> views;
		for (int32 i = 0; i < window->CountChildren(); i++)
			collect_navigable(window->ChildAt(i), &views);
		int32 modifiers = 0;
		if (window->CurrentMessage() != nullptr)
			window->CurrentMessage()->FindInt32("modifiers", &modifiers);
		auto self = std::find(views.begin(), views.end(), this);
		if (views.empty() || self == views.end())
			return;
		int32 count = (int32)views.size();
		int32 index = (int32)(self - views.begin());
		index = (modifiers & B_SHIFT_KEY) != 0 ? (index + count - 1) % count : (index + 1) % count;
		views[(size_t)index]->MakeFocus(true);
		return;
	}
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
