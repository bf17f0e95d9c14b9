// Stand-ins for the display server's entry points, used only when the interface kit's server is
// not linked: a plain wait for work, no windows.
#include <Backends.h>

#include <condition_variable>
#include <mutex>

namespace {

struct Fallback {
	std::mutex lock;
	std::condition_variable woken;
	bool wake = false;
};

Fallback&
fallback()
{
	static Fallback* sFallback = new Fallback;
	return *sFallback;
}

}	// namespace

namespace BPrivate {

__attribute__((weak)) bool
display_open()
{
	return true;
}


__attribute__((weak)) void
display_wait(bool (*hasWork)(void* cookie), void* cookie)
{
	Fallback& f = fallback();
	std::unique_lock<std::mutex> lock(f.lock);
	while (!hasWork(cookie)) {
		f.woken.wait(lock, [&f] { return f.wake; });
		f.wake = false;
	}
}


__attribute__((weak)) void
display_wake()
{
	Fallback& f = fallback();
	{
		std::lock_guard<std::mutex> lock(f.lock);
		f.wake = true;
	}
	f.woken.notify_all();
}


__attribute__((weak)) void
display_close()
{
}


__attribute__((weak)) int32
display_count_windows()
{
	return 0;
}


__attribute__((weak)) BWindow*
display_window_at(int32 index)
{
	return nullptr;
}

}	// namespace BPrivate
