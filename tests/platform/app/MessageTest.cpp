// The field API: adding, finding, replacing, testing and removing typed fields.
#include <Message.h>

#include <gtest/gtest.h>

// The error rules of adding, finding, replacing and testing, as a table.
TEST(MessageTest, ErrorRules)
{
	BMessage m;
	ASSERT_EQ(m.AddInt32("n", 1), B_OK);
	ASSERT_EQ(m.AddInt32("n", 2), B_OK);
	ASSERT_EQ(m.AddString("s", "one"), B_OK);
	int32 i = -1;
	const char* s = nullptr;
	// 260 characters, more than the 255 that a one-byte name length can hold.
	const char longName[] = "0123456789012345678901234567890123456789012345678901234567890123456789"
		"0123456789012345678901234567890123456789012345678901234567890123456789"
		"0123456789012345678901234567890123456789012345678901234567890123456789"
		"01234567890123456789012345678901234567890123456789";

	// The calls run while the array is being initialised, from top to bottom, and the loop
	// afterwards only compares. The order of rows therefore matters: the replaces and removes come
	// after the finds. Some rows fix which error wins: an absent name is reported before a bad
	// index, and a wrong type before an index past the end.
	struct Rule {
		const char* what;
		status_t result;
		status_t expected;
	} rules[] = {
		{"add under another type", m.AddInt8("n", 1), B_BAD_TYPE},
		{"add string under int32", m.AddString("n", "x"), B_BAD_TYPE},
		{"add with null name", m.AddInt32(nullptr, 1), B_BAD_VALUE},
		{"add null string", m.AddString("t", nullptr), B_BAD_VALUE},
		{"add no bytes", m.AddData("d", B_RAW_TYPE, "x", 0), B_BAD_VALUE},
		{"add null data", m.AddData("d", B_RAW_TYPE, nullptr, 4), B_BAD_VALUE},
		{"add wrong size to fixed", m.AddData("n", B_INT32_TYPE, "xy", 2), B_BAD_VALUE},
		{"add name too long", m.AddInt32(longName, 1), B_BAD_VALUE},
		{"find index 0", m.FindInt32("n", &i), B_OK},
		{"find index 1", m.FindInt32("n", 1, &i), B_OK},
		{"find past the end", m.FindInt32("n", 2, &i), B_BAD_INDEX},
		{"find negative index", m.FindInt32("n", -1, &i), B_BAD_INDEX},
		{"find absent name", m.FindInt32("absent", &i), B_NAME_NOT_FOUND},
		{"find absent name, index 3", m.FindInt32("absent", 3, &i), B_NAME_NOT_FOUND},
		{"find under another type", m.FindInt8("n", (int8*)&i), B_BAD_TYPE},
		{"find another type past the end", m.FindString("n", 9, &s), B_BAD_TYPE},
		{"find null name", m.FindInt32(nullptr, &i), B_BAD_VALUE},
		{"find any type", m.FindData("n", B_ANY_TYPE, (const void**)&s, nullptr), B_OK},
		{"replace index 1", m.ReplaceInt32("n", 1, 20), B_OK},
		{"replace past the end", m.ReplaceInt32("n", 2, 30), B_BAD_INDEX},
		{"replace absent name", m.ReplaceInt32("absent", 0, 1), B_NAME_NOT_FOUND},
		{"replace under another type", m.ReplaceString("n", 0, "x"), B_BAD_TYPE},
		{"replace string longer", m.ReplaceString("s", "three"), B_OK},
		{"remove past the end", m.RemoveData("n", 5), B_BAD_INDEX},
		{"remove absent name", m.RemoveName("absent"), B_NAME_NOT_FOUND},
	};
	for (const Rule& rule : rules)
		EXPECT_EQ(rule.result, rule.expected) << rule.what;

	EXPECT_EQ(m.FindInt32("absent", &i), B_NAME_NOT_FOUND);
	EXPECT_EQ(i, 0);	// cleared even when not found
	EXPECT_EQ(m.FindInt32("n", 1, &i), B_OK);
	EXPECT_EQ(i, 20);	// replaced in place, never appended
	int32 count = 0;
	type_code type;
	EXPECT_EQ(m.GetInfo("n", &type, &count), B_OK);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(m.FindString("s", &s), B_OK);
	EXPECT_STREQ(s, "three");

	// The calls run here, after the rule table, and "n" still has two items because the removal at
	// index 5 failed.
	struct HasRule {
		const char* what;
		bool result;
		bool expected;
	} hasRules[] = {
		{"has index 0", m.HasInt32("n"), true},
		{"has index 1", m.HasInt32("n", 1), true},
		{"has past the end", m.HasInt32("n", 2), false},
		{"has another type", m.HasInt8("n"), false},
		{"has absent", m.HasString("absent"), false},
		{"has negative index", m.HasInt32("n", -1), false},
	};
	for (const HasRule& rule : hasRules)
		EXPECT_EQ(rule.result, rule.expected) << rule.what;

	// Removing an item moves the later ones down, so the 20 that was at index 1 is now found at
	// index 0.
	EXPECT_EQ(m.RemoveData("n", 0), B_OK);
	EXPECT_EQ(m.FindInt32("n", &i), B_OK);
	EXPECT_EQ(i, 20);
	EXPECT_EQ(m.RemoveData("n", 0), B_OK);	// the last item takes the field with it
	EXPECT_EQ(m.FindInt32("n", &i), B_NAME_NOT_FOUND);
	EXPECT_EQ(m.AddInt8("n", 1), B_OK);	// the name is free for another type now
}

