// The flattened forms: the reference files, every legal form, and bytes that lie.
#include <DataIO.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks how BMessage is flattened to bytes and read back, both against reference files and
// against bytes built or damaged in the tests. PrefExample and EveryType build known messages,
// Flat turns a message into a vector, and the tests compare those vectors or feed them, whole or
// altered, to Unflatten. Input usually goes in twice, once as a buffer and once as a stream,
// because both readers must agree. Damage is done at fixed byte offsets, so a change to the
// written layout or to the example fields moves every such offset. Tests on the MessageVectorTest
// fixture need the reference folder; the plain MessageFormatsTest ones build their own input.
const std::string kVectorFolder = std::string(PELMORA_SHARED_DIR) + "/vectors";

// The tests against the reference files, which live beside the source tree, not in it: without
// the folder they are skipped, as the colour map's test is; a file missing from it fails.
class MessageVectorTest : public testing::Test {
protected:
	// A skip issued in SetUp also keeps the test body from running, so the bodies can take the
	// folder for granted.
	void SetUp() override
	{
		if (!std::filesystem::is_directory(kVectorFolder))
			GTEST_SKIP() << "no reference files at " << kVectorFolder;
	}
};

// A missing file and an empty one both end as an empty vector and a recorded failure. The failure
// does not stop the caller, so a test that goes on to write at offsets in the result asserts first
// that it is not empty.
std::vector<char>
ReadVector(const char* name)
{
	std::string path = kVectorFolder + "/" + name;
	std::ifstream in(path, std::ios::binary);
	// Stream buffer iterators copy every byte unchanged; formatted reading would drop bytes that
	// look like white space.
	std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	if (bytes.empty())
		ADD_FAILURE() << "no test vector at " << path;
	return bytes;
}

// The size is asked for first because Flatten writes into memory the caller provides. The check
// inside is an EXPECT, so after a failed Flatten the vector still comes back, with whatever it
// holds.
std::vector<char>
Flat(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	// A negative size, which would be an error code, must not reach the vector's constructor,
	// where it would turn into a huge unsigned length.
	std::vector<char> buffer(size > 0 ? size : 0);
	EXPECT_EQ(message.Flatten(buffer.data(), size), B_OK);
	return buffer;
}

// Flattens to 62 bytes: a 17-byte header, 22 for start_level (flags 1, type 4, data size 1, name
// length 1, name 11, value 4), 22 for version (7 before the name, name 7, item length 4, text with
// NUL 4) and 1 terminator. The offsets in the damage tests rest on these fields and their order.
BMessage
PrefExample()
{
	BMessage message('pref');
	message.AddInt32("start_level", 1);
	message.AddString("version", "2.0");
	return message;
}

// A message with every type, some with several items, some past the mini-data limits.
BMessage
EveryType()
{
	BMessage message('test');
	message.AddBool("bool", true);
	message.AddBool("bool", false);
	message.AddInt8("int8", -5);
	message.AddInt16("int16", -1234);
	message.AddInt32("int32", -123456789);
	message.AddInt32("int32", 7);
	message.AddInt64("int64", -1234567890123LL);
	message.AddFloat("float", 1.5f);
	message.AddDouble("double", -2.25);
	message.AddString("string", "");
	message.AddString("string", "hello");
	// With its NUL this item is 301 bytes, more than a one-byte data size can tell.
	message.AddString("long string", std::string(300, 'x').c_str());
	message.AddPoint("point", BPoint(3, -4));
	message.AddRect("rect", BRect(1, 2, 3, 4));
	// 300 items do not fit a one-byte count. The cast wraps, so item 299 is stored as 299 - 256 =
	// 43, and ExpectEveryType applies the same cast when it looks.
	for (int32 i = 0; i < 300; i++)
		message.AddInt8("many", (int8)i);
	const char raw[] = {1, 2, 3};
	// The false marks the items as not of a fixed size, so this three-byte item takes the
	// variable-size path that strings take.
	message.AddData("raw", B_RAW_TYPE, raw, 3, false);
	BMessage inner('innr');
	inner.AddString("deep", "value");
	message.AddMessage("message", &inner);
	return message;
}

