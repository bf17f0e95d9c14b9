#include "interface/server/DisplayServer.h"

#include <AppDefs.h>
#include <Application.h>
#include <Backends.h>
#include <Message.h>
#include <OS.h>

#include "interface/server/DisplayScale.h"
#include "interface/WindowData.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace BPrivate {

namespace {

// What the user does to a window, as opposed to what the desktop tells it.
bool
is_input(RawEvent::Type type)
{
	return type == RawEvent::KEY_DOWN || type == RawEvent::KEY_UP
		|| type == RawEvent::MOUSE_DOWN || type == RawEvent::MOUSE_UP
		|| type == RawEvent::MOUSE_MOVED || type == RawEvent::CLOSE_REQUESTED;
}

}	// namespace


DisplayServer&
DisplayServer::Default()
{
	static DisplayServer* sServer = new DisplayServer;	// lives as long as any thread may use it
	return *sServer;
}


DisplayServer::DisplayServer()
{
}


// #pragma mark - the registry


int32
DisplayServer::RegisterWindow(BWindow* window, std::shared_ptr<WindowShared> shared,
	const char* title, BRect frame, window_look look, window_feel feel, uint32 flags)
{
	int32 id;
	int32 transientFor = 0;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		id = fNextId++;
		// The first ordinary window is the main one; the windows made after it are its
		// dialogs to the window manager.
		for (const Entry& other : fEntries) {
			// Asking for transientFor == 0 passes over the dialogs themselves: with window 1 as
			// the main one, windows 2 and 3 both get 1.
			if (!other.quitting && other.feel == B_NORMAL_WINDOW_FEEL
				&& other.transientFor == 0) {
				transientFor = other.id;
				break;
			}
		}
		Entry entry;
		entry.id = id;
		entry.window = window;
		entry.shared = std::move(shared);
		entry.look = look;
		entry.feel = feel;
		entry.flags = flags;
		entry.transientFor = transientFor;
		fEntries.push_back(std::move(entry));
	}
	// Queued only once the entry is in the registry, because _Serve looks the id up there when a
	// later SHOW arrives.
	Request request = {Request::CREATE, id, frame, title != nullptr ? title : "", look, flags,
		transientFor};
	_Queue(std::move(request));
	return id;
}


