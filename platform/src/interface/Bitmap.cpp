/*
 * Keeps a picture as 32-bit pixels whatever its colour space; 8-bit data is turned into colours
 * through the system palette as SetBits takes it in. The constructor checks the rectangle and the
 * size, and leaves the store empty and the reason in the status when it refuses them, after which
 * Bits() is null and SetBits does nothing. A bitmap that accepts views also gets a window sharing
 * its BitmapData, and the child and lock methods pass straight on to it. Without that window they
 * do nothing or return false, 0 or null.
 */
#include <Bitmap.h>

#include <View.h>
#include <Window.h>

#include "interface/BitmapData.h"
#include "interface/WindowData.h"
#include "interface/server/DisplayServer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using BPrivate::BitmapData;

namespace {

// 64 megapixels: far beyond any picture of ours, and a bad rectangle cannot exhaust memory.
const int64 kMaxBitmapPixels = 64 * 1024 * 1024;

bool
supported(color_space space)
{
	return space == B_CMAP8 || space == B_RGB32 || space == B_RGBA32;
}

}	// namespace


BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguousMemory)
	:
	BBitmap(bounds, (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguousMemory ? B_BITMAP_IS_CONTIGUOUS : 0), space)
{
}


BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space)
	:
	fData(new BitmapData)
{
	fData->bounds = bounds;
	fData->space = space;
	fData->flags = flags;

	// Checked before the conversions to integers below, which are undefined for NaN and infinity.
	bool finite = std::isfinite(bounds.left) && std::isfinite(bounds.top)
		&& std::isfinite(bounds.right) && std::isfinite(bounds.bottom);
	if (!finite || !bounds.IsValid() || !supported(space)) {
		fData->status = B_BAD_VALUE;
		return;
	}
	// A rectangle includes its last pixel: one from 0 to 31 has a Width() of 31 and makes 32
	// pixels.
	int64 width = (int64)std::floor(bounds.Width() + 0.5f) + 1;
	int64 height = (int64)std::floor(bounds.Height() + 0.5f) + 1;
	if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) {
		fData->status = B_NO_MEMORY;
		return;
	}
	fData->width = (int32)width;
	fData->height = (int32)height;
	if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0)
		fData->scale = BPrivate::DisplayServer::Default().Scale();
	const int64 scale = fData->scale;
	// The first check counted units; the store grows with the square of the scale. At scale 2,
	// 4096 × 4096 units just reach the limit.
	if (width * height * scale * scale > kMaxBitmapPixels) {
		fData->status = B_NO_MEMORY;
		return;
	}

	// A new 8-bit picture is index 0 (black) throughout; a new 32-bit one is all zero.
	uint32 initial = 0;
	// Sets every byte, alpha included, and wins over the 8-bit default.
	if ((flags & B_BITMAP_CLEAR_TO_WHITE) != 0)
		initial = 0xffffffff;
	else if (space == B_CMAP8)
		initial = BPrivate::pixel_for_color(system_colors()[0]);
	fData->pixels.assign((size_t)(width * scale * height * scale), initial);
	fData->status = B_OK;

	if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0) {
		// Reached only with the store allocated, so a refused bitmap has no window and behaves
		// like one that takes no views.
		fData->window = new BWindow(fData, bounds);
	}
}


BBitmap::~BBitmap()
{
	// The window goes before fData, whose pixels it draws into, and is locked while it is deleted.
	if (BWindow* window = fData->window) {
		window->Lock();
		delete window;	// deletes the child views
	}
	delete fData;
}


status_t
BBitmap::InitCheck() const
{
	return fData->status;
}


bool
BBitmap::IsValid() const
{
	return fData->status == B_OK;
}


BRect
BBitmap::Bounds() const
{
	return fData->bounds;
}


color_space
BBitmap::ColorSpace() const
{
	return fData->space;
}


void*
BBitmap::Bits() const
{
	return fData->pixels.empty() ? nullptr : fData->pixels.data();
}


int32
BBitmap::BitsLength() const
{
	// Counts the store itself, at four bytes a pixel even for B_CMAP8 and with the scale in both
	// directions: 32 × 32 units at scale 2 take 64 × 64 × 4 = 16384 bytes.
	return (int32)(fData->pixels.size() * sizeof(uint32));
}


int32
BBitmap::BytesPerRow() const
{
	return fData->width * fData->scale * 4;
}


