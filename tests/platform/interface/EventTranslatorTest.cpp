// Raw events into window messages: which key-downs are repeats, pixels into units at each scale,
// and where a controller's buttons go.
#include "interface/server/EventTranslator.h"

#include <AppDefs.h>

#include "backends/headless/HeadlessDisplayBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BPrivate {
namespace {

RawEvent
key_event(RawEvent::Type type, int32 key, bool repeat = false)
{
	RawEvent event{};
	event.type = type;
	event.window = 1;
	event.bytes[0] = 'a';
	event.key = key;
	event.repeat = repeat;
	return event;
}


// The repeat count of the message a key-down makes; 0 for a fresh press.
int32
repeat_count(EventTranslator& translator, const RawEvent& event)
{
	BMessage message;
	EXPECT_TRUE(translator.Translate(event, 1, &message));
	EXPECT_EQ((uint32)B_KEY_DOWN, message.what);
	int32 count = 0;
	message.FindInt32("be:key_repeat", &count);
	return count;
}


TEST(EventTranslatorTest, RepeatsCountOnlyWhileTheKeyIsHeld)
{
	const int32 key = 0x26;
	EventTranslator translator;
	HeadlessDisplayBackend backend;

	EXPECT_EQ(0, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key)));
	EXPECT_EQ(1, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key, true)));
	EXPECT_EQ(2, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key, true)));

	// Released: the backend's word that the next press repeats is not taken.
	BMessage up;
	ASSERT_TRUE(translator.Translate(key_event(RawEvent::KEY_UP, key), 1, &up));
	EXPECT_EQ((uint32)B_KEY_UP, up.what);
	EXPECT_EQ(0, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key, true)));

	// The focus moved while the key stayed down on the keyboard: it is still held.
	backend.Inject(key_event(RawEvent::KEY_DOWN, key));
	translator.ResetHeldKeys(&backend);
	EXPECT_EQ(1, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key, true)));

	// The focus moved and the release went elsewhere: the next repeat is a fresh press.
	backend.Inject(key_event(RawEvent::KEY_UP, key));
	translator.ResetHeldKeys(&backend);
	EXPECT_EQ(0, repeat_count(translator, key_event(RawEvent::KEY_DOWN, key, true)));
}


TEST(EventTranslatorTest, KeepsTheModifiersOfTheLatestKeyOrMouseEvent)
{
	EventTranslator translator;
	RawEvent key = key_event(RawEvent::KEY_DOWN, 0x26);
	key.modifiers = B_SHIFT_KEY;
	BMessage message;
	translator.Translate(key, 1, &message);
	EXPECT_EQ((uint32)B_SHIFT_KEY, translator.Modifiers());

	RawEvent mouse{};
	mouse.type = RawEvent::MOUSE_MOVED;
	mouse.modifiers = B_COMMAND_KEY;
	translator.Translate(mouse, 1, &message);
	EXPECT_EQ((uint32)B_COMMAND_KEY, translator.Modifiers());

	// What the desktop says leaves them alone.
	RawEvent moved{};
	moved.type = RawEvent::MOVED;
	translator.Translate(moved, 1, &message);
	EXPECT_EQ((uint32)B_COMMAND_KEY, translator.Modifiers());
}


struct ScaleCase {
	int32 scale;
	BPoint pixel;
	BPoint unit;
	BRect screenFrame;
	BRect unitFrame;
};

TEST(EventTranslatorTest, TakesPixelsToTheUnitsThatHoldThem)
{
	const ScaleCase cases[] = {
		{1, BPoint(7, 9), BPoint(7, 9), BRect(10, 20, 29, 39), BRect(10, 20, 29, 39)},
		{2, BPoint(7, 9), BPoint(3, 4), BRect(10, 20, 29, 39), BRect(5, 10, 14, 19)},
		{3, BPoint(8, 6), BPoint(2, 2), BRect(9, 3, 38, 32), BRect(3, 1, 12, 10)},
		// A part of a unit at the far edge is not a unit.
		{4, BPoint(3, 4), BPoint(0, 1), BRect(8, 8, 29, 29), BRect(2, 2, 6, 6)},
	};
	for (const ScaleCase& c : cases) {
		SCOPED_TRACE("scale " + std::to_string(c.scale));
		EventTranslator translator;
		RawEvent click{};
		click.type = RawEvent::MOUSE_DOWN;
		click.where = c.pixel;
		BMessage message;
		ASSERT_TRUE(translator.Translate(click, c.scale, &message));
		EXPECT_EQ((uint32)B_MOUSE_DOWN, message.what);
		BPoint where;
		int32 clicks = 0;
		EXPECT_EQ(B_OK, message.FindPoint("where", &where));
		EXPECT_EQ(c.unit, where);
		EXPECT_EQ(B_OK, message.FindInt32("clicks", &clicks));
		EXPECT_EQ(1, clicks);

		RawEvent moved{};
		moved.type = RawEvent::MOVED;
		moved.frame = c.screenFrame;
		BMessage frame;
		ASSERT_TRUE(translator.Translate(moved, c.scale, &frame));
		BRect unitFrame;
		EXPECT_EQ(B_OK, frame.FindRect("frame", &unitFrame));
		EXPECT_EQ(c.unitFrame, unitFrame);
	}
}


RawEvent
controller_event(RawEvent::Type type, int32 device, int32 button = 0)
{
	RawEvent event{};
	event.type = type;
	event.device = device;
	event.button = button;
	return event;
}


// The posts as "window+button" and "window-button".
std::vector<std::string>
posts_of(const std::vector<ControllerPost>& posts)
{
	std::vector<std::string> texts;
	for (const ControllerPost& post : posts) {
		texts.push_back(std::to_string(post.window)
			+ (post.what == B_CONTROLLER_BUTTON_DOWN ? "+" : "-") + std::to_string(post.button));
	}
	return texts;
}


TEST(EventTranslatorTest, ButtonsOfThePlayingPadGoToTheWindowThatSawThemDown)
{
	EventTranslator translator;
	int32 front = 1;
	auto target = [&front] { return front; };
	auto translate = [&](RawEvent::Type type, int32 device, int32 button = 0) {
		return posts_of(translator.TranslateController(controller_event(type, device, button),
			target));
	};
	using Posts = std::vector<std::string>;

	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_ADDED, 7));
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_ADDED, 8));
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_DOWN, 8, 0));	// the second pad
	EXPECT_EQ(Posts{"1+0"}, translate(RawEvent::CONTROLLER_DOWN, 7, 0));
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_DOWN, 7, 0));	// already held
	front = 2;
	EXPECT_EQ(Posts{"2+1"}, translate(RawEvent::CONTROLLER_DOWN, 7, 1));
	EXPECT_EQ(Posts{"1-0"}, translate(RawEvent::CONTROLLER_UP, 7, 0));
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_UP, 7, 0));
	front = 0;
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_DOWN, 7, 2));	// no window to hear it

	// Pulled out, the playing pad lets go of what it held; the other one plays from then on.
	EXPECT_EQ(Posts{"2-1"}, translate(RawEvent::CONTROLLER_REMOVED, 7));
	front = 3;
	EXPECT_EQ(Posts{"3+4"}, translate(RawEvent::CONTROLLER_DOWN, 8, 4));
	translator.ForgetControllers();
	EXPECT_EQ(Posts{}, translate(RawEvent::CONTROLLER_UP, 8, 4));
}

}	// namespace
}	// namespace BPrivate
