// An off-screen picture. A bitmap that accepts views is a drawing surface with its own lock.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BView;
class BWindow;

namespace BPrivate {
class BitmapData;
}

enum {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
	B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
	B_BITMAP_NO_SERVER_LINK = 0x00000100
};

// Every bitmap keeps full 32-bit colour internally, whatever its colour space: in a B_CMAP8 bitmap
// add, subtract and blend give exact results. Bits() is that store: B_RGB32 pixels (blue, green,
// red, alpha bytes), BytesPerRow() = 4 × width. SetBits with B_CMAP8 data maps each index through
// the system colour map.
// Ours: a bitmap that accepts views is drawn at the display's scale (HiDPI), N × N pixels a unit
// of its bounds; its Bits() hold that many pixels, and BytesPerRow() = 4 × N × width. SetBits
// still takes one pixel a unit.
class BBitmap {
public:
	BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
		bool needsContiguousMemory = false);
	BBitmap(BRect bounds, uint32 flags, color_space space);
	virtual ~BBitmap();	// deletes its child views

	status_t InitCheck() const;
	bool IsValid() const;

	BRect Bounds() const;
	color_space ColorSpace() const;
	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;

	void SetBits(const void* data, int32 length, int32 offset, color_space space);

	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

private:
	friend class BView;
	friend class BWindow;

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	void _SetScaledBits(const void* data, int32 length, int32 offset, color_space space);

	BPrivate::BitmapData* fData;
};

#endif
