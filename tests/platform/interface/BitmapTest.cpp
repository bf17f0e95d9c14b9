// Bitmaps: the 32-bit store, SetBits in both colour spaces, bad input, the lock and child views.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

namespace {

// The index counts pixels through the whole store, row after row, and is not checked: in a 4 by 4
// bitmap the last one is 15. Bits() must not be null.
uint32
word(const BBitmap& bitmap, int32 index)
{
	return static_cast<const uint32*>(bitmap.Bits())[index];
}

// Reports its own destruction through the caller's flag, which therefore has to outlive the view.
class DeletionView : public BView {
public:
	DeletionView(bool* deleted)
		: BView(BRect(0, 0, 4, 4), "deletion", B_FOLLOW_NONE, 0), fDeleted(deleted) {}
	~DeletionView() override { *fDeleted = true; }

private:
	bool* fDeleted;
};

}	// namespace


TEST(BitmapTest, StoreIsThirtyTwoBitsWhateverTheSpace)
{
	BBitmap bitmap(BRect(0, 0, 189, 379), B_CMAP8);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	EXPECT_TRUE(bitmap.IsValid());
	EXPECT_EQ(bitmap.Bounds(), BRect(0, 0, 189, 379));
	EXPECT_EQ(bitmap.ColorSpace(), B_CMAP8);
	// BRect's edges are inclusive, so 0 to 189 is 190 pixels and 0 to 379 is 380 rows. Each pixel
	// takes four bytes even though the bitmap says B_CMAP8.
	EXPECT_EQ(bitmap.BytesPerRow(), 190 * 4);
	EXPECT_EQ(bitmap.BitsLength(), 190 * 380 * 4);
	// New 8-bit pictures are index 0, black.
	EXPECT_EQ(word(bitmap, 0) & 0xffffff, 0u);

	BBitmap white(BRect(0, 0, 3, 3), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
	EXPECT_EQ(word(white, 15), 0xffffffffu);
}


TEST(BitmapTest, ColourMappedBitsGoThroughTheSystemColours)
{
	BBitmap bitmap(BRect(0, 0, 3, 0), B_CMAP8);
	const uint8 indices[] = {0, 42, 63, 255};
	bitmap.SetBits(indices, sizeof(indices), 0, B_CMAP8);
	const rgb_color* palette = system_colors();
	for (int32 i = 0; i < 4; i++) {
		rgb_color c = palette[indices[i]];
		// A stored word has alpha in the top byte, then red, green and blue, so pure red reads as
		// 0xff0000 below the alpha.
		uint32 expected = (uint32)c.alpha << 24 | (uint32)c.red << 16 | (uint32)c.green << 8
			| c.blue;
		EXPECT_EQ(word(bitmap, i), expected) << i;
	}
	EXPECT_EQ(word(bitmap, 1) & 0xffffff, 0xff0000u);	// index 42 is pure red

	// An offset counts pixels; data beyond the end is dropped.
	const uint8 more[] = {63, 63, 63, 63, 63};
	// Starting at pixel 2 of 4, only the first two of the five values fit. Pixel 1 must stay red
	// and pixel 3 turn white.
	bitmap.SetBits(more, sizeof(more), 2, B_CMAP8);
	EXPECT_EQ(word(bitmap, 1) & 0xffffff, 0xff0000u);
	EXPECT_EQ(word(bitmap, 3) & 0xffffff, 0xffffffu);
}


TEST(BitmapTest, ThirtyTwoBitBitsAreCopiedAsTheyAre)
{
	BBitmap bitmap(BRect(0, 0, 1, 1), B_RGB32);
	const uint32 words[] = {0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00};
	bitmap.SetBits(words, sizeof(words), 0, B_RGB32);
	for (int32 i = 0; i < 4; i++)
		EXPECT_EQ(word(bitmap, i), words[i]);
	// Offsets beyond the store, negative ones and null data change nothing.
	bitmap.SetBits(words, sizeof(words), 16, B_RGB32);
	bitmap.SetBits(words, sizeof(words), -4, B_RGB32);
	bitmap.SetBits(nullptr, 16, 0, B_RGB32);
	EXPECT_EQ(word(bitmap, 3), words[3]);
}


TEST(BitmapTest, BadBoundsGiveAnInvalidBitmapThatIsSafeToUse)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// In turn: the default rectangle, which is empty, a negative width, a width that is not a
	// number, and a size far too big to allocate.
	const BRect bad[] = {BRect(), BRect(0, 0, -5, 3), BRect(0, 0, nan, 3),
		BRect(0, 0, 1e9f, 1e9f)};
	for (BRect bounds : bad) {
		BBitmap bitmap(bounds, B_CMAP8, true);
		EXPECT_NE(bitmap.InitCheck(), B_OK);
		EXPECT_FALSE(bitmap.IsValid());
		EXPECT_EQ(bitmap.Bits(), nullptr);
		uint8 data[4] = {1, 2, 3, 4};
		// There is no store behind this bitmap, so SetBits has to return without writing.
		bitmap.SetBits(data, 4, 0, B_CMAP8);
	}
	BBitmap unsupported(BRect(0, 0, 3, 3), B_GRAY1);
	EXPECT_FALSE(unsupported.IsValid());
}