void
DisplayServer::UnregisterWindow(int32 id)
{
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		fEntries.erase(std::remove_if(fEntries.begin(), fEntries.end(),
			[id](const Entry& entry) { return entry.id == id; }), fEntries.end());
		fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
	}
	// Close waits on this condition until fEntries is empty.
	fRegistryChanged.notify_all();
	// _Serve destroys the native window by its id alone, so this works although the entry is gone.
	// If WindowQuitting has already queued a DESTROY, the second one finds no native window and
	// only repeats the cleaning up.
	Request request = {Request::DESTROY, id, BRect(), "", B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::WindowQuitting(int32 id)
{
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		// The entry stays until UnregisterWindow, so Close still waits for it, but from here on
		// HandleEvent posts it nothing and a SHOW is ignored.
		if (Entry* entry = _Find(id))
			entry->quitting = true;
	}
	Request request = {Request::DESTROY, id, BRect(), "", B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::ShowWindow(int32 id, bool show)
{
	Request request = {show ? Request::SHOW : Request::HIDE, id, BRect(), "",
		B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::SetWindowFrame(int32 id, BRect frame)
{
	Request request = {Request::FRAME, id, frame, "", B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::SetWindowTitle(int32 id, const char* title)
{
	Request request = {Request::TITLE, id, BRect(), title != nullptr ? title : "",
		B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::RaiseWindow(int32 id)
{
	Request request = {Request::RAISE, id, BRect(), "", B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::Present(int32 id)
{
	Request request = {Request::PRESENT, id, BRect(), "", B_TITLED_WINDOW_LOOK, 0, 0};
	_Queue(std::move(request));
}


void
DisplayServer::_Queue(Request request)
{
	{
		std::lock_guard<std::mutex> lock(fRequestLock);
		bool duplicate = false;
		if (request.type == Request::PRESENT) {
			// One pending present a window is enough: it shows the newest frame.
			for (const Request& queued : fRequests) {
				if (queued.type == Request::PRESENT && queued.id == request.id) {
					duplicate = true;
					break;
				}
			}
		}
		// The other types are queued even when repeated, because their order carries meaning:
		// SHOW, HIDE, SHOW must end with the window shown.
		if (!duplicate)
			fRequests.push_back(std::move(request));
	}
	NoteActivity();
	Wake();
}


// The caller holds fRegistryLock and uses the pointer only while holding it: it points into
// fEntries, where registering or erasing a window may move the entries. Null when the id is not
// registered, which also covers windows that went away while a request or event was on its way.
DisplayServer::Entry*
DisplayServer::_Find(int32 id)
{
	for (Entry& entry : fEntries) {
		if (entry.id == id)
			return &entry;
	}
	return nullptr;
}


int32
DisplayServer::CountWindows()
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	return (int32)fEntries.size();
}


BWindow*
DisplayServer::WindowAt(int32 index)
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	if (index < 0 || index >= (int32)fEntries.size())
		return nullptr;
	return fEntries[index].window;
}


int32
DisplayServer::IdOf(const BWindow* window)
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	for (const Entry& entry : fEntries) {
		if (entry.window == window)
			return entry.id;
	}
	return 0;
}


std::shared_ptr<WindowShared>
DisplayServer::SharedOf(const BWindow* window)
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	for (const Entry& entry : fEntries) {
		if (entry.window == window)
			return entry.shared;
	}
	return nullptr;
}


bool
DisplayServer::IsShown(const BWindow* window)
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	for (const Entry& entry : fEntries) {
		if (entry.window == window)
			return entry.shown;
	}
	return false;
}


std::vector<BWindow*>
DisplayServer::ShownWindows()
{
	std::lock_guard<std::mutex> lock(fRegistryLock);
	std::vector<BWindow*> windows;
	// The result is in the order of fOrder, the frontmost window first.
	for (int32 id : fOrder) {
		if (Entry* entry = _Find(id))
			windows.push_back(entry->window);
	}
	return windows;
}


void
DisplayServer::SetDesktopEntry(const char* id)
{
	// Open hands fIdentity to the backend, so the entry and the icons are to be set before it is
	// called.
	fIdentity.desktopEntry = id != nullptr ? id : "";
}


void
DisplayServer::AddIcon(IconImage icon)
{
	// Only a square image with all its pixels is taken: size 32 needs 1024 values. Anything else
	// is dropped without a word.
	if (icon.size > 0 && icon.pixels.size() == (size_t)icon.size * icon.size)
		fIdentity.icons.push_back(std::move(icon));
}


// #pragma mark - the application thread


bool
DisplayServer::Open()
{
	if (fOpen)
		return true;
	std::unique_ptr<DisplayBackend> backend = selected_backends() == B_SDL_BACKENDS
		? make_sdl_display_backend() : make_headless_display_backend();
	fFocused = 0;
	fEverFocused = false;
	fTranslator.ForgetKeys();
	if (backend == nullptr || !backend->Open(fIdentity))
		return false;
	int32 scale = selected_display_scale();
	if (scale < 1 || scale > kMaxDisplayScale) {
		const std::string dpi = find_x_resource(backend->ResourceDatabase().c_str(), "Xft.dpi");
		ScaleSources sources = {std::getenv("PELMORA_SCALE"), std::getenv("GDK_SCALE"),
			dpi.empty() ? nullptr : dpi.c_str(), backend->OutputScale()};
		scale = choose_display_scale(sources, backend->UsableFrame().IntegerHeight() + 1);
	}
	backend->UseScale(scale);
	fScale = scale;
	{
		std::lock_guard<std::mutex> lock(fBackendLock);
		fBackend = std::move(backend);
		fOpen = true;
	}
	fNative.clear();
	fShownModal.clear();
	// Windows made before the display opened get their native windows now.
	_ServeRequests();
	return true;
}


void
DisplayServer::Wake()
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	if (fBackend != nullptr) {
		fBackend->Wake();
	} else {
		// The flag remembers a wake that comes before Wait has begun to wait; the notification
		// alone would be lost.
		fNoBackendWoken = true;
		fNoBackendWake.notify_all();
	}
}


void
DisplayServer::Wait(bool (*hasWork)(void* cookie), void* cookie)
{
	for (;;) {
		// Requests are served before each look for work, so what the windows asked for reaches the
		// display before the thread returns or sleeps.
		_ServeRequests();
		if (hasWork(cookie))
			return;
		// _IsIdle counts the application thread as busy unless this is set, so each change of it
		// is followed by NoteActivity to have idleness judged again.
		fSleeping = true;
		NoteActivity();
		if (fOpen && fBackend != nullptr) {
			fBackend->WaitEvents(this);
		} else {
			std::unique_lock<std::mutex> lock(fBackendLock);
			// The predicate lets a wake that came earlier through at once and ignores spurious
			// ones. Clearing the flag afterwards uses that wake up.
			fNoBackendWake.wait(lock, [this] { return fNoBackendWoken; });
			fNoBackendWoken = false;
		}
		fSleeping = false;
		NoteActivity();
	}
}


void
DisplayServer::Close()
{
	// Quit the windows that remain: each on its own thread, or here when it has none.
	std::vector<std::pair<int32, BWindow*>> idle;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		for (Entry& entry : fEntries) {
			if (entry.quitting)
				continue;
			entry.quitting = true;
			if (entry.shared->running)
				entry.window->PostMessage(kMsgForceQuit);
			else
				idle.push_back({entry.id, entry.window});
		}
	}
	for (auto [id, window] : idle) {
		{
			std::lock_guard<std::mutex> lock(fRegistryLock);
			if (_Find(id) == nullptr)
				continue;
		}
		if (window->Lock())
			window->Quit();
	}
	{
		// A window stuck in a message must not keep the program from ending.
		std::unique_lock<std::mutex> lock(fRegistryLock);
		fRegistryChanged.wait_for(lock, std::chrono::seconds(10),
			[this] { return fEntries.empty(); });
	}

	_ServeRequests();
	std::unique_ptr<DisplayBackend> backend;
	{
		std::lock_guard<std::mutex> lock(fBackendLock);
		fOpen = false;
		backend = std::move(fBackend);
	}
	if (backend != nullptr)
		backend->Close();
	backend.reset();
	fNative.clear();
	fShownModal.clear();
	fTranslator.ForgetControllers();
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		fOrder.clear();
		for (Entry& entry : fEntries)
			entry.shown = false;
	}
	std::lock_guard<std::mutex> lock(fRequestLock);
	fRequests.clear();
	fScale = 1;
}


BRect
DisplayServer::ScreenFrame()
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	if (fBackend != nullptr)
		return screen_to_units(fBackend->ScreenFrame(), fScale);
	// Without a display a screen of 1024 × 768 units is reported, so callers still get a usable
	// rectangle.
	return BRect(0, 0, 1023, 767);
}


void
DisplayServer::_ServeRequests()
{
	if (!fOpen || fBackend == nullptr)
		return;
	for (;;) {
		std::vector<Request> requests;
		{
			std::lock_guard<std::mutex> lock(fRequestLock);
			// Taking the whole batch keeps the lock short: other threads can queue while _Serve
			// works, and the loop picks up what they added.
			requests.swap(fRequests);
		}
		if (requests.empty())
			return;
		for (const Request& request : requests)
			_Serve(request);
	}
}


void
DisplayServer::_Serve(const Request& request)
{
	DisplayBackend* backend = fBackend.get();
	int32 id = request.id;
	bool native = std::find(fNative.begin(), fNative.end(), id) != fNative.end();
	// Whether the window that goes is a modal one, shown: kept here, as its registry entry may
	// be gone before its destruction is served.
	auto modalGoes = [this, id]() {
		auto found = std::find(fShownModal.begin(), fShownModal.end(), id);
		if (found == fShownModal.end())
			return false;
		fShownModal.erase(found);
		return true;
	};
	switch (request.type) {
		case Request::CREATE:
			if (!native) {
				backend->CreateWindow(id, request.title.c_str(), units_to_screen(request.frame, fScale),
					request.look, request.flags, request.transientFor);
				fNative.push_back(id);
			}
			break;

		case Request::DESTROY:
			if (native) {
				backend->DestroyWindow(id);
				fNative.erase(std::remove(fNative.begin(), fNative.end(), id), fNative.end());
			}
			{
				std::lock_guard<std::mutex> lock(fRegistryLock);
				if (Entry* entry = _Find(id))
					entry->shown = false;
				fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
			}
			// A modal window that goes while the program has the keyboard hands it on, also
			// when its own focus event has not been read yet: the window manager may give it
			// to another program's window instead.
			if (modalGoes() ? fFocused != 0 : fFocused == id) {
				if (fFocused == id)
					fFocused = 0;
				_ActivateNext();
			}
			break;

		case Request::SHOW:
		case Request::HIDE:
		{
			if (!native)
				break;
			bool show = request.type == Request::SHOW;
			bool modal = false;
			{
				std::lock_guard<std::mutex> lock(fRegistryLock);
				Entry* entry = _Find(id);
				if (entry == nullptr || (show && entry->quitting))
					break;
				modal = _IsModal(*entry);
				entry->shown = show;
				fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
				if (show)
					fOrder.insert(fOrder.begin(), id);
			}
			backend->ShowWindow(id, show);
			if (show) {
				const bool listed
					= std::find(fShownModal.begin(), fShownModal.end(), id) != fShownModal.end();
				if (modal && !listed)
					fShownModal.push_back(id);
				_PresentNow(id);
				// A window shown while the program has the focus takes it, as on the desktop
				// the program comes from; and the first window shown, when nothing else would.
				if (fFocused != 0 || !fEverFocused)
					backend->ActivateWindow(id);
				else
					backend->RaiseWindow(id);
			} else if (modalGoes() ? fFocused != 0 : fFocused == id) {
				if (fFocused == id)
					fFocused = 0;
				_ActivateNext();
			}
			_KeepModalInFront();
			break;
		}

		case Request::FRAME:
			if (native)
				backend->SetWindowFrame(id, units_to_screen(request.frame, fScale));
			break;

		case Request::TITLE:
			if (native)
				backend->SetWindowTitle(id, request.title.c_str());
			break;

		case Request::RAISE:
			if (native) {
				_BringToFront(id, true);
				_KeepModalInFront();
			}
			break;

		case Request::PRESENT:
			if (native)
				_PresentNow(id);
			break;
	}
}


void
DisplayServer::_PresentNow(int32 id)
{
	std::shared_ptr<WindowShared> shared;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		Entry* entry = _Find(id);
		if (entry == nullptr || !entry->shown)
			return;
		// The shared pointer keeps the pixels alive after the registry is unlocked, even if the
		// window unregisters in the meantime.
		shared = entry->shared;
	}
	// Under the frame's lock the window cannot be halfway through publishing.
	std::lock_guard<std::mutex> frameLock(shared->frameLock);
	// Before the first publish there are no pixels to show, and the request passes without effect.
	if (shared->hasFrame)
		fBackend->Present(id, shared->pixels.data(), shared->width, shared->height);
}


