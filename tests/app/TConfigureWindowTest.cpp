#include "AppTestSupport.h"
#include "TConfigureWindow.h"
#include "TLabelTextView.h"
#include "TTextView.h"

#include <Button.h>
#include <HeadlessAudio.h>
#include <Vandrix.h>

#include <string>
#include <vector>

class TConfigureWindowTest : public AppFixture {
protected:
	void SetUp() override
	{
		AppFixture::SetUp();
		fKeys = Main()->ConfigureWindow();
		Post(Main(), MSG_CONFIGURE);
		ASSERT_TRUE(ShownSoon(fKeys));
	}

	std::vector<std::string> Labels()
	{
		BAutolock lock(fKeys);
		std::vector<std::string> labels;
		for (int i = 0; i < 6; i++)
			labels.push_back(fKeys->RowAt(i)->TextView()->Text());
		return labels;
	}

	void Focus(int row)
	{
		BAutolock lock(fKeys);
		fKeys->RowAt(row)->TextView()->MakeFocus(true);
	}

	void Type(const char* bytes)
	{
		Display()->TypeKey(fKeys, bytes);
		ASSERT_TRUE(Idle());
	}

	// Clicks the button with this label.
	void Press(const char* label)
	{
		BPoint where;
		{
			BAutolock lock(fKeys);
			BButton* button = FindButton(fKeys->ChildAt(0), label);
			ASSERT_NE(nullptr, button) << label;
			BRect bounds = button->Bounds();
			where = fKeys->ConvertFromScreen(button->ConvertToScreen(
				BPoint(bounds.Width() / 2, bounds.Height() / 2)));
		}
		Display()->Click(fKeys, where);
		ASSERT_TRUE(Idle());
	}

	static BButton* FindButton(BView* view, const char* label)
	{
		BButton* button = dynamic_cast<BButton*>(view);
		if (button != nullptr && strcmp(button->Label(), label) == 0)
			return button;
		for (int32 i = 0; i < view->CountChildren(); i++) {
			if (BButton* found = FindButton(view->ChildAt(i), label))
				return found;
		}
		return nullptr;
	}

	TConfigureWindow* fKeys = nullptr;
};


TEST_F(TConfigureWindowTest, FieldsShowTheDefaultBindings)
{
	EXPECT_EQ((std::vector<std::string>{"J", "L", "O", "U", "K", "<SPACE>"}), Labels());
	BAutolock lock(fKeys);
	EXPECT_STREQ("Configure Keys...", fKeys->Title());
	EXPECT_EQ(BRect(0, 0, 190, 290), fKeys->Bounds());
	const int8 keys[] = {'J', 'L', 'O', 'U', 'K', ' '};
	for (int i = 0; i < 6; i++)
		EXPECT_EQ(keys[i], fKeys->RowAt(i)->Key()) << i;
	// Rows 35 apart from y = 25 in the box at (10, 10).
	for (int i = 0; i < 6; i++) {
		BPoint origin = fKeys->ConvertFromScreen(fKeys->RowAt(i)->ConvertToScreen(BPoint(0, 0)));
		EXPECT_EQ(BPoint(25, 35 + 35 * i), origin) << i;
	}
}

TEST_F(TConfigureWindowTest, AFreeKeyIsTakenInUpperCase)
{
	int32 beeps = BPrivate::beep_count();
	Focus(0);
	Type("a");
	EXPECT_EQ("A", Labels()[0]);
	EXPECT_EQ('A', WithMain([this]() {
		BAutolock lock(fKeys);
		return fKeys->RowAt(0)->Key();
	}));
	EXPECT_EQ(beeps, BPrivate::beep_count());

	Focus(1);
	const char left[] = {B_LEFT_ARROW, 0};
	Type(left);
	EXPECT_EQ("<LEFT>", Labels()[1]);
}

// Each row's key, in either case, is refused with a beep in another row and in its own, and
// KeyUniqueQ knows it; a free key and an arrow are unique.
TEST_F(TConfigureWindowTest, EveryRowsKeyIsRefusedWithABeep)
{
	struct Case {
		const char* action;
		const char* key;	// upper case
		const char* lower;
		int typedInto;		// the row the key is typed into
	};
	// Rows top to bottom: left, right, cw, ccw, fast, drop.
	const Case cases[] = {
		{"left", "J", "j", 0}, {"right", "L", "l", 0}, {"cw", "O", "o", 5},
		{"ccw", "U", "u", 2}, {"fast", "K", "k", 1}, {"drop", " ", " ", 4},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.action);
		for (const char* bytes : {c.key, c.lower}) {
			std::vector<std::string> before = Labels();
			int32 beeps = BPrivate::beep_count();
			Focus(c.typedInto);
			Type(bytes);
			EXPECT_EQ(beeps + 1, BPrivate::beep_count()) << "\"" << bytes << "\"";
			EXPECT_EQ(before, Labels()) << "\"" << bytes << "\"";
			BAutolock lock(fKeys);
			EXPECT_FALSE(fKeys->KeyUniqueQ(bytes[0])) << "\"" << bytes << "\"";
		}
	}
	BAutolock lock(fKeys);
	EXPECT_TRUE(fKeys->KeyUniqueQ('a'));
	EXPECT_TRUE(fKeys->KeyUniqueQ(B_LEFT_ARROW));
}