// Data past the end of the store is cut off, and data in a colour space other than the three
// supported ones changes nothing.
void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	if (data == nullptr || length <= 0 || offset < 0 || !IsValid())
		return;
	if (fData->scale != 1) {
		_SetScaledBits(data, length, offset, space);
		return;
	}
	std::vector<uint32>& pixels = fData->pixels;
	const uint8* bytes = static_cast<const uint8*>(data);
	if (space == B_CMAP8) {
		// One byte a pixel; `offset` counts pixels.
		const rgb_color* palette = system_colors();
		// The offset is capped first so that the unsigned subtraction cannot wrap: of 100 pixels,
		// offset 90 with length 20 writes 10, and offset 150 writes none.
		size_t count = std::min<size_t>(length, pixels.size() - std::min<size_t>(offset,
			pixels.size()));
		for (size_t i = 0; i < count; i++)
			pixels[offset + i] = BPrivate::pixel_for_color(palette[bytes[i]]);
	} else if (space == B_RGB32 || space == B_RGBA32) {
		// The store itself; `offset` counts bytes.
		size_t total = pixels.size() * sizeof(uint32);
		// Returning here keeps total - offset from wrapping below.
		if ((size_t)offset >= total)
			return;
		size_t count = std::min<size_t>(length, total - offset);
		memcpy(reinterpret_cast<uint8*>(pixels.data()) + offset, bytes, count);
	}
}


// SetBits on a bitmap drawn at a scale above 1: the data is at one pixel a unit, and each of its
// pixels fills its unit's block.
void
BBitmap::_SetScaledBits(const void* data, int32 length, int32 offset, color_space space)
{
	BitmapData* bitmap = fData;
	const size_t units = (size_t)bitmap->width * bitmap->height;
	const uint8* bytes = static_cast<const uint8*>(data);
	std::vector<uint32> values;
	size_t first = 0;
	if (space == B_CMAP8) {
		first = (size_t)offset;
		const rgb_color* palette = system_colors();
		for (int32 i = 0; i < length && first + i < units; i++)
			values.push_back(BPrivate::pixel_for_color(palette[bytes[i]]));
	} else if (space == B_RGB32 || space == B_RGBA32) {
		// Whole pixels only; `offset` counts bytes.
		first = (size_t)offset / 4;
		// A partial pixel at the end is dropped: 10 bytes give two pixels.
		for (int32 i = 0; i + 4 <= length && first + i / 4 < units; i += 4) {
			uint32 value;
			// Copied bytewise, as the caller's data need not be aligned for a uint32.
			memcpy(&value, bytes + i, 4);
			values.push_back(value);
		}
	}
	const int32 n = bitmap->scale;
	const size_t stride = (size_t)bitmap->width * n;
	for (size_t i = 0; i < values.size(); i++) {
		// For a bitmap 4 units wide at scale 2, unit 5 is x 1, y 1; with a stride of 8 its block
		// starts at pixels 18 and 26, two pixels each.
		const size_t x = (first + i) % bitmap->width;
		const size_t y = (first + i) / bitmap->width;
		for (int32 row = 0; row < n; row++) {
			uint32* block = bitmap->pixels.data() + (y * n + row) * stride + x * n;
			std::fill(block, block + n, values[i]);
		}
	}
}


void
BBitmap::AddChild(BView* view)
{
	// Without a window the view is not taken and stays with the caller.
	if (fData->window != nullptr)
		fData->window->AddChild(view);
}


bool
BBitmap::RemoveChild(BView* view)
{
	return fData->window != nullptr && fData->window->RemoveChild(view);
}


int32
BBitmap::CountChildren() const
{
	return fData->window != nullptr ? fData->window->CountChildren() : 0;
}


BView*
BBitmap::ChildAt(int32 index) const
{
	return fData->window != nullptr ? fData->window->ChildAt(index) : nullptr;
}


BView*
BBitmap::FindView(const char* name) const
{
	return fData->window != nullptr ? fData->window->FindView(name) : nullptr;
}


bool
BBitmap::Lock()
{
	// False for a bitmap without views, where there is no lock to hold and Unlock() does nothing.
	return fData->window != nullptr && fData->window->Lock();
}


void
BBitmap::Unlock()
{
	if (fData->window != nullptr)
		fData->window->Unlock();
}


bool
BBitmap::IsLocked() const
{
	return fData->window != nullptr && fData->window->IsLocked();
}