bool
DisplayServer::_IsModal(const Entry& entry) const
{
	return entry.feel == B_MODAL_APP_WINDOW_FEEL || entry.feel == B_MODAL_SUBSET_WINDOW_FEEL
		|| entry.feel == B_MODAL_ALL_WINDOW_FEEL;
}


// The first match in fOrder is the frontmost modal window; hidden and quitting ones do not count.
// The pointer follows the rule of _Find, and null means that no window is blocked.
DisplayServer::Entry*
DisplayServer::_FrontModal()
{
	// Called with the registry locked.
	for (int32 id : fOrder) {
		Entry* entry = _Find(id);
		if (entry != nullptr && entry->shown && !entry->quitting && _IsModal(*entry))
			return entry;
	}
	return nullptr;
}


void
DisplayServer::_BringToFront(int32 id, bool activate)
{
	bool shown;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		Entry* entry = _Find(id);
		shown = entry != nullptr && entry->shown;
		if (shown) {
			// Erasing before inserting keeps each id in fOrder once.
			fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
			fOrder.insert(fOrder.begin(), id);
		}
	}
	// A hidden window is not raised, and fOrder has not been touched for it.
	if (!shown)
		return;
	if (activate)
		fBackend->ActivateWindow(id);
	else
		fBackend->RaiseWindow(id);
}


