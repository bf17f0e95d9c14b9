// The SDL backend's controllers: the d-pad and stick merged into buttons, and a virtual pad of
// SDL's own driven through the backend (its mapping database, hot-plug and removal).
#include "backends/sdl/SdlGamepad.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using BPrivate::GamepadButtons;
using BPrivate::RawEvent;

namespace {

std::string
change(int32 button, bool down)
{
	return (down ? "+" : "-") + std::to_string(button);
}

}	// namespace


TEST(GamepadButtonsTest, FaceButtonsAndTheDpadBecomeTheirButtonsOnce)
{
	struct {
		uint8 sdl;
		int32 button;
	} const cases[] = {
		{SDL_CONTROLLER_BUTTON_DPAD_LEFT, B_CONTROLLER_DPAD_LEFT},
		{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, B_CONTROLLER_DPAD_RIGHT},
		{SDL_CONTROLLER_BUTTON_DPAD_UP, B_CONTROLLER_DPAD_UP},
		{SDL_CONTROLLER_BUTTON_DPAD_DOWN, B_CONTROLLER_DPAD_DOWN},
		{SDL_CONTROLLER_BUTTON_A, B_CONTROLLER_SOUTH},
		{SDL_CONTROLLER_BUTTON_B, B_CONTROLLER_EAST},
		{SDL_CONTROLLER_BUTTON_START, B_CONTROLLER_START},
		{SDL_CONTROLLER_BUTTON_X, 0},
		{SDL_CONTROLLER_BUTTON_BACK, 0},
		{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
	};
	GamepadButtons buttons;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.sdl);
		EXPECT_EQ(buttons.Button(c.sdl, true), c.button);
		EXPECT_EQ(buttons.Button(c.sdl, true), 0);	// no second press without a release
		EXPECT_EQ(buttons.Button(c.sdl, false), c.button);
		EXPECT_EQ(buttons.Button(c.sdl, false), 0);
	}
}


TEST(GamepadButtonsTest, TheStickCountsPastHalfItsRangeAndMergesWithTheDpad)
{
	GamepadButtons buttons;
	int32 changed[2];
	bool downs[2];
	struct {
		int16 value;
		std::vector<std::string> changes;
	} const moves[] = {
		{-16384, {}},	// half the range is still the dead zone
		{-16385, {change(B_CONTROLLER_DPAD_LEFT, true)}},
		{-32768, {}},
		{0, {change(B_CONTROLLER_DPAD_LEFT, false)}},
		{16384, {}},
		{16385, {change(B_CONTROLLER_DPAD_RIGHT, true)}},
		// Straight across: right let go, left held, in one move.
		{-20000, {change(B_CONTROLLER_DPAD_LEFT, true), change(B_CONTROLLER_DPAD_RIGHT, false)}},
		{-100, {change(B_CONTROLLER_DPAD_LEFT, false)}},
	};
	for (const auto& move : moves) {
		SCOPED_TRACE(move.value);
		const int32 count = buttons.Axis(move.value, changed, downs);
		std::vector<std::string> got;
		for (int32 i = 0; i < count; i++)
			got.push_back(change(changed[i], downs[i]));
		std::sort(got.begin(), got.end());
		std::vector<std::string> expected = move.changes;
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(got, expected);
	}

	// While the stick holds left, the d-pad's left changes nothing, and the other way round.
	EXPECT_EQ(buttons.Axis(-30000, changed, downs), 1);
	EXPECT_EQ(buttons.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), 0);
	EXPECT_EQ(buttons.Axis(0, changed, downs), 0);
	EXPECT_EQ(buttons.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), B_CONTROLLER_DPAD_LEFT);
}


namespace {

// Records the events the backend hands on, and the wakes of its watcher.
class Recorder : public BPrivate::EventSink {
public:
	void HandleEvent(const RawEvent& event) override
	{
		switch (event.type) {
			case RawEvent::CONTROLLER_ADDED:
				events.push_back("added");
				break;
			case RawEvent::CONTROLLER_REMOVED:
				events.push_back("removed");
				break;
			case RawEvent::CONTROLLER_DOWN:
			case RawEvent::CONTROLLER_UP:
				events.push_back(change(event.button, event.type == RawEvent::CONTROLLER_DOWN));
				break;
			default:
				events.push_back("other");
				break;
		}
	}