// Mirrors EveryType field by field, so a change there needs its match here, the count of names at
// the end included. It serves for originals, copies and messages read back alike.
void
ExpectEveryType(const BMessage& message)
{
	EXPECT_EQ(message.what, (uint32)'test');
	bool b;
	EXPECT_EQ(message.FindBool("bool", 0, &b), B_OK);
	EXPECT_TRUE(b);
	EXPECT_EQ(message.FindBool("bool", 1, &b), B_OK);
	EXPECT_FALSE(b);
	int8 i8;
	EXPECT_EQ(message.FindInt8("int8", &i8), B_OK);
	EXPECT_EQ(i8, -5);
	int16 i16;
	EXPECT_EQ(message.FindInt16("int16", &i16), B_OK);
	EXPECT_EQ(i16, -1234);
	int32 i32;
	EXPECT_EQ(message.FindInt32("int32", 0, &i32), B_OK);
	EXPECT_EQ(i32, -123456789);
	EXPECT_EQ(message.FindInt32("int32", 1, &i32), B_OK);
	EXPECT_EQ(i32, 7);
	int64 i64;
	EXPECT_EQ(message.FindInt64("int64", &i64), B_OK);
	EXPECT_EQ(i64, -1234567890123LL);
	float f;
	EXPECT_EQ(message.FindFloat("float", &f), B_OK);
	// Exact comparison is right here: 1.5 and -2.25 have exact binary forms, so any difference is
	// a changed byte and not rounding.
	EXPECT_EQ(f, 1.5f);
	double d;
	EXPECT_EQ(message.FindDouble("double", &d), B_OK);
	EXPECT_EQ(d, -2.25);
	const char* s;
	EXPECT_EQ(message.FindString("string", 0, &s), B_OK);
	EXPECT_STREQ(s, "");
	EXPECT_EQ(message.FindString("string", 1, &s), B_OK);
	EXPECT_STREQ(s, "hello");
	EXPECT_EQ(message.FindString("long string", &s), B_OK);
	EXPECT_EQ(std::string(s), std::string(300, 'x'));
	BPoint p;
	EXPECT_EQ(message.FindPoint("point", &p), B_OK);
	EXPECT_EQ(p, BPoint(3, -4));
	BRect r;
	EXPECT_EQ(message.FindRect("rect", &r), B_OK);
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	type_code type;
	int32 count;
	EXPECT_EQ(message.GetInfo("many", &type, &count), B_OK);
	EXPECT_EQ(type, (type_code)B_INT8_TYPE);
	EXPECT_EQ(count, 300);
	EXPECT_EQ(message.FindInt8("many", 299, &i8), B_OK);
	EXPECT_EQ(i8, (int8)299);
	const void* data;
	ssize_t size;
	EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
	// An ASSERT, since the memcmp below reads three bytes. It leaves only this helper; the calling
	// test carries on.
	ASSERT_EQ(size, 3);
	EXPECT_EQ(memcmp(data, "\1\2\3", 3), 0);
	BMessage inner;
	EXPECT_EQ(message.FindMessage("message", &inner), B_OK);
	EXPECT_EQ(inner.what, (uint32)'innr');
	EXPECT_EQ(inner.FindString("deep", &s), B_OK);
	EXPECT_STREQ(s, "value");
	// Names are counted, not items: bool, int32, string and many hold several items each but count
	// once.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 14);
}

}	// namespace

TEST_F(MessageVectorTest, WriterProducesTheReferenceBytes)
{
	std::vector<char> expected = ReadVector("pref_r5_le_mini.bin");
	ASSERT_EQ(expected.size(), 62u);
	BMessage message = PrefExample();
	EXPECT_EQ(message.FlattenedSize(), 62);
	EXPECT_EQ(Flat(message), expected);

	// The stream writer has to give the same 62 bytes as the buffer writer and report that number
	// through its second argument.
	BMallocIO stream;
	ssize_t written = 0;
	EXPECT_EQ(message.Flatten(&stream, &written), B_OK);
	EXPECT_EQ(written, 62);
	ASSERT_EQ(stream.BufferLength(), 62u);
	EXPECT_EQ(memcmp(stream.Buffer(), expected.data(), 62), 0);

	// One byte less than needed must be refused outright, not filled with a cut-off message.
	std::vector<char> small(61);
	EXPECT_NE(message.Flatten(small.data(), 61), B_OK);
}