// The window that held the focus has gone: the frontmost one of ours that is still shown takes
// it, so that the keyboard is not lost where no window manager would hand it on.
void
DisplayServer::_ActivateNext()
{
	int32 next = 0;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		for (int32 id : fOrder) {
			Entry* entry = _Find(id);
			if (entry != nullptr && entry->shown && !entry->quitting) {
				next = id;
				break;
			}
		}
	}
	// With no window left to take the focus, fFocused stays 0 until the backend reports an
	// activation.
	if (next != 0)
		fBackend->ActivateWindow(next);
}


// Puts the frontmost modal window, if there is one, before the others. With activate false, being
// first in fOrder is enough to leave it alone; with true it must hold the focus as well, otherwise
// it is activated again.
void
DisplayServer::_KeepModalInFront(bool activate)
{
	int32 modal = 0;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		Entry* entry = _FrontModal();
		if (entry == nullptr)
			return;
		// In front may still be minimised, or without the focus.
		bool inFront = !fOrder.empty() && fOrder.front() == entry->id;
		if (inFront && (!activate || fFocused == entry->id))
			return;
		// Only the id is carried out of the block, because _BringToFront takes the registry lock
		// itself.
		modal = entry->id;
	}
	_BringToFront(modal, activate);
}


bool
DisplayServer::_Blocked(int32 id)
{
	// Called with the registry locked.
	Entry* modal = _FrontModal();
	// With modal windows 5 and 7 open and 7 in front, 5 is blocked like the ordinary windows until
	// 7 is gone.
	return modal != nullptr && modal->id != id;
}


