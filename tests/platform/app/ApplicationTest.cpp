/*
 * Runs applications on a thread of their own while the test thread posts messages and reads the
 * results. The maker thread constructs the application, publishes its pointer through an atomic
 * and enters Run; the test spins until the pointer appears. Run returns once a quit request is
 * accepted but leaves the object alive, so the test joins the thread, checks the final state and
 * deletes the application itself. A separate test compares the roster's answer with what the
 * system says about the running program.
 */
#include <Application.h>
#include <Message.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

// Counts the hooks as Run calls them. The counters are atomic because the application's thread
// writes them and the test thread reads them.
class CountingApp : public BApplication {
public:
	CountingApp() : BApplication("application/x-vnd.test-counting") {}

	void ReadyToRun() override
	{
		fReady++;
		// True only if no message had reached MessageReceived before this call.
		fFirstWasReady = fOther == 0;
	}

	void AboutRequested() override { fAbout++; }

	bool QuitRequested() override
	{
		fQuitAsked++;
		return fQuitAsked >= 2;	// refuses the first time
	}

	void MessageReceived(BMessage* message) override
	{
		// Counts 'rdy2' and 'quit', which makes the expected total 2; the ready, about and quit
		// messages go to their own hooks.
		fOther++;
		if (message->what == 'rdy2')
			PostMessage(B_READY_TO_RUN);	// a second one is ignored
		if (message->what == 'quit')
			PostMessage(B_QUIT_REQUESTED);
	}

	std::atomic<int32> fReady{0};
	std::atomic<int32> fAbout{0};
	std::atomic<int32> fQuitAsked{0};
	std::atomic<int32> fOther{0};
	std::atomic<bool> fFirstWasReady{false};
};

}	// namespace

TEST(ApplicationTest, RunDispatchesReadyToRunFirstAndEndsOnAnAcceptedQuit)
{
	std::atomic<CountingApp*> app{nullptr};
	std::atomic<bool> returned{false};
	std::thread main([&] {
		CountingApp* made = new CountingApp;
		EXPECT_EQ(be_app, made);
		EXPECT_TRUE(made->IsLaunching());
		// Posted before Run: still comes after B_READY_TO_RUN.
		made->PostMessage('rdy2');
		// Stored only after 'rdy2' is posted, so that message is ahead of everything the test
		// thread sends.
		app = made;
		made->Run();
		returned = true;
	});
	while (app.load() == nullptr)
		std::this_thread::yield();
	CountingApp* a = app.load();

	a->PostMessage(B_ABOUT_REQUESTED);
	a->PostMessage(B_QUIT_REQUESTED);	// refused
	// Handling this posts a second quit request, behind the extra B_READY_TO_RUN that 'rdy2'
	// queued earlier. The ready count is therefore final when Run ends.
	a->PostMessage('quit');				// asks again from inside: accepted
	main.join();

	EXPECT_TRUE(returned.load());
	EXPECT_EQ(a->fReady.load(), 1);
	EXPECT_TRUE(a->fFirstWasReady.load());
	EXPECT_EQ(a->fAbout.load(), 1);
	EXPECT_EQ(a->fQuitAsked.load(), 2);
	EXPECT_EQ(a->fOther.load(), 2);
	EXPECT_FALSE(a->IsLaunching());
	EXPECT_STREQ(a->Signature(), "application/x-vnd.test-counting");
	EXPECT_EQ(a->CountWindows(), 0);
	delete a;
	EXPECT_EQ(be_app, nullptr);
}

TEST(ApplicationTest, RosterGivesTheProgramsOwnFile)
{
	app_info info;
	ASSERT_EQ(be_roster->GetRunningAppInfo(getpid(), &info), B_OK);
	ASSERT_NE(info.ref.Path(), nullptr);
	char exe[4096];
	// readlink does not terminate the string, so one byte is held back for the zero written below.
	ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
	ASSERT_GT(length, 0);
	exe[length] = '\0';
	EXPECT_STREQ(info.ref.Path(), exe);
	EXPECT_STREQ(info.ref.name, strrchr(exe, '/') + 1);
	EXPECT_EQ(info.team, getpid());
	EXPECT_NE(be_roster->GetRunningAppInfo(getpid() + 1, &info), B_OK);
}

// Any thread may ask a looper for its thread at any moment, the roster does it for every caller;
// the answer is the application's thread from its construction on, also while Run() starts.
TEST(ApplicationTest, ThreadIsTheMakersFromConstructionThroughRunForEveryReader)
{
	std::atomic<BApplication*> app{nullptr};
	std::atomic<thread_id> maker{-1};
	std::thread main([&] {
		BApplication* made = new BApplication("application/x-vnd.test-thread");
		// Set before the pointer is published: whoever sees a non-null app also sees the final
		// maker.
		maker = find_thread(nullptr);
		app = made;
		made->Run();
	});
	while (app.load() == nullptr)
		std::this_thread::yield();
	BApplication* a = app.load();

	int32 readings = 0;
	int32 wrong = 0;
	for (int32 i = 0; i < 2000; i++) {
		app_info info;
		be_roster->GetRunningAppInfo(getpid(), &info);
		if (a->Thread() != maker.load() || info.thread != maker.load())
			wrong++;
		readings++;
		// Quitting part of the way through lets the readings span the start, the running and the
		// end of Run. The object stays valid for the rest because it is deleted only after the
		// join.
		if (i == 100)
			a->PostMessage(B_QUIT_REQUESTED);
	}
	main.join();

	EXPECT_EQ(readings, 2000);
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(a->Thread(), maker.load());
	delete a;
}
