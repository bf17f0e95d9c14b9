// The driver rule: its decision on measured facts, and its questions to a compositor that does
// not answer as one (stopped, hung, or not one at all), which must leave the start on X11.
#include "backends/sdl/VideoDriverChoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BPrivate {
namespace {

struct RuleCase {
	const char* name;
	std::vector<WaylandOutput> outputs;
	X11Screen x11;
	bool native;
};

void
PrintTo(const RuleCase& c, std::ostream* out)
{
	*out << c.name;
}

class DriverRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DriverRuleTest, StartsNativelyOnlyWhereX11IsNotShownCrisp)
{
	const RuleCase& c = GetParam();
	EXPECT_EQ(c.native, prefer_native_wayland(c.outputs, c.x11));
}

const X11Screen kNoX = {};

INSTANTIATE_TEST_SUITE_P(Sessions, DriverRuleTest, ::testing::Values(
	RuleCase{"NothingKnown", {}, kNoX, false},
	RuleCase{"ScaleOne", {{1, 2560, 1440}}, {true, 2560, 1440, "", ""}, false},
	RuleCase{"ScaleOneWithoutX", {{1, 2560, 1440}}, kNoX, false},
	RuleCase{"TwoOutputsAtScaleOne", {{1, 2560, 1440}, {1, 1920, 1080}},
		{true, 4480, 1440, "", ""}, false},
	RuleCase{"GnomeOneToOneWithXftDpi", {{2, 2560, 1600}}, {true, 2560, 1600, "", "192"}, false},
	RuleCase{"GnomeOneToOneWithGdkScale", {{2, 2560, 1600}}, {true, 2560, 1600, "2", ""}, false},
	RuleCase{"OneToOneSaysNothing", {{2, 2560, 1600}}, {true, 2560, 1600, "", ""}, true},
	RuleCase{"EnlargedLogicalScreen", {{2, 2560, 1600}}, {true, 1280, 800, "", "192"}, true},
	RuleCase{"ScaledWithoutX", {{2, 2560, 1600}}, kNoX, true},
	RuleCase{"UnknownMode", {{2, 0, 0}}, {true, 2560, 1600, "", "192"}, true},
	// sway: a scale-2 output beside a scale-1 one, both 2560 × 1440, Xft.dpi 192; the X screen
	// is 1280 + 2560 wide, as high as the unscaled output.
	RuleCase{"ScalesDiffer", {{2, 2560, 1440}, {1, 2560, 1440}}, {true, 3840, 1440, "", "192"},
		true},
	RuleCase{"ScalesDifferTheOtherWay", {{1, 2560, 1440}, {2, 2560, 1440}},
		{true, 3840, 1440, "", "192"}, true},
	RuleCase{"EqualScalesOneToOne", {{2, 2560, 1440}, {2, 2560, 1440}},
		{true, 5120, 1440, "", "192"}, false},
	// Two scale-2 outputs stacked, shown in logical units: the X screen is as high as one of
	// them in pixels, but holds a quarter of their area.
	RuleCase{"EqualScalesStackedLogical", {{2, 2560, 1440}, {2, 2560, 1440}},
		{true, 1280, 1440, "", "192"}, true},
	RuleCase{"EqualScalesSideBySideLogical", {{2, 2560, 1440}, {2, 2560, 1440}},
		{true, 2560, 720, "", "192"}, true}),
	[](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });


// A peer on a Wayland socket of its own that is no working compositor.
enum class Peer {
	kNeverAccepts,		// the connection waits in the listen queue
	kSilent,			// accepts and says nothing
	kPartialHeader,		// a few bytes of a message header, then nothing
	kUnendingMessage,	// a header that announces more than ever comes
	kJunk,				// bytes that are no message
	kClosesAtOnce,
};

struct PeerCase {
	const char* name;
	Peer peer;
};

void
PrintTo(const PeerCase& c, std::ostream* out)
{
	*out << c.name;
}