// #pragma mark - input


void
DisplayServer::HandleEvent(const RawEvent& event)
{
	NoteActivity();
	switch (event.type) {
		case RawEvent::QUIT:
			if (be_app != nullptr)
				be_app->PostMessage(B_QUIT_REQUESTED);
			return;

		case RawEvent::CONTROLLER_ADDED:
		case RawEvent::CONTROLLER_REMOVED:
		case RawEvent::CONTROLLER_DOWN:
		case RawEvent::CONTROLLER_UP:
			_HandleController(event);
			return;

		case RawEvent::EXPOSED:
		{
			bool hasFrame = false;
			{
				std::lock_guard<std::mutex> lock(fRegistryLock);
				Entry* entry = _Find(event.window);
				if (entry == nullptr)
					return;
				std::lock_guard<std::mutex> frameLock(entry->shared->frameLock);
				hasFrame = entry->shared->hasFrame;
			}
			// A window without a frame yet is asked to draw one.
			if (hasFrame) {
				_PresentNow(event.window);
				return;
			}
			break;
		}

		case RawEvent::ACTIVATED:
		case RawEvent::DEACTIVATED:
			fTranslator.ResetHeldKeys(fBackend.get());
			if (event.type == RawEvent::ACTIVATED) {
				fFocused = event.window;
				fEverFocused = true;
			} else if (fFocused == event.window) {
				fFocused = 0;
			}
			if (event.type == RawEvent::ACTIVATED) {
				std::lock_guard<std::mutex> lock(fRegistryLock);
				Entry* entry = _Find(event.window);
				if (entry != nullptr && entry->shown) {
					fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), event.window),
						fOrder.end());
					fOrder.insert(fOrder.begin(), event.window);
				}
			}
			break;

		default:
			break;
	}

	BMessage message;
	if (!fTranslator.Translate(event, fScale, &message))
		return;
	const bool input = is_input(event.type);
	bool blocked = false;
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		Entry* entry = _Find(event.window);
		if (entry == nullptr || entry->quitting)
			return;
		blocked = _Blocked(entry->id);
		if (input && blocked) {
			// While a modal window is open the others take no input; it stays in front. The
			// keyboard is the modal window's: a key that comes before the focus has moved there
			// is its too.
			if (event.type == RawEvent::KEY_DOWN || event.type == RawEvent::KEY_UP)
				_FrontModal()->window->PostMessage(&message);
		} else if (event.type == RawEvent::CLOSE_REQUESTED
			&& ((entry->flags & B_NOT_CLOSABLE) != 0 || entry->look == B_MODAL_WINDOW_LOOK
				|| entry->look == B_BORDERED_WINDOW_LOOK
				|| entry->look == B_NO_BORDER_WINDOW_LOOK)) {
			// No close box to click.
			return;
		} else {
			entry->window->PostMessage(&message);
		}
	}
	// Input to a blocked window, or the focus given to it (by a task bar, say), brings the modal
	// one back with the focus, minimised or not. Not when the focus has gone on to another
	// program since, as when the window manager handed it to the blocked window for a moment
	// (the modal one minimised) and the player then turned elsewhere: even a raise would ask
	// the window manager to take it back. Nor for a pointer that only passes over the blocked
	// window: windows that restack under a still pointer report it moving too.
	const bool summons = input && event.type != RawEvent::MOUSE_MOVED;
	if (blocked && (summons || event.type == RawEvent::ACTIVATED)) {
		if (summons || fBackend->HoldsFocus())
			_KeepModalInFront(true);
	} else if (event.type == RawEvent::ACTIVATED) {
		_KeepModalInFront();
	}
}