TEST(BitmapTest, ChildViewsWindowLocksTheBitmap)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_CMAP8, true);
	BView* view = new BView(BRect(0, 0, 9, 9), "", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap.AddChild(view);
	ASSERT_NE(view->Window(), nullptr);
	EXPECT_EQ(bitmap.CountChildren(), 1);
	EXPECT_EQ(bitmap.ChildAt(0), view);
	// The view has a window but no parent view, since it sits at the top level of the bitmap.
	EXPECT_EQ(view->Parent(), nullptr);
	EXPECT_FALSE(bitmap.IsLocked());

	// The window's lock and the bitmap's are one and the same, so taking either keeps other
	// threads out of both.
	ASSERT_TRUE(view->Window()->Lock());
	EXPECT_TRUE(bitmap.IsLocked());
	// Another thread waits for the bitmap while we hold it.
	std::atomic<bool> locked{false};
	std::thread other([&] {
		if (bitmap.Lock()) {
			locked = true;
			bitmap.Unlock();
		}
	});
	EXPECT_EQ(view->Window()->LockWithTimeout(0), B_OK);	// recursive for us
	// Gives back only the inner of two nested locks, so the other thread must still be waiting.
	// The outer one has to go before join, or that thread would never finish.
	view->Window()->Unlock();
	EXPECT_FALSE(locked);
	view->Window()->Unlock();
	other.join();
	EXPECT_TRUE(locked);
	EXPECT_FALSE(bitmap.IsLocked());
}


TEST(BitmapTest, BitmapWithoutViewsHasNoLock)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32);
	EXPECT_FALSE(bitmap.Lock());
	BView* view = new BView(BRect(0, 0, 9, 9), "", B_FOLLOW_NONE, 0);
	bitmap.AddChild(view);	// refused: the view stays ours
	EXPECT_EQ(view->Window(), nullptr);
	EXPECT_EQ(bitmap.CountChildren(), 0);
	// The bitmap was made without accepting views and did not take this one, so the test has to
	// delete it.
	delete view;
}


TEST(BitmapTest, DeletingTheBitmapDeletesItsViews)
{
	bool deleted = false;
	{
		BBitmap bitmap(BRect(0, 0, 9, 9), B_CMAP8, true);
		bitmap.AddChild(new DeletionView(&deleted));
		EXPECT_FALSE(deleted);
	}
	EXPECT_TRUE(deleted);

	bool removed = false;
	DeletionView* view = new DeletionView(&removed);
	{
		BBitmap bitmap(BRect(0, 0, 9, 9), B_CMAP8, true);
		bitmap.AddChild(view);
		// Removing a view hands it back to the caller: it outlives the bitmap, no longer has a
		// window, and must be deleted here.
		EXPECT_TRUE(bitmap.RemoveChild(view));
	}
	EXPECT_FALSE(removed);
	EXPECT_EQ(view->Window(), nullptr);
	delete view;
	EXPECT_TRUE(removed);
}