TEST_F(TConfigureWindowTest, AKeyIsBoundAsTheGameWillMatchIt)
{
	struct Case {
		const char* bytes;
		char latin;
		const char* label;	// nullptr: refused with a beep
	};
	const Case cases[] = {
		{"\xd1\x84", 'a', "A"},		// the A key on Russian binds A
		{"\xd0\xb4", 'l', nullptr},	// the L key, which "right" holds
		{"\xd1\x85", 0, nullptr},		// a key that types nothing on the Latin layout
		{"\xd0\xb7", 'p', "P"},
	};
	for (const Case& c : cases) {
		std::vector<std::string> before = Labels();
		int32 beeps = BPrivate::beep_count();
		Focus(0);
		Display()->TypeLayoutKey(fKeys, c.bytes, c.latin);
		ASSERT_TRUE(Idle());
		if (c.label == nullptr) {
			EXPECT_EQ(beeps + 1, BPrivate::beep_count()) << c.bytes;
			EXPECT_EQ(before, Labels()) << c.bytes;
		} else {
			EXPECT_EQ(beeps, BPrivate::beep_count()) << c.bytes;
			EXPECT_EQ(c.label, Labels()[0]) << c.bytes;
			EXPECT_EQ(c.label[0], WithMain([this]() {
				BAutolock lock(fKeys);
				return fKeys->RowAt(0)->Key();
			})) << c.bytes;
		}
	}
}

// Keys of real layouts as the display delivers them: a key binds the first byte of what it types.
TEST_F(TConfigureWindowTest, AKeyOfARealLayoutBindsTheFirstByteOfItsCharacter)
{
	struct Case {
		int row;
		const char* layouts;
		int32 group;
		char usKeycap;
		const char* label;	// nullptr: refused with a beep
		int8 key;
	};
	const Case cases[] = {
		{0, "fr", 0, '2', "<#C3>", (int8)0xc3},	// é
		{1, "fr", 0, '7', nullptr, 0},			// è: the same byte, which "left" now holds
		{1, "de", 0, '-', nullptr, 0},			// ß: the same byte again
		{1, "fr", 0, '[', "^", '^'},			// the dead circumflex, as its accent
		{2, "us,ru", 1, 'a', "A", 'A'},			// Cyrillic ef on the A key: the US key
	};
	for (const Case& c : cases) {
		std::vector<std::string> before = Labels();
		int32 beeps = BPrivate::beep_count();
		Focus(c.row);
		ASSERT_TRUE(Display()->TypeKeymapKey(fKeys, c.layouts, c.usKeycap, 0, c.group));
		ASSERT_TRUE(Idle());
		if (c.label == nullptr) {
			EXPECT_EQ(beeps + 1, BPrivate::beep_count()) << c.layouts << " " << c.usKeycap;
			EXPECT_EQ(before, Labels()) << c.layouts << " " << c.usKeycap;
			continue;
		}
		EXPECT_EQ(beeps, BPrivate::beep_count()) << c.layouts << " " << c.usKeycap;
		EXPECT_EQ(c.label, Labels()[c.row]) << c.layouts << " " << c.usKeycap;
		EXPECT_EQ(c.key, WithMain([&]() {
			BAutolock lock(fKeys);
			return fKeys->RowAt(c.row)->Key();
		})) << c.layouts << " " << c.usKeycap;
	}

	Post(fKeys, MSG_SAVE_KEYS);
	ASSERT_TRUE(HiddenSoon(fKeys));
	TPreferences saved("Pelmora_data");
	ASSERT_EQ(B_OK, saved.InitCheck());
	int8 left = 0;
	int8 right = 0;
	EXPECT_EQ(B_OK, saved.FindInt8(kPrefLeft, &left));
	EXPECT_EQ(B_OK, saved.FindInt8(kPrefRight, &right));
	EXPECT_EQ((int8)0xc3, left);
	EXPECT_EQ('^', right);
}