void
DisplayServer::_HandleController(const RawEvent& event)
{
	bool modal = false;
	// Handed to the translator, which asks for a target through it. It locks the registry itself,
	// so the lock must not be held around TranslateController, and it notes in modal whether a
	// modal window was chosen.
	auto chooseTarget = [this, &modal]() -> int32 {
		std::lock_guard<std::mutex> lock(fRegistryLock);
		// While a modal window is open it is the only one to hear the pad.
		if (Entry* entry = _FrontModal()) {
			modal = true;
			return entry->id;
		}
		// 0 stands for no window; _PostController then finds no entry and posts nothing.
		return fOrder.empty() ? 0 : fOrder.front();
	};
	for (const ControllerPost& post : fTranslator.TranslateController(event, chooseTarget))
		_PostController(post);
	if (modal)
		_KeepModalInFront();
}


void
DisplayServer::_PostController(const ControllerPost& post)
{
	BMessage message(post.what);
	message.AddInt64("when", system_time());
	message.AddInt32("button", post.button);
	std::lock_guard<std::mutex> lock(fRegistryLock);
	// Looked up again, because the registry was unlocked after the target was chosen and the
	// window may have quit since.
	Entry* entry = _Find(post.window);
	if (entry != nullptr && !entry->quitting)
		entry->window->PostMessage(&message);
}


bool
DisplayServer::KeyRepeat(bigtime_t* delay, int32* rate)
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	// Without a backend the answer is false and this method leaves delay and rate untouched.
	return fBackend != nullptr && fBackend->GetKeyRepeat(delay, rate);
}


void
DisplayServer::SetHeadlessKeyRepeat(bigtime_t delay, int32 rate)
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	if (HeadlessControls* headless = _Headless())
		headless->SetKeyRepeat(delay, rate);
}


void
DisplayServer::HoldHeadlessFocusEvents(bool hold)
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	if (HeadlessControls* headless = _Headless())
		headless->HoldFocusEvents(hold);
}


// #pragma mark - idle


void
DisplayServer::NoteActivity()
{
	fIdle.NoteActivity();
}


bool
DisplayServer::_IsIdle()
{
	{
		std::lock_guard<std::mutex> lock(fRegistryLock);
		for (const Entry& entry : fEntries) {
			// A window whose loop is not running handles no messages, so it cannot keep the
			// program busy.
			if (!entry.shared->running)
				continue;
			// The queue first: a message taken after this look clears `waiting` before it goes.
			if (entry.quitting || entry.window->CountMessages() > 0 || !entry.shared->waiting)
				return false;
		}
	}
	{
		std::lock_guard<std::mutex> lock(fRequestLock);
		// While the display is closed, requests simply wait for Open and do not count as work;
		// otherwise a program without a display could not become idle.
		if (fOpen && !fRequests.empty())
			return false;
	}
	if (fOpen) {
		// Unless the application thread is asleep in Wait, it may still be serving requests or
		// handling an event.
		if (!fSleeping)
			return false;
		{
			std::lock_guard<std::mutex> lock(fBackendLock);
			if (fBackend != nullptr && fBackend->HasPending())
				return false;
		}
		if (be_app != nullptr && be_app->CountMessages() > 0)
			return false;
	}
	return true;
}