	std::vector<std::string> events;
};


class SdlGamepadTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFolder = std::filesystem::temp_directory_path()
			/ ("pelmora-pad-" + std::to_string(getpid()));
		std::filesystem::create_directories(fFolder);
		fFifo = (fFolder / "pad").string();
		ASSERT_EQ(mkfifo(fFifo.c_str(), 0600), 0);
		setenv("PELMORA_TEST_CONTROLLER", fFifo.c_str(), 1);
		fGamepad.Start([this] {
			std::lock_guard<std::mutex> lock(fLock);
			fWakes++;
			fWoken.notify_all();
		}, nullptr);
		fWriter = open(fFifo.c_str(), O_WRONLY | O_CLOEXEC);
		ASSERT_GE(fWriter, 0);
	}

	void TearDown() override
	{
		if (fWriter >= 0)
			close(fWriter);
		fGamepad.Stop();
		unsetenv("PELMORA_TEST_CONTROLLER");
		std::filesystem::remove_all(fFolder);
	}

	// Sends one line to the virtual pad, waits for the watcher to wake the loop, and runs what
	// the loop would: Update, then every queued event through Dispatch.
	std::vector<std::string> Send(const char* line)
	{
		int32 before;
		{
			std::lock_guard<std::mutex> lock(fLock);
			before = fWakes;
		}
		std::string text = std::string(line) + "\n";
		EXPECT_EQ(write(fWriter, text.data(), text.size()), (ssize_t)text.size());
		{
			std::unique_lock<std::mutex> lock(fLock);
			EXPECT_TRUE(fWoken.wait_for(lock, std::chrono::seconds(5),
				[&] { return fWakes > before; }));
		}
		Recorder recorder;
		fGamepad.Update();
		SDL_Event event;
		while (SDL_PollEvent(&event)) {
			if (!fGamepad.Dispatch(event, &recorder))
				recorder.events.push_back("not ours");
		}
		return recorder.events;
	}

	using Events = std::vector<std::string>;

	std::filesystem::path fFolder;
	std::string fFifo;
	int fWriter = -1;
	BPrivate::SdlGamepad fGamepad;
	std::mutex fLock;
	std::condition_variable fWoken;
	int32 fWakes = 0;
};

}	// namespace


TEST_F(SdlGamepadTest, AVirtualPadIsPickedUpPlaysAndIsDropped)
{
	EXPECT_EQ(Send("attach"), Events{"added"});
	EXPECT_EQ(Send("down a"), Events{change(B_CONTROLLER_SOUTH, true)});
	EXPECT_EQ(Send("up a"), Events{change(B_CONTROLLER_SOUTH, false)});
	EXPECT_EQ(Send("press b"),
		(Events{change(B_CONTROLLER_EAST, true), change(B_CONTROLLER_EAST, false)}));
	EXPECT_EQ(Send("press start"),
		(Events{change(B_CONTROLLER_START, true), change(B_CONTROLLER_START, false)}));
	EXPECT_EQ(Send("press dpup"),
		(Events{change(B_CONTROLLER_DPAD_UP, true), change(B_CONTROLLER_DPAD_UP, false)}));
	EXPECT_EQ(Send("down dpdown"), Events{change(B_CONTROLLER_DPAD_DOWN, true)});
	EXPECT_EQ(Send("axis leftx -30000"), Events{change(B_CONTROLLER_DPAD_LEFT, true)});
	EXPECT_EQ(Send("axis leftx 30000"),
		(Events{change(B_CONTROLLER_DPAD_LEFT, false), change(B_CONTROLLER_DPAD_RIGHT, true)}));
	EXPECT_EQ(Send("axis leftx 0"), Events{change(B_CONTROLLER_DPAD_RIGHT, false)});
	EXPECT_EQ(Send("press x"), Events{});	// not one of ours
	// Pulled out with the d-pad's down still held: it is let go first.
	EXPECT_EQ(Send("detach"), (Events{change(B_CONTROLLER_DPAD_DOWN, false), "removed"}));

	// Plugged in again while the game runs.
	EXPECT_EQ(Send("attach"), Events{"added"});
	EXPECT_EQ(Send("press dpright"),
		(Events{change(B_CONTROLLER_DPAD_RIGHT, true), change(B_CONTROLLER_DPAD_RIGHT, false)}));
	EXPECT_EQ(Send("detach"), Events{"removed"});
}


TEST_F(SdlGamepadTest, NonsenseLinesChangeNothing)
{
	EXPECT_EQ(Send("press a"), Events{});	// no pad yet
	EXPECT_EQ(Send("attach"), Events{"added"});
	for (const char* line : {"", "bogus", "down", "down nothing", "axis lefty 9", "axis leftx",
			"press aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "attach"}) {
		SCOPED_TRACE(line);
		EXPECT_EQ(Send(line), Events{});
	}
	EXPECT_EQ(Send("detach"), Events{"removed"});
	EXPECT_EQ(Send("detach"), Events{});
}