TEST(MessageTest, GetInfoByTypeAndIndex)
{
	BMessage m;
	m.AddInt32("a", 1);
	m.AddString("b", "x");
	m.AddInt32("c", 1);
	m.AddInt32("c", 2);
	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// The index counts only fields of the type asked for: among a, b and c the int32 fields are a
	// and c, so index 1 is c. With B_ANY_TYPE every field counts, and index 1 is b.
	EXPECT_EQ(m.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(count, 2);
	EXPECT_EQ(m.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "b");
	EXPECT_EQ(type, (type_code)B_STRING_TYPE);
	// Two int32 fields exist, so index 2 is merely past the end; with no float field at all, the
	// next call reports the type instead.
	EXPECT_EQ(m.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(m.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);
	bool fixed = false;
	// This overload tells whether the items have a fixed size, which strings do not.
	EXPECT_EQ(m.GetInfo("b", &type, &fixed), B_OK);
	EXPECT_FALSE(fixed);
	// Two names, though "a" and "c" hold three items between them.
	EXPECT_EQ(m.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(m.MakeEmpty(), B_OK);
	EXPECT_TRUE(m.IsEmpty());
}

namespace {

// One fixed-size type's typed methods, as pointers, with two values to store in turn.
template<typename Value>
struct TypedMethods {
	type_code code;
	// The exact pointer types do the choosing: find and findFirst are both given
	// &BMessage::FindInt32, say, and each picks the overload that matches its own signature, with
	// or without the index.
	status_t (BMessage::*add)(const char*, Value);
	status_t (BMessage::*find)(const char*, int32, Value*) const;
	status_t (BMessage::*findFirst)(const char*, Value*) const;
	status_t (BMessage::*replace)(const char*, int32, Value);
	status_t (BMessage::*replaceFirst)(const char*, Value);
	// Default arguments do not work through a member pointer, so the index has to be passed even
	// for the first item.
	bool (BMessage::*has)(const char*, int32) const;
	// The two values must differ, or a replace that did nothing would go unnoticed.
	Value first;
	Value second;
};

template<typename Value>
void
ExpectTypedMethods(const char* type, const TypedMethods<Value>& methods)
{
	// Names the type in each failure message, as the checks below are the same lines for every
	// type.
	SCOPED_TRACE(type);
	BMessage m;
	// Both items start as the first value, so each replace below has something to change.
	ASSERT_EQ((m.*methods.add)("v", methods.first), B_OK);
	ASSERT_EQ((m.*methods.add)("v", methods.first), B_OK);
	type_code code = 0;
	int32 count = 0;
	EXPECT_EQ(m.GetInfo("v", &code, &count), B_OK);
	EXPECT_EQ(code, methods.code);
	EXPECT_EQ(count, 2);

	EXPECT_EQ((m.*methods.replace)("v", 1, methods.second), B_OK);
	// Set to the value that must not come back, so a find that succeeds without writing its result
	// fails the comparison.
	Value value = methods.first;
	EXPECT_EQ((m.*methods.find)("v", 1, &value), B_OK);
	EXPECT_EQ(value, methods.second);
	// Item 1 already holds the second value and item 0 does not yet, so the read through findFirst
	// shows that the form without an index changed item 0.
	EXPECT_EQ((m.*methods.replaceFirst)("v", methods.second), B_OK);
	value = methods.first;
	EXPECT_EQ((m.*methods.findFirst)("v", &value), B_OK);
	EXPECT_EQ(value, methods.second);
	EXPECT_TRUE((m.*methods.has)("v", 1));
	// Two items, so index 2 is the first one past the end.
	EXPECT_FALSE((m.*methods.has)("v", 2));

	// A value not found reads as the type's default.
	value = methods.first;
	EXPECT_EQ((m.*methods.find)("v", 2, &value), B_BAD_INDEX);
	EXPECT_EQ(value, Value());
	value = methods.first;
	EXPECT_EQ((m.*methods.findFirst)("absent", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(value, Value());
	// The field exists and the type is right; the missing place for the result is the only error.
	EXPECT_EQ((m.*methods.findFirst)("v", nullptr), B_BAD_VALUE);
	EXPECT_EQ((m.*methods.replace)("v", 2, methods.first), B_BAD_INDEX);
	EXPECT_EQ((m.*methods.add)(nullptr, methods.first), B_BAD_VALUE);
}

}	// namespace

TEST(MessageTest, EveryFixedSizeTypeHasTheWholeFamily)
{
	// The type has to be written out: it cannot be deduced from a braced list, and it is what
	// settles the overloaded method names inside.
	ExpectTypedMethods<bool>("bool", {B_BOOL_TYPE, &BMessage::AddBool, &BMessage::FindBool,
		&BMessage::FindBool, &BMessage::ReplaceBool, &BMessage::ReplaceBool, &BMessage::HasBool,
		false, true});
	// The two ends of the int8 range, to catch a lost sign or a value that is cut off.
	ExpectTypedMethods<int8>("int8", {B_INT8_TYPE, &BMessage::AddInt8, &BMessage::FindInt8,
		&BMessage::FindInt8, &BMessage::ReplaceInt8, &BMessage::ReplaceInt8, &BMessage::HasInt8,
		-128, 127});
	// Every byte of 0x1234 is different, as in the wider integers below, so swapped or dropped
	// bytes change the value.
	ExpectTypedMethods<int16>("int16", {B_INT16_TYPE, &BMessage::AddInt16, &BMessage::FindInt16,
		&BMessage::FindInt16, &BMessage::ReplaceInt16, &BMessage::ReplaceInt16,
		&BMessage::HasInt16, -30000, 0x1234});
	ExpectTypedMethods<int32>("int32", {B_INT32_TYPE, &BMessage::AddInt32, &BMessage::FindInt32,
		&BMessage::FindInt32, &BMessage::ReplaceInt32, &BMessage::ReplaceInt32,
		&BMessage::HasInt32, -7, 0x12345678});
	ExpectTypedMethods<int64>("int64", {B_INT64_TYPE, &BMessage::AddInt64, &BMessage::FindInt64,
		&BMessage::FindInt64, &BMessage::ReplaceInt64, &BMessage::ReplaceInt64,
		&BMessage::HasInt64, -1, 0x123456789abcdefLL});
	ExpectTypedMethods<float>("float", {B_FLOAT_TYPE, &BMessage::AddFloat, &BMessage::FindFloat,
		&BMessage::FindFloat, &BMessage::ReplaceFloat, &BMessage::ReplaceFloat,
		&BMessage::HasFloat, 1.5f, -0.25f});
	ExpectTypedMethods<double>("double", {B_DOUBLE_TYPE, &BMessage::AddDouble,
		&BMessage::FindDouble, &BMessage::FindDouble, &BMessage::ReplaceDouble,
		&BMessage::ReplaceDouble, &BMessage::HasDouble, 1e300, -2.5});
	ExpectTypedMethods<BPoint>("point", {B_POINT_TYPE, &BMessage::AddPoint, &BMessage::FindPoint,
		&BMessage::FindPoint, &BMessage::ReplacePoint, &BMessage::ReplacePoint,
		&BMessage::HasPoint, BPoint(3, -4), BPoint(-1.5f, 8)});
	// A rect not found is the invalid BRect(), not all zeros.
	ExpectTypedMethods<BRect>("rect", {B_RECT_TYPE, &BMessage::AddRect, &BMessage::FindRect,
		&BMessage::FindRect, &BMessage::ReplaceRect, &BMessage::ReplaceRect, &BMessage::HasRect,
		BRect(1, 2, 3, 4), BRect(-5, -6, 7, 8)});
}
