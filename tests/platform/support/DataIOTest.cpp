/*
 * Exercises reading, writing and seeking on memory: a BMallocIO that grows as needed, and a
 * BMemoryIO held to a block the caller owns. Running out of room or data gives a short count or 0,
 * while a forbidden write gives a negative result.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TEST(MallocIOTest, GrowsAndReadsBackWhatWasWritten)
{
	BMallocIO io;
	EXPECT_EQ(io.Write("hello", 5), 5);
	EXPECT_EQ(io.Position(), 5);
	// Writing one byte at 10 skips 5 to 9 and makes the length 11.
	EXPECT_EQ(io.WriteAt(10, "x", 1), 1);
	EXPECT_EQ(io.BufferLength(), 11u);
	EXPECT_EQ(((const char*)io.Buffer())[7], '\0');	// the gap is zeroed

	char buffer[16] = {};
	EXPECT_EQ(io.Seek(1, SEEK_SET), 1);
	EXPECT_EQ(io.Read(buffer, 4), 4);
	EXPECT_STREQ(buffer, "ello");
	EXPECT_EQ(io.ReadAt(11, buffer, 4), 0);
	EXPECT_EQ(io.Seek(-2, SEEK_END), 9);
	// From position 9 this would lead to -11, which is refused.
	EXPECT_LT(io.Seek(-20, SEEK_CUR), 0);

	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	EXPECT_EQ(io.SetSize(3), B_OK);
	EXPECT_EQ(io.BufferLength(), 3u);
}

TEST(MemoryIOTest, StaysInsideItsBlock)
{
	char block[8] = {};
	BMemoryIO io(block, sizeof(block));
	EXPECT_EQ(io.Write("0123456789", 10), 8);	// cut at the end of the block
	EXPECT_EQ(memcmp(block, "01234567", 8), 0);
	EXPECT_EQ(io.Write("x", 1), 0);

	char out[4] = {};
	EXPECT_EQ(io.ReadAt(6, out, 4), 2);
	EXPECT_EQ(out[0], '6');
	EXPECT_EQ(io.ReadAt(100, out, 4), 0);
	EXPECT_EQ(io.SetSize(9), B_BAD_VALUE);
}

TEST(MemoryIOTest, ReadOnlyBlockRefusesWrites)
{
	const char block[] = "abc";
	// The const pointer selects the read-only form; length 3 leaves out the terminator.
	BMemoryIO io((const void*)block, 3);
	EXPECT_LT(io.Write("z", 1), 0);
	EXPECT_LT(io.WriteAt(0, "z", 1), 0);
	char out[3];
	EXPECT_EQ(io.Read(out, 3), 3);
	EXPECT_EQ(memcmp(out, "abc", 3), 0);
	EXPECT_EQ(io.Read(out, 3), 0);
}