TEST_F(TConfigureWindowTest, CancelHidesAndKeepsTheTypedKeysUnsaved)
{
	Focus(0);
	Type("a");
	Press("Cancel");
	EXPECT_TRUE(HiddenSoon(fKeys));
	ASSERT_TRUE(BLooper::IsValid(fKeys));
	EXPECT_EQ('J', Prefs()->GetInt8(kPrefLeft));
	EXPECT_FALSE(std::filesystem::exists(fSettings.File()));

	// Shown again, the field still holds what was typed; a later Save stores it.
	Post(Main(), MSG_CONFIGURE);
	EXPECT_TRUE(ShownSoon(fKeys));
	EXPECT_EQ("A", Labels()[0]);
	Post(fKeys, MSG_SAVE_KEYS);
	EXPECT_EQ('A', Prefs()->GetInt8(kPrefLeft));
}

TEST_F(TConfigureWindowTest, CloseBoxOnlyHides)
{
	Display()->CloseBox(fKeys);
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(BLooper::IsValid(fKeys));
	EXPECT_TRUE(HiddenSoon(fKeys));
}

TEST_F(TConfigureWindowTest, SaveWritesAllSixAndTheFileAndTheGameUsesThem)
{
	const char* rebinds[] = {"a", "d", "w", "q", "s", "x"};
	for (int i = 0; i < 6; i++) {
		Focus(i);
		Type(rebinds[i]);
	}
	EXPECT_EQ((std::vector<std::string>{"A", "D", "W", "Q", "S", "X"}), Labels());
	// Enter goes to "Save", the default button.
	Type("\n");
	EXPECT_TRUE(HiddenSoon(fKeys));

	struct Binding {
		const char* key;
		int8 value;
	};
	const Binding bindings[] = {{kPrefLeft, 'A'}, {kPrefRight, 'D'}, {kPrefCw, 'W'},
		{kPrefCcw, 'Q'}, {kPrefFast, 'S'}, {kPrefDrop, 'X'}};
	for (const Binding& b : bindings)
		EXPECT_EQ(b.value, Prefs()->GetInt8(b.key)) << b.key;

	// The file holds them now, not only at the end of the run.
	ASSERT_TRUE(std::filesystem::exists(fSettings.File()));
	{
		TPreferences saved("Pelmora_data");
		ASSERT_EQ(B_OK, saved.InitCheck());
		for (const Binding& b : bindings) {
			int8 value = 0;
			EXPECT_EQ(B_OK, saved.FindInt8(b.key, &value)) << b.key;
			EXPECT_EQ(b.value, value) << b.key;
		}
	}

	// The well view answers to the new left key at its next key press, and no more to the old.
	Post(Main(), MSG_NEW_GAME);
	auto tick = [this]() {
		BMessage pulse(MSG_TICK);
		Main()->PostMessage(&pulse, Game());
		ASSERT_TRUE(Idle());
	};
	for (int i = 0; i < 4; i++)
		tick();
	auto column = [this]() {
		BAutolock lock(Main());
		Vandrix* piece = Game()->CurrentPiece();
		return piece != nullptr ? piece->Position().x : -100.0f;
	};
	float start = column();
	ASSERT_GT(start, -100.0f);
	Display()->TypeKey(Main(), "j");
	ASSERT_TRUE(Idle());
	EXPECT_EQ(start, column());
	Display()->TypeKey(Main(), "a");
	ASSERT_TRUE(Idle());
	EXPECT_EQ(start - 1, column());
	Display()->TypeKey(Main(), "d");
	ASSERT_TRUE(Idle());
	EXPECT_EQ(start, column());
}

TEST_F(TConfigureWindowTest, HiddenWindowKeepsRunningUntilTheMainWindowCloses)
{
	Press("Cancel");
	EXPECT_TRUE(BLooper::IsValid(fKeys));
	// A close request alone only hides it again.
	Post(fKeys, B_QUIT_REQUESTED);
	EXPECT_TRUE(BLooper::IsValid(fKeys));
	fKeys->PostMessage(MSG_REALLY_QUIT);
	EXPECT_TRUE(wait_until(nullptr, [this]() { return !BLooper::IsValid(fKeys); }));
}

TEST_F(TConfigureWindowTest, SavingUnchangedKeysKeepsAnotherRunsBinding)
{
	// Another run, started with this one, binds left to A and saves.
	{
		TPreferences other("Pelmora_data");
		other.SetInt8(kPrefLeft, 'A');
		ASSERT_TRUE(other.Save());
	}
	// This run saves its key window without touching left: J stays in its fields only.
	EXPECT_EQ((std::vector<std::string>{"J", "L", "O", "U", "K", "<SPACE>"}), Labels());
	Press("Save");
	EXPECT_TRUE(HiddenSoon(fKeys));
	Prefs()->WaitForSaves();
	TPreferences saved("Pelmora_data");
	EXPECT_EQ(saved.GetInt8(kPrefLeft), 'A');
	EXPECT_EQ(saved.GetInt8(kPrefRight), 'L');
}