// Whole vectors are compared, so this also pins the header of a default-constructed message, its
// what included.
TEST_F(MessageVectorTest, EmptyMessageMatchesTheBeOSBytes)
{
	std::vector<char> expected = ReadVector("empty_r5_le_from_beos_era_rsrc.bin");
	BMessage empty;
	EXPECT_EQ(Flat(empty), expected);
}

TEST_F(MessageVectorTest, ReaderAcceptsEveryLegalForm)
{
	for (const char* name : {"pref_r5_le_mini.bin", "pref_r5_le_maxi.bin", "pref_haiku_le.bin"}) {
		SCOPED_TRACE(name);
		std::vector<char> bytes = ReadVector(name);
		ASSERT_FALSE(bytes.empty());
		BMessage message;
		ASSERT_EQ(message.Unflatten(bytes.data(), bytes.size()), B_OK);
		EXPECT_EQ(message.what, (uint32)'pref');
		int32 level = 0;
		EXPECT_EQ(message.FindInt32("start_level", &level), B_OK);
		EXPECT_EQ(level, 1);
		const char* version = nullptr;
		EXPECT_EQ(message.FindString("version", &version), B_OK);
		EXPECT_STREQ(version, "2.0");
		EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
		// Whatever it was read from, it is written in the one form.
		EXPECT_EQ(Flat(message), ReadVector("pref_r5_le_mini.bin"));

		// The same bytes through the stream reader; comparing the flattened results covers every
		// field at once.
		BMessage fromStream;
		BMemoryIO stream(bytes.data(), bytes.size());
		ASSERT_EQ(fromStream.Unflatten(&stream), B_OK);
		EXPECT_EQ(Flat(fromStream), Flat(message));

		// Without a length argument the reader has only the size in the header to tell it where
		// the message ends.
		BMessage trusting;
		ASSERT_EQ(trusting.Unflatten(bytes.data()), B_OK);
		EXPECT_EQ(Flat(trusting), Flat(message));
	}

	std::vector<char> types = ReadVector("types_r5_le_from_beos_era_rsrc.bin");
	BMessage message;
	ASSERT_EQ(message.Unflatten(types.data(), types.size()), B_OK);
	const char* text = nullptr;
	EXPECT_EQ(message.FindString("types", &text), B_OK);
	EXPECT_STREQ(text, "application/zip");
	EXPECT_EQ(message.what, 0u);
	// BeOS left garbage in the padding; we write zeros there, and nothing else differs.
	std::vector<char> ours = Flat(message);
	// The loop below indexes both vectors with one counter, so their lengths must agree first.
	ASSERT_EQ(ours.size(), types.size());
	for (size_t i = 0; i < ours.size(); i++) {
		// The padding follows from the layout: header 17, then flags 1, type 4, data size 1, name
		// length 1 and the name "types" 5 make 29; the item length brings it to 33 and the text
		// with its NUL, 16 bytes, to 49. Length and text are 20 bytes, padded to 24, so bytes 49
		// to 52 are padding.
		if (i >= 49 && i < 53)
			EXPECT_EQ(ours[i], 0);
		else
			EXPECT_EQ(ours[i], types[i]) << "byte " << i;
	}

	std::vector<char> empty = ReadVector("empty_r5_le_from_beos_era_rsrc.bin");
	// Gives the message a field that reading an empty message has to remove: Unflatten replaces
	// the contents and does not merge into them.
	message.AddInt32("left over", 1);
	ASSERT_EQ(message.Unflatten(empty.data(), empty.size()), B_OK);
	EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageFormatsTest, EveryTypeRoundTripsThroughBufferAndStream)
{
	BMessage original = EveryType();
	// Checking the original first separates a fault in adding or finding from one in flattening.
	ExpectEveryType(original);
	std::vector<char> flat = Flat(original);

	BMessage copy;
	ASSERT_EQ(copy.Unflatten(flat.data(), flat.size()), B_OK);
	ExpectEveryType(copy);
	// Flattening the copy again must give identical bytes, which also catches a change in field
	// order that the finds would not notice.
	EXPECT_EQ(Flat(copy), flat);

	// A stream that holds stale bytes after the message: only the message is read.
	BMallocIO stream;
	original.Flatten(&stream);
	// Flatten left the position at the end of the message, so these 11 bytes land right behind it.
	stream.Write("stale bytes", 11);
	stream.Seek(0, SEEK_SET);
	BMessage fromStream;
	ASSERT_EQ(fromStream.Unflatten(&stream), B_OK);
	ExpectEveryType(fromStream);
	// The reader must stop exactly at the message's end, so that whatever follows in a stream can
	// be read next.
	EXPECT_EQ(stream.Position(), (off_t)flat.size());

	BMessage assigned;
	assigned = original;
	ExpectEveryType(assigned);
	BMessage constructed(original);
	ExpectEveryType(constructed);
}

