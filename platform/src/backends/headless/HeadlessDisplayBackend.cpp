/*
 * Keeps a whole display in memory: window records, the focus, the pressed keys and a queue of
 * events. Events enter by injection or from focus changes that window calls cause, and WaitEvents
 * takes them out in batches and hands them to the sink in order. The state changes as an event is
 * queued, not as it is delivered, so FocusedWindow and IsKeyDown can be ahead of what the sink has
 * heard. One mutex covers this state, and it is free while the sink runs.
 */
#include "backends/headless/HeadlessDisplayBackend.h"

namespace BPrivate {

std::unique_ptr<DisplayBackend>
make_headless_display_backend()
{
	return std::make_unique<HeadlessDisplayBackend>();
}


bool
HeadlessDisplayBackend::Open(const DesktopIdentity& identity)
{
	fIdentity = identity;
	return true;
}


void
HeadlessDisplayBackend::Close()
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows.clear();
	fEvents.clear();
	fHeldFocusEvents.clear();
	fFocus = 0;
	fKeysDown.clear();
}


BRect
HeadlessDisplayBackend::ScreenFrame() const
{
	// BRect edges are inclusive: 0 to 1023 is 1024 pixels.
	return BRect(0, 0, 1023, 767);
}


void
HeadlessDisplayBackend::CreateWindow(int32 id, const char* title, BRect frame, window_look look,
	uint32 flags, int32 transientFor)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Makes the record, or reuses the one under this id, whose shown flag and present count then
	// stay as they were. A new window starts hidden.
	NativeWindow& window = fWindows[id];
	window.transientFor = transientFor;
	window.title = title != nullptr ? title : "";
	window.frame = frame;
	window.look = look;
	window.flags = flags;
}


void
HeadlessDisplayBackend::DestroyWindow(int32 id)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows.erase(id);
	// The sink can get this DEACTIVATED after the record is gone. Unless the window had the focus,
	// nothing is posted.
	_LoseFocus(id);
}


// Showing gives no focus, that takes ActivateWindow; hiding takes it away.
void
HeadlessDisplayBackend::ShowWindow(int32 id, bool show)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	if (it != fWindows.end())
		it->second.shown = show;
	if (!show)
		_LoseFocus(id);
}


void
HeadlessDisplayBackend::SetWindowFrame(int32 id, BRect frame)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	if (it != fWindows.end())
		it->second.frame = frame;
}


void
HeadlessDisplayBackend::SetWindowTitle(int32 id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	if (it != fWindows.end())
		it->second.title = title != nullptr ? title : "";
}


void
HeadlessDisplayBackend::RaiseWindow(int32 id)
{
}


void
HeadlessDisplayBackend::ActivateWindow(int32 id)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	// A hidden or unknown window cannot take the focus, and one that has it gets no second
	// ACTIVATED.
	if (it == fWindows.end() || !it->second.shown || fFocus == id)
		return;
	// As a display server does: the old focus hears of the change first.
	if (fFocus != 0)
		_PostFocusEvent(RawEvent::DEACTIVATED, fFocus);
	// With the focus on 1, activating 2 queues DEACTIVATED for 1, then ACTIVATED for 2.
	fFocus = id;
	_PostFocusEvent(RawEvent::ACTIVATED, id);
}


bool
HeadlessDisplayBackend::IsKeyDown(int32 key)
{
	std::lock_guard<std::mutex> lock(fLock);
	return fKeysDown.count(key) != 0;
}


int32
HeadlessDisplayBackend::FocusedWindow()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fFocus;
}


// With the lock held: a window that goes away gives up the focus, which goes nowhere.
void
HeadlessDisplayBackend::_LoseFocus(int32 id)
{
	if (fFocus != id)
		return;
	fFocus = 0;
	_PostFocusEvent(RawEvent::DEACTIVATED, id);
}


// With the lock held.
void
HeadlessDisplayBackend::_PostFocusEvent(RawEvent::Type type, int32 id)
{
	(fHoldFocusEvents ? fHeldFocusEvents : fEvents).push_back(_Event(type, id));
	// Harmless for a held event: the waiter checks fEvents, finds it empty and sleeps on.
	fChanged.notify_all();
}


