// BButton: a bevelled push button that invokes on release inside, with the default look.
#include <Button.h>

#include "ControlColors.h"

#include <Window.h>

#include <cmath>

using namespace BPrivate;

namespace {

// Room around the label in a button of the preferred size, and the narrowest such button.
const float kHorizontalPadding = 20;
const float kVerticalPadding = 9;
const float kMinimumWidth = 75;

}	// namespace


BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fDefault(false),
	fTracking(false),
	fPressedInside(false),
	fSettingDefault(false)
{
}


BButton::~BButton()
{
}


void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fDefault && Window()->DefaultButton() != this)
		Window()->SetDefaultButton(this);
}


void
BButton::DetachedFromWindow()
{
	// The window must not keep a default button that has left it.
	if (Window() != nullptr && Window()->DefaultButton() == this)
		Window()->SetDefaultButton(nullptr);
	fTracking = false;
	fPressedInside = false;
	BControl::DetachedFromWindow();
}


void
BButton::Draw(BRect)
{
	BRect bounds = Bounds();
	bool enabled = IsEnabled();
	bool pressed = enabled && fTracking && fPressedInside;
	bool isDefault = IsDefault();

	// The frame, its corners left out so the button reads as rounded.
	BRect rect = bounds;
	rgb_color frame = enabled ? (isDefault ? kDefaultFrame : kFrameColor) : kDisabledFrame;
	int rings = isDefault ? 2 : 1;
	for (int i = 0; i < rings; i++) {
		SetHighColor(frame);
		if (i == 0) {
			StrokeLine(BPoint(rect.left + 1, rect.top), BPoint(rect.right - 1, rect.top));
			StrokeLine(BPoint(rect.left + 1, rect.bottom), BPoint(rect.right - 1, rect.bottom));
			StrokeLine(BPoint(rect.left, rect.top + 1), BPoint(rect.left, rect.bottom - 1));
			StrokeLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom - 1));
		} else
			StrokeRect(rect);
		rect.InsetBy(1, 1);
	}
	if (!rect.IsValid())
		return;

	// The bevelled face: lit from the top left, sunk when pressed.
	rgb_color face = !enabled ? kDisabledFace : (pressed ? kPressedFace : kButtonFace);
	rgb_color lit = pressed ? kShadowEdge : kLightEdge;
	rgb_color shade = !enabled ? kDisabledFrame : (pressed ? kButtonFace : kShadowEdge);
	SetHighColor(face);
	FillRect(rect);
	SetHighColor(lit);
	StrokeLine(BPoint(rect.left, rect.top), BPoint(rect.right - 1, rect.top));
	StrokeLine(BPoint(rect.left, rect.top), BPoint(rect.left, rect.bottom - 1));
	SetHighColor(shade);
	StrokeLine(BPoint(rect.left + 1, rect.bottom), BPoint(rect.right, rect.bottom));
	StrokeLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom));

	// The label, centred.
	const char* label = Label();
	if (label == nullptr || label[0] == '\0')
		return;
	font_height height;
	GetFontHeight(&height);
	float width = StringWidth(label);
	float x = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2 + 0.5f);
	float y = std::floor(bounds.top + (bounds.Height() + 1 - (height.ascent + height.descent)) / 2
		+ height.ascent + 0.5f);
	if (pressed)
		x += 1, y += 1;
	SetLowColor(face);
	SetHighColor(enabled ? kTextColor : kDisabledText);
	SetDrawingMode(B_OP_OVER);
	DrawString(label, BPoint(x, y));
	SetDrawingMode(B_OP_COPY);

	// Keyboard focus: the label underlined in navigation blue.
	if (enabled && IsFocus()) {
		SetHighColor(kFocusColor);
		float underline = std::min(y + 2, rect.bottom - 1);
		StrokeLine(BPoint(x, underline), BPoint(x + std::ceil(width) - 1, underline));
	}
}


void
BButton::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	fTracking = true;
	fPressedInside = Bounds().Contains(where);
	SetValue(B_CONTROL_ON);
	Invalidate();
}


void
BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BControl::MouseMoved(where, transit, dragMessage);
		return;
	}
	bool inside = Bounds().Contains(where);
	if (inside == fPressedInside)
		return;
	fPressedInside = inside;
	SetValue(inside ? B_CONTROL_ON : B_CONTROL_OFF);
	Invalidate();
}


void
BButton::MouseUp(BPoint where)
{
	if (!fTracking) {
		BControl::MouseUp(where);
		return;
	}
	fTracking = false;
	fPressedInside = false;
	SetValue(B_CONTROL_OFF);
	Invalidate();
	if (IsEnabled() && Bounds().Contains(where))
		Invoke();
}


void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		if (IsEnabled())
			Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	font_height fh;
	font.GetHeight(&fh);

	float w = std::ceil(font.StringWidth(Label())) + kHorizontalPadding;
	w = std::max(w, kMinimumWidth);
	float h = std::ceil(fh.ascent) + std::ceil(fh.descent) + kVerticalPadding;
	// The sizes a view takes with ResizeTo: one less than its width and height in pixels.
	if (width != nullptr)
		*width = w - 1;
	if (height != nullptr)
		*height = h - 1;
}


void
BButton::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


void
BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
}


status_t
BButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}


void
BButton::MakeDefault(bool isDefault)
{
	BWindow* window = Window();
	bool changed = fDefault != isDefault;
	fDefault = isDefault;
	// The window may call back here when it changes its default button; do not loop.
	if (window != nullptr && !fSettingDefault) {
		fSettingDefault = true;
		if (isDefault && window->DefaultButton() != this)
			window->SetDefaultButton(this);
		else if (!isDefault && window->DefaultButton() == this)
			window->SetDefaultButton(nullptr);
		fSettingDefault = false;
	}
	if (changed)
		Invalidate();
}


bool
BButton::IsDefault() const
{
	BWindow* window = Window();
	if (window != nullptr)
		return window->DefaultButton() == this;
	return fDefault;
}