TEST(MessageFormatsTest, BigEndianR5IsSwappedToHostOrder)
{
	// The pref example written by a big-endian machine: every multi-byte number reversed.
	const uint8 bytes[] = {
		'F', 'O', 'B', '1', 0xA4, 0x65, 0x72, 0x71, 0, 0, 0, 82, 'p', 'r', 'e', 'f', 0x01,
		0x0F, 'L', 'O', 'N', 'G', 4, 11, 's', 't', 'a', 'r', 't', '_', 'l', 'e', 'v', 'e', 'l',
		0, 0, 0, 5,
		0x0F, 'S', 'H', 'R', 'T', 2, 1, 'h', 0x12, 0x34,
		0x0F, 'D', 'B', 'L', 'E', 8, 1, 'd', 0x3F, 0xF8, 0, 0, 0, 0, 0, 0,
		0x0B, 'C', 'S', 'T', 'R', 8, 1, 's', 0, 0, 0, 3, 'a', 'b', 0, 0,
		0
	};
	BMessage message;
	// The stated size of 82 is the header's 17, records of 22, 10, 16 and 16 bytes, and the
	// terminator. Names and text keep their order; the numbers are swapped, the string's item
	// length of 3 among them. The string record's flags are 0x0B, without the 0x04 that the three
	// fixed-size records carry.
	ASSERT_EQ(message.Unflatten((const char*)bytes, sizeof(bytes)), B_OK);
	EXPECT_EQ(message.what, (uint32)'pref');
	int32 level = 0;
	EXPECT_EQ(message.FindInt32("start_level", &level), B_OK);
	EXPECT_EQ(level, 5);
	int16 h = 0;
	EXPECT_EQ(message.FindInt16("h", &h), B_OK);
	EXPECT_EQ(h, 0x1234);
	double d = 0;
	EXPECT_EQ(message.FindDouble("d", &d), B_OK);
	EXPECT_EQ(d, 1.5);
	const char* s = nullptr;
	EXPECT_EQ(message.FindString("s", &s), B_OK);
	EXPECT_STREQ(s, "ab");
}

TEST_F(MessageVectorTest, OtherFormatsAreNotMessages)
{
	std::vector<char> haiku = ReadVector("pref_haiku_le.bin");
	struct Case {
		const char* name;
		std::vector<char> bytes;
	} cases[] = {
		{"dano le", {'2', 'B', 'O', 'F', 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"dano be", {'F', 'O', 'B', '2', 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0}},
		{"haiku be", {'1', 'F', 'M', 'H'}},
		{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!',
			'!', '!'}},
	};
	for (auto& c : cases) {
		SCOPED_TRACE(c.name);
		// This case borrows everything after the magic from the little-endian file, so that only
		// the first four bytes mark it as foreign.
		if (std::string(c.name) == "haiku be")
			c.bytes.insert(c.bytes.end(), haiku.begin() + 4, haiku.end());
		// Starts with a field in it, so that IsEmpty below proves the refused read cleared the
		// message.
		BMessage message('keep');
		message.AddInt32("old", 1);
		EXPECT_EQ(message.Unflatten(c.bytes.data(), c.bytes.size()), B_NOT_A_MESSAGE);
		EXPECT_TRUE(message.IsEmpty());
		BMemoryIO stream(c.bytes.data(), c.bytes.size());
		EXPECT_EQ(message.Unflatten(&stream), B_NOT_A_MESSAGE);
		EXPECT_EQ(stream.Position(), 4);	// read no further than the magic
	}
}