void
HeadlessDisplayBackend::HoldFocusEvents(bool hold)
{
	std::lock_guard<std::mutex> lock(fLock);
	fHoldFocusEvents = hold;
	if (hold)
		return;
	// Held events go behind what was queued meanwhile, in their own order. A key injected during
	// the hold is thus delivered before the focus change that preceded it.
	fEvents.insert(fEvents.end(), fHeldFocusEvents.begin(), fHeldFocusEvents.end());
	fHeldFocusEvents.clear();
	fChanged.notify_all();
}


RawEvent
HeadlessDisplayBackend::_Event(RawEvent::Type type, int32 window)
{
	RawEvent event = {};
	event.type = type;
	event.window = window;
	return event;
}


void
HeadlessDisplayBackend::Present(int32 id, const uint32* pixels, int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	if (it != fWindows.end())
		it->second.presents++;
}


void
HeadlessDisplayBackend::WaitEvents(EventSink* sink)
{
	std::deque<RawEvent> events;
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The flag and the queue are tested before sleeping, so a Wake or an event that came
		// earlier is not lost.
		fChanged.wait(lock, [this] { return fWoken || !fEvents.empty(); });
		// Several Wakes before this point count as one.
		fWoken = false;
		events.swap(fEvents);
		// Set in the same locked step that empties the queue; otherwise HasPending could say false
		// while events are still being handled.
		fDelivering = !events.empty();
	}
	// Without the lock, since the handler may call back into this class and std::mutex cannot be
	// taken twice by one thread.
	for (const RawEvent& event : events)
		sink->HandleEvent(event);
	std::lock_guard<std::mutex> lock(fLock);
	fDelivering = false;
}


void
HeadlessDisplayBackend::Wake()
{
	std::lock_guard<std::mutex> lock(fLock);
	fWoken = true;
	fChanged.notify_all();
}


void
HeadlessDisplayBackend::Inject(const RawEvent& event)
{
	InjectAll({event});
}


// One lock for the whole list, so WaitEvents takes all of it in the same batch.
void
HeadlessDisplayBackend::InjectAll(const std::vector<RawEvent>& events)
{
	std::lock_guard<std::mutex> lock(fLock);
	for (const RawEvent& event : events)
		_InjectLocked(event);
	fChanged.notify_all();
}


bool
HeadlessDisplayBackend::HoldsFocus()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fFocus != 0;
}


// Injected focus events go straight to fEvents even while HoldFocusEvents is on. DEACTIVATED
// clears the focus only for its holder: with the focus on 3, one for window 2 leaves it at 3.
void
HeadlessDisplayBackend::_InjectLocked(const RawEvent& event)
{
	fEvents.push_back(event);
	// The keyboard's state, and the focus a window manager gave, as the test describes them.
	if (event.type == RawEvent::KEY_DOWN)
		fKeysDown.insert(event.key);
	else if (event.type == RawEvent::KEY_UP)
		fKeysDown.erase(event.key);
	else if (event.type == RawEvent::ACTIVATED)
		fFocus = event.window;
	else if (event.type == RawEvent::DEACTIVATED && fFocus == event.window)
		fFocus = 0;
}


bool
HeadlessDisplayBackend::HasPending()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fWoken || fDelivering || !fEvents.empty();
}


// Hands out a copy, which the caller can read without the lock.
bool
HeadlessDisplayBackend::GetWindow(int32 id, NativeWindow* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto it = fWindows.find(id);
	if (it == fWindows.end())
		return false;
	*window = it->second;
	return true;
}


// 0 both for a window without a parent and for an unknown id.
int32
HeadlessDisplayBackend::TransientFor(int32 id)
{
	NativeWindow window;
	return GetWindow(id, &window) ? window.transientFor : 0;
}


bool
HeadlessDisplayBackend::GetKeyRepeat(bigtime_t* delay, int32* rate)
{
	std::lock_guard<std::mutex> lock(fLock);
	// No rate set: false, and the outputs are left alone.
	if (fRepeatRate <= 0)
		return false;
	*delay = fRepeatDelay;
	*rate = fRepeatRate;
	return true;
}


void
HeadlessDisplayBackend::SetKeyRepeat(bigtime_t delay, int32 rate)
{
	std::lock_guard<std::mutex> lock(fLock);
	fRepeatDelay = delay;
	fRepeatRate = rate;
}

}	// namespace BPrivate