class SilentCompositorTest : public ::testing::TestWithParam<PeerCase> {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/pelmora-wayland-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fDir = pattern;
		fSocketPath = fDir + "/wayland-fake";
		fListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		ASSERT_GE(fListener, 0);
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, fSocketPath.c_str(), sizeof(address.sun_path) - 1);
		ASSERT_EQ(bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
		ASSERT_EQ(listen(fListener, 4), 0);
		const char* old = std::getenv("WAYLAND_DISPLAY");
		fHadOld = old != nullptr;
		if (fHadOld)
			fOld = old;
		// An absolute name needs no runtime folder.
		setenv("WAYLAND_DISPLAY", fSocketPath.c_str(), 1);
	}

	void TearDown() override
	{
		fStop = true;
		if (fPeer.joinable())
			fPeer.join();
		if (fListener >= 0)
			close(fListener);
		if (fHadOld)
			setenv("WAYLAND_DISPLAY", fOld.c_str(), 1);
		else
			unsetenv("WAYLAND_DISPLAY");
		std::error_code error;
		std::filesystem::remove_all(fDir, error);
	}

	void StartPeer(Peer peer)
	{
		if (peer == Peer::kNeverAccepts)
			return;
		fPeer = std::thread([this, peer] {
			pollfd waiting = {fListener, POLLIN, 0};
			while (!fStop && poll(&waiting, 1, 50) == 0) {
			}
			if (fStop)
				return;
			int connection = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
			if (connection < 0)
				return;
			const auto send_bytes = [&](const void* bytes, size_t size) {
				ssize_t sent = send(connection, bytes, size, MSG_NOSIGNAL);
				(void)sent;
			};
			switch (peer) {
				case Peer::kPartialHeader:
				{
					const unsigned char bytes[] = {1, 0, 0};
					send_bytes(bytes, sizeof(bytes));
					break;
				}
				case Peer::kUnendingMessage:
				{
					// Object 2 (the registry), event 0, 4,096 bytes long: 8 come.
					const uint32_t words[2] = {2, 4096u << 16};
					send_bytes(words, sizeof(words));
					break;
				}
				case Peer::kJunk:
				{
					unsigned char bytes[64];
					std::memset(bytes, 0xa5, sizeof(bytes));
					send_bytes(bytes, sizeof(bytes));
					break;
				}
				case Peer::kClosesAtOnce:
					close(connection);
					return;
				default:
					break;
			}
			// Holds the connection, reading what the client asks, until the client goes.
			char buffer[256];
			pollfd reading = {connection, POLLIN, 0};
			while (!fStop) {
				if (poll(&reading, 1, 50) > 0 && recv(connection, buffer, sizeof(buffer), 0) <= 0)
					break;
			}
			close(connection);
		});
	}

	std::string fDir;
	std::string fSocketPath;
	int fListener = -1;
	std::thread fPeer;
	std::atomic<bool> fStop{false};
	bool fHadOld = false;
	std::string fOld;
};

TEST_P(SilentCompositorTest, TheQuestionsEndAndTellNothing)
{
	StartPeer(GetParam().peer);
	// In a child process, which the test can end should the questions never return.
	int pipeEnds[2];
	ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		close(pipeEnds[0]);
		const int32 count = (int32)ask_wayland_outputs().size();
		ssize_t written = write(pipeEnds[1], &count, sizeof(count));
		_exit(written == sizeof(count) ? 0 : 2);
	}
	close(pipeEnds[1]);
	// A watchdog, a hundred times the questions' own bound: past it they hang.
	pollfd answer = {pipeEnds[0], POLLIN, 0};
	const bool returned = poll(&answer, 1, 30000) > 0;
	int32 count = -1;
	if (returned) {
		ssize_t got = read(pipeEnds[0], &count, sizeof(count));
		if (got != sizeof(count))
			count = -1;
	} else {
		kill(child, SIGKILL);
	}
	close(pipeEnds[0]);
	int status = 0;
	waitpid(child, &status, 0);
	ASSERT_TRUE(returned) << "the questions to the compositor never returned";
	EXPECT_EQ(count, 0);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, SilentCompositorTest, ::testing::Values(
	PeerCase{"NeverAccepts", Peer::kNeverAccepts},
	PeerCase{"Silent", Peer::kSilent},
	PeerCase{"PartialHeader", Peer::kPartialHeader},
	PeerCase{"UnendingMessage", Peer::kUnendingMessage},
	PeerCase{"Junk", Peer::kJunk},
	PeerCase{"ClosesAtOnce", Peer::kClosesAtOnce}),
	[](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

}	// namespace
}	// namespace BPrivate