// Tries each length from 0 up to one byte short of the file. No cut may pass as a shorter valid
// message, and unlike a clash of types, a cut leaves no fields behind.
TEST_F(MessageVectorTest, EveryTruncationIsRefusedAndLeavesTheMessageEmpty)
{
	for (const char* name : {"pref_r5_le_mini.bin", "pref_r5_le_maxi.bin", "pref_haiku_le.bin"}) {
		std::vector<char> bytes = ReadVector(name);
		for (size_t length = 0; length < bytes.size(); length++) {
			SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
			// A heap block of exactly `length` bytes, so that AddressSanitizer sees any overread.
			std::vector<char> cut(bytes.begin(), bytes.begin() + length);
			BMessage message;
			message.AddInt32("old", 1);
			EXPECT_NE(message.Unflatten(cut.data(), cut.size()), B_OK);
			EXPECT_TRUE(message.IsEmpty());

			BMemoryIO stream(cut.data(), cut.size());
			BMessage fromStream;
			EXPECT_NE(fromStream.Unflatten(&stream), B_OK);
			EXPECT_TRUE(fromStream.IsEmpty());
		}
	}
}

TEST_F(MessageVectorTest, LyingSizesAndCountsAreRefused)
{
	std::vector<char> good = ReadVector("pref_r5_le_mini.bin");
	ASSERT_FALSE(good.empty());
	// Offsets into the 62-byte example: 8 is the flattened size, 0x16 the int32 record's data
	// size, 0x17 its name length, 0x35 the string's item length, 0x3C its NUL and 0x3D the
	// terminator. The 100 MB row is 0x05F5E100, or 100000000, stored low byte first.
	struct Case {
		const char* what;
		size_t offset;
		std::vector<uint8> bytes;
	} cases[] = {
		{"flattened size beyond the input", 8, {0xFF, 0x00, 0x00, 0x00}},
		{"flattened size of 100 MB", 8, {0x00, 0xE1, 0xF5, 0x05}},
		{"flattened size below a header", 8, {0x05, 0x00, 0x00, 0x00}},
		{"negative flattened size", 8, {0x00, 0x00, 0x00, 0x80}},
		{"int32 data size past the end", 0x16, {0xF0}},
		{"int32 data size not its type's", 0x16, {0x03}},
		{"string item size past its field", 0x35, {0x40, 0x00, 0x00, 0x00}},
		{"string without its NUL", 0x3C, {'!'}},
		{"name longer than the message", 0x17, {0xFF}},
		{"no terminator", 0x3D, {0x01}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// Each case damages a fresh copy, so that one lie cannot hide another.
		std::vector<char> bytes = good;
		memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
		BMessage message;
		EXPECT_NE(message.Unflatten(bytes.data(), bytes.size()), B_OK);
		int32 level;
		const char* version;
		// Nothing inconsistent is ever visible: at most the fields before the damage.
		EXPECT_NE(message.FindString("version", &version), B_OK);
		// When the damage lies in the string record, start_level may already have been read. It
		// may then be present, but only with its true value.
		if (message.FindInt32("start_level", &level) == B_OK) {
			EXPECT_EQ(level, 1);
		}
		BMemoryIO stream(bytes.data(), bytes.size());
		BMessage fromStream;
		EXPECT_NE(fromStream.Unflatten(&stream), B_OK);
	}

	// A multi-item field whose count does not divide its data.
	BMessage two;
	two.AddInt32("a", 1);
	two.AddInt32("a", 2);
	std::vector<char> flat = Flat(two);
	// Byte 17 is the first record's flags. 0x07 lacks the 0x08 of a single-item record, so a count
	// byte follows the four type bytes, at 17 + 1 + 4 = 22. If the writer chose another form, the
	// next line would damage something else.
	ASSERT_EQ((uint8)flat[17], 0x07);
	flat[22] = 3;	// count 3 for 8 bytes
	BMessage message;
	// The data size still says 8 bytes, and 8 cannot be split into 3 equal items.
	EXPECT_NE(message.Unflatten(flat.data(), flat.size()), B_OK);
	EXPECT_TRUE(message.IsEmpty());
}

TEST_F(MessageVectorTest, HaikuHeaderThatLiesIsRefused)
{
	std::vector<char> good = ReadVector("pref_haiku_le.bin");
	ASSERT_FALSE(good.empty());
	// The first field record starts at 0x44, with its name length at 2, item count at 8 and data
	// offset at 16 within it. Name length 3 makes the name end on the 'a' of "sta", where a NUL
	// belongs; count 3 does not divide the 4 bytes of one int32.
	struct Case {
		const char* what;
		size_t offset;
		std::vector<uint8> bytes;
	} cases[] = {
		{"no valid flag", 8, {0x00}},
		{"pass by area", 8, {0x81}},
		{"data size past the input", 36, {0xFF, 0xFF, 0x00, 0x00}},
		{"huge field count", 40, {0xFF, 0xFF, 0xFF, 0x0F}},
		{"field offset past the data", 0x44 + 16, {0xF0}},
		{"name without its NUL", 0x44 + 2, {0x03}},
		{"fixed count that does not divide", 0x44 + 8, {0x03}},
		{"string item size past its field", 0x8C, {0x40}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<char> bytes = good;
		memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
		BMessage message;
		EXPECT_NE(message.Unflatten(bytes.data(), bytes.size()), B_OK);
		const char* version;
		// The string is the second field, so damage to the header, to the first field or to the
		// string itself must all keep it from showing.
		EXPECT_NE(message.FindString("version", &version), B_OK);
		BMemoryIO stream(bytes.data(), bytes.size());
		BMessage fromStream;
		EXPECT_NE(fromStream.Unflatten(&stream), B_OK);
	}
}

TEST(MessageFormatsTest, FieldLevelFailureKeepsTheFieldsReadSoFar)
{
	// Two records under one name with different types: the second cannot be added.
	BMessage first('pref');
	first.AddInt32("a", 1);
	first.AddInt32("x", 2);
	std::vector<char> flat = Flat(first);
	// Rename "x" to "a": the second record now clashes.
	size_t at = 17 + 1 + 4 + 1 + 1 + 1 + 4 + 1 + 4 + 1 + 1;
	// The offset adds up to 36: header 17, the whole first record 12, then flags, type, data size
	// and name length of the second, 7 bytes. The check catches a layout change before the wrong
	// byte is renamed.
	ASSERT_EQ(flat[at], 'x');
	flat[at] = 'a';
	BMessage message;
	EXPECT_EQ(message.Unflatten(flat.data(), flat.size()), B_OK);	// same type: appended
	int32 count = 0;
	type_code type;
	EXPECT_EQ(message.GetInfo("a", &type, &count), B_OK);
	EXPECT_EQ(count, 2);

	BMessage mixed('pref');
	mixed.AddInt32("a", 1);
	mixed.AddFloat("x", 2);
	flat = Flat(mixed);
	// The same offset holds, since the records differ only in the type code and value of the
	// second one, and neither moves its name.
	flat[at] = 'a';
	// The clash is reported, but the int32 read before it stays, and the float leaves no trace
	// under either name.
	EXPECT_EQ(message.Unflatten(flat.data(), flat.size()), B_BAD_TYPE);
	int32 value = 0;
	EXPECT_EQ(message.FindInt32("a", &value), B_OK);
	EXPECT_EQ(value, 1);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
}

TEST(MessageFormatsTest, HundredMegabytesOfGarbageAreRefusedWithoutReadingThemAll)
{
	std::vector<char> garbage(100 * 1024 * 1024, '\x5A');
	memcpy(garbage.data(), "1BOF", 4);
	// A header that claims the whole garbage: the record list must still be refused.
	uint32 size = (uint32)garbage.size();
	memcpy(garbage.data() + 8, &size, 4);
	BMessage message;
	EXPECT_NE(message.Unflatten(garbage.data(), garbage.size()), B_OK);
	EXPECT_TRUE(message.IsEmpty());

	// Spoils only the magic. The position afterwards shows that the stream reader gave up after
	// four bytes, whatever size the header claims.
	garbage[0] = 'X';
	BMemoryIO stream(garbage.data(), garbage.size());
	EXPECT_EQ(message.Unflatten(&stream), B_NOT_A_MESSAGE);
	EXPECT_EQ(stream.Position(), 4);
}

TEST_F(MessageVectorTest, StreamHeaderThatClaimsMoreThanTheStreamHolds)
{
	std::vector<char> bytes = ReadVector("pref_r5_le_mini.bin");
	ASSERT_FALSE(bytes.empty());
	// Close to the largest int32 yet still positive, so a test for negative sizes does not catch
	// it; the reader has to notice that the stream holds only 62 bytes.
	uint32 huge = 0x7FFFFFF0;
	memcpy(bytes.data() + 8, &huge, 4);
	BMemoryIO stream(bytes.data(), bytes.size());
	BMessage message;
	EXPECT_EQ(message.Unflatten(&stream), B_BAD_DATA);
	EXPECT_TRUE(message.IsEmpty());
}
