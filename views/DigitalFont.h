// One line of text in a font of straight segments, like a segmented display.
#ifndef DIGITAL_FONT_H
#define DIGITAL_FONT_H

#include <View.h>

class BBitmap;

class DigitalFont : public BView {
public:
	static constexpr int32 kTextSize = 512;	// the buffer: 511 characters and the NUL

	DigitalFont(BRect frame, const char* name, const char* text, bool offscreen);
	virtual ~DigitalFont();

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void Pulse();

	void SetText(const char* newText);
	char* GetText();

	void SetCharColor(int red, int green, int blue);
	void SetCharColor(rgb_color color);
	void SetBackgroundColor(int red, int green, int blue);
	void SetBackgroundColor(rgb_color color);
	void ShowCursor();
	void SetCharSize(float width, float height);

	// For tests and the gallery.
	rgb_color CharColor() const { return charColor; }
	rgb_color BackgroundColor() const { return backgroundColor; }
	int32 BlinkCount() const { return blinkCount; }
	bool CursorShown() const { return cursorShown; }
	float CharWidth() const { return charWidth; }
	float CharHeight() const { return charHeight; }
	BBitmap* OffscreenBitmap() const { return offscreenBitmap; }
	// Segments the glyph of `c` has (0 for a blank cell).
	static int32 SegmentCount(unsigned char c);

private:
	void ApplyBackground();
	void Redraw();

	BBitmap* offscreenBitmap;
	BView* drawView;
	rgb_color charColor;
	rgb_color backgroundColor;
	char text[kTextSize];
	float charWidth;
	float charHeight;
	BPoint anchors[11];
	bool cursorShown;
	bool offscreen;
	int32 blinkCount;
};

#endif