bool
DisplayServer::WaitForIdle(bigtime_t timeout)
{
	// The condition takes the registry, request and backend locks in turn, so the caller must hold
	// none of them.
	return fIdle.WaitForIdle(timeout, [this] { return _IsIdle(); });
}


HeadlessControls*
DisplayServer::_Headless()
{
	// Called with fBackendLock held.
	return fBackend != nullptr ? fBackend->Headless() : nullptr;
}


bool
DisplayServer::IsHeadless()
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	return _Headless() != nullptr;
}


bool
DisplayServer::InjectHeadless(const RawEvent& event)
{
	return InjectHeadless(std::vector<RawEvent>{event});
}


bool
DisplayServer::InjectHeadless(const std::vector<RawEvent>& events)
{
	std::lock_guard<std::mutex> lock(fBackendLock);
	HeadlessControls* headless = _Headless();
	if (headless == nullptr)
		return false;
	headless->InjectAll(events);
	return true;
}


BWindow*
DisplayServer::HeadlessWindow(const std::function<int32(HeadlessControls*)>& ask)
{
	int32 id = 0;
	{
		std::lock_guard<std::mutex> lock(fBackendLock);
		HeadlessControls* headless = _Headless();
		if (headless == nullptr)
			return nullptr;
		// Called with fBackendLock held: ask must use only the controls it is given and not call
		// server methods that take this lock, such as ScreenFrame or Wake.
		id = ask(headless);
	}
	std::lock_guard<std::mutex> lock(fRegistryLock);
	// An id of 0 means that ask found no window. An id the backend still knows may already be
	// unregistered, which also gives null.
	Entry* entry = id != 0 ? _Find(id) : nullptr;
	return entry != nullptr ? entry->window : nullptr;
}


void
DisplayServer::NotePublished(BWindow* window)
{
	std::function<void(BWindow*)> hook;
	{
		std::lock_guard<std::mutex> lock(fHookLock);
		// The hook is copied and then called with the lock released, so it may itself call
		// SetPublishHook. A call already under way can therefore still run the old hook after it
		// has been replaced.
		hook = fPublishHook;
	}
	if (hook)
		hook(window);
}


void
DisplayServer::SetPublishHook(std::function<void(BWindow*)> hook)
{
	std::lock_guard<std::mutex> lock(fHookLock);
	fPublishHook = std::move(hook);
}


// #pragma mark - the application's entry points


bool
display_open()
{
	return DisplayServer::Default().Open();
}


void
display_set_desktop_entry(const char* id)
{
	DisplayServer::Default().SetDesktopEntry(id);
}


void
display_add_icon(int32 size, const uint32* pixels)
{
	if (size <= 0 || pixels == nullptr)
		return;
	// The pixels are copied, so the caller may free its array on return; it must hold size × size
	// values, 256 for size 16.
	DisplayServer::Default().AddIcon({size, std::vector<uint32>(pixels, pixels + size * size)});
}


void
display_wait(bool (*hasWork)(void* cookie), void* cookie)
{
	DisplayServer::Default().Wait(hasWork, cookie);
}


void
display_wake()
{
	DisplayServer& server = DisplayServer::Default();
	// Unlike the methods that go through _Queue, this adds no request: it only makes Wait come
	// round and call hasWork again.
	server.NoteActivity();
	server.Wake();
}


void
display_close()
{
	DisplayServer::Default().Close();
}


int32
display_count_windows()
{
	return DisplayServer::Default().CountWindows();
}


BWindow*
display_window_at(int32 index)
{
	return DisplayServer::Default().WindowAt(index);
}

}	// namespace BPrivate
