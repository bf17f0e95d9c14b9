// The headless audio output: pulls from the mixer like a device, plays nothing, records what started.
#include <HeadlessAudio.h>

#include "audio/AudioOutput.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace BPrivate {

namespace {

using Clock = std::chrono::steady_clock;

const size_t kBufferFrames = 512;
const auto kWaitLimit = std::chrono::seconds(10);

class HeadlessAudioOutput;

// Shared by the output's thread and the test functions, all under the one lock. The single
// condition variable serves every kind of waiter, so changes are announced with notify_all and
// each waiter tests its own condition.
struct State {
	std::mutex lock;
	std::condition_variable changed;
	std::vector<std::string> started;
	HeadlessAudioOutput* open = nullptr;
	bool stall = false;
	bool stalled = false;
	int32 peak = 0;
};

State&
state()
{
	// Never destroyed: a player may outlive the test program's static objects.
	static State* sState = new State;
	return *sState;
}

class HeadlessAudioOutput : public AudioOutput {
public:
	~HeadlessAudioOutput() override { Close(); }

	// Whatever was asked for is replaced by 44100 Hz, 16-bit stereo, which _Run's buffer relies
	// on.
	status_t Open(media_raw_audio_format& format) override
	{
		format.frame_rate = 44100;
		format.channel_count = 2;
		format.format = media_raw_audio_format::B_AUDIO_SHORT;
		format.byte_order = B_MEDIA_HOST_ENDIAN;
		fRate = format.frame_rate;
		return B_OK;
	}

	void Start(PullFunc pull, void* cookie) override
	{
		State& s = state();
		{
			std::lock_guard<std::mutex> lock(s.lock);
			fPull = pull;
			fCookie = cookie;
			fQuit = false;
			fIdle = true;
			s.open = this;
		}
		fThread = std::thread(&HeadlessAudioOutput::_Run, this);
	}

	// Does nothing before Start or on a second call. The lock is released before the join because
	// _Run needs it to see fQuit and leave; the destructor calls this since destroying a joinable
	// thread ends the program.
	void Close() override
	{
		if (!fThread.joinable())
			return;
		State& s = state();
		{
			std::lock_guard<std::mutex> lock(s.lock);
			fQuit = true;
			if (s.open == this)
				s.open = nullptr;
		}
		s.changed.notify_all();
		fThread.join();
	}

	void Wake() override
	{
		State& s = state();
		{
			std::lock_guard<std::mutex> lock(s.lock);
			fWoken = true;
			fIdle = false;
		}
		s.changed.notify_all();
	}

	void SoundStarted(const char* name) override
	{
		State& s = state();
		std::lock_guard<std::mutex> lock(s.lock);
		s.started.push_back(name != nullptr ? name : "");
	}

	bool IdleLocked() const { return fIdle; }
	bool QuitLocked() const { return fQuit; }

private:
	void _Run()
	{
		State& s = state();
		std::vector<int16> buffer(kBufferFrames * 2);
		// 512 frames at 44100 Hz last about 11.6 ms.
		const auto period = std::chrono::duration_cast<Clock::duration>(
			std::chrono::duration<double>(double(kBufferFrames) / fRate));
		auto next = Clock::now();
		bool busy = false;

		std::unique_lock<std::mutex> lock(s.lock);
		while (!fQuit) {
			// With nothing left to play the thread reports itself idle and sleeps until a wake, a
			// stall or the end. The clock restarts afterwards, so the time slept is not made up by
			// a burst of pulls.
			if (!busy && !fWoken && !s.stall) {
				fIdle = true;
				s.changed.notify_all();
				s.changed.wait(lock, [&] { return fQuit || fWoken || s.stall; });
				next = Clock::now();
				continue;
			}
			while (s.stall && !fQuit) {
				s.stalled = true;
				s.changed.notify_all();
				s.changed.wait(lock);
			}
			s.stalled = false;
			if (fQuit)
				break;
			// Cleared before the pull, so a Wake that arrives during it is still seen below and
			// leads to another pull.
			fWoken = false;

			// The callback runs unlocked, so Wake, SoundStarted and the test functions need not
			// wait for it.
			lock.unlock();
			busy = fPull(fCookie, buffer.data(), kBufferFrames);
			int32 peak = 0;
			for (int16 sample : buffer)
				peak = std::max(peak, std::abs(int32(sample)));
			lock.lock();

			s.peak = std::max(s.peak, peak);
			if (busy || fWoken) {
				busy = true;
				next += period;
				// The deadline advances by whole periods, so the time a pull takes does not add up
				// as drift. Only fQuit cuts the wait short; a Wake does not disturb the pace.
				s.changed.wait_until(lock, next, [&] { return fQuit; });
			}
		}
		s.stalled = false;
		s.changed.notify_all();
	}

	std::thread fThread;
	PullFunc fPull = nullptr;
	void* fCookie = nullptr;
	double fRate = 44100;
	// Guarded by the state's lock.
	bool fQuit = false;
	bool fWoken = false;
	bool fIdle = true;
};

}	// namespace

std::unique_ptr<AudioOutput>
make_headless_audio_output()
{
	return std::make_unique<HeadlessAudioOutput>();
}

std::vector<std::string>
headless_started_sounds()
{
	State& s = state();
	std::lock_guard<std::mutex> lock(s.lock);
	return s.started;
}

void
headless_clear_started_sounds()
{
	State& s = state();
	std::lock_guard<std::mutex> lock(s.lock);
	s.started.clear();
}

void
headless_audio_stall(bool stalled)
{
	State& s = state();
	{
		std::lock_guard<std::mutex> lock(s.lock);
		s.stall = stalled;
	}
	s.changed.notify_all();
}

// The thread marks itself stalled only between pulls, so on true it is not inside the callback. An
// idle output reaches this state too, as a stall wakes it. False means ten seconds passed without
// it.
bool
headless_audio_wait_stalled()
{
	State& s = state();
	std::unique_lock<std::mutex> lock(s.lock);
	return s.changed.wait_for(lock, kWaitLimit,
		[&] { return s.stalled && s.open != nullptr; });
}

// True at once when no output is open. Otherwise it waits for the thread to go idle, which takes a
// pull that reports nothing left to play and no Wake since.
bool
headless_audio_wait_silent()
{
	State& s = state();
	std::unique_lock<std::mutex> lock(s.lock);
	return s.changed.wait_for(lock, kWaitLimit,
		[&] { return s.open == nullptr || s.open->IdleLocked(); });
}

// The largest magnitude pulled since the last clear, kept across outputs because it lives in the
// shared state.
int32
headless_audio_peak()
{
	State& s = state();
	std::lock_guard<std::mutex> lock(s.lock);
	return s.peak;
}

void
headless_audio_clear_peak()
{
	State& s = state();
	std::lock_guard<std::mutex> lock(s.lock);
	s.peak = 0;
}

}	// namespace BPrivate
