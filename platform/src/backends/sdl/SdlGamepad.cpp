/*
 * Turns SDL game controllers into RawEvents without polling them. A watcher thread, _Watch, sleeps
 * on the input folder, the pads' device files, a pipe and an optional test FIFO, and calls fWake
 * when something stirs. The woken event loop is expected to call Update, which opens SDL's
 * controller subsystem on first need and pumps it, and to pass SDL's events to Dispatch. Dispatch
 * keeps fPads and tells the watcher which device files to listen to. fLock guards what the two
 * threads exchange: device paths, fDevicesChanged and test commands. Stop joins the thread before
 * closing what it polls.
 */
#include "SdlGamepad.h"

#include "SdlRuntime.h"

#include <InterfaceDefs.h>

#include <SDL_syswm.h>
#include <X11/XKBlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace BPrivate {

namespace {

const char* kInputFolder = "/dev/input";
// After a device comes or goes, the system may take a moment to set it up (permissions, its
// udev record): the loop is woken a few times more, then sleeps again.
const int kSettleWakes = 8;
const int kSettleMilliseconds = 250;

// Whether the kernel lists an input device with a gamepad's or a joystick's buttons: its
// capabilities/key bitmap (hex words, the highest first) has BTN_JOYSTICK or BTN_GAMEPAD set.
bool
system_lists_controller()
{
	DIR* folder = opendir("/sys/class/input");
	if (folder == nullptr)
		return false;
	bool found = false;
	while (dirent* entry = readdir(folder)) {
		if (std::strncmp(entry->d_name, "event", 5) != 0)
			continue;
		std::string path = std::string("/sys/class/input/") + entry->d_name
			+ "/device/capabilities/key";
		int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		if (fd < 0)
			continue;
		char text[1024];
		ssize_t length = read(fd, text, sizeof(text) - 1);
		close(fd);
		if (length <= 0)
			continue;
		text[length] = '\0';
		// The kernel leaves out leading zero words, so the count varies from device to device.
		// Reversing puts bits 0 to 63 at index 0, whatever the length.
		std::vector<unsigned long long> words;
		for (char* word = std::strtok(text, " \n"); word != nullptr;
				word = std::strtok(nullptr, " \n")) {
			words.push_back(std::strtoull(word, nullptr, 16));
		}
		std::reverse(words.begin(), words.end());
		// 0x130 is 304, so word 4, bit 48. For "7fdb000000000000 0 0 0 0" the reversed words[4] is
		// 7fdb000000000000, whose bit 48 is set: a gamepad. A keyboard's shorter bitmap may have
		// no word 4, hence the size check.
		for (int bit : {0x120, 0x130}) {	// BTN_JOYSTICK, BTN_GAMEPAD
			const size_t index = bit / 64;
			if (index < words.size() && (words[index] >> (bit % 64) & 1) != 0)
				found = true;
		}
		if (found)
			break;
	}
	closedir(folder);
	return found;
}


struct ButtonName {
	const char* name;
	SDL_GameControllerButton button;
};

// Names the test FIFO accepts as the second word of "press", "down" and "up" commands.
const ButtonName kTestButtons[] = {
	{"a", SDL_CONTROLLER_BUTTON_A}, {"b", SDL_CONTROLLER_BUTTON_B},
	{"x", SDL_CONTROLLER_BUTTON_X}, {"y", SDL_CONTROLLER_BUTTON_Y},
	{"start", SDL_CONTROLLER_BUTTON_START}, {"back", SDL_CONTROLLER_BUTTON_BACK},
	{"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
	{"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP}, {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
};

}	// namespace


// #pragma mark - GamepadButtons


int32
GamepadButtons::Button(uint8 sdlButton, bool down)
{
	// The D-pad and the stick share one reported left and one reported right, held while either
	// source holds it. With the stick already left, pressing and releasing D-pad left returns 0
	// both times; the release is reported once the stick comes back too. Returning 0 means there
	// is nothing to emit.
	const bool wasLeft = fDpadLeft || fStickLeft;
	const bool wasRight = fDpadRight || fStickRight;
	switch (sdlButton) {
		case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
			fDpadLeft = down;
			return (fDpadLeft || fStickLeft) != wasLeft ? B_CONTROLLER_DPAD_LEFT : 0;
		case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
			fDpadRight = down;
			return (fDpadRight || fStickRight) != wasRight ? B_CONTROLLER_DPAD_RIGHT : 0;
		default:
			break;
	}

	int32 button;
	switch (sdlButton) {
		case SDL_CONTROLLER_BUTTON_DPAD_UP:
			button = B_CONTROLLER_DPAD_UP;
			break;
		case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
			button = B_CONTROLLER_DPAD_DOWN;
			break;
		case SDL_CONTROLLER_BUTTON_A:
			button = B_CONTROLLER_SOUTH;
			break;
		case SDL_CONTROLLER_BUTTON_B:
			button = B_CONTROLLER_EAST;
			break;
		case SDL_CONTROLLER_BUTTON_START:
			button = B_CONTROLLER_START;
			break;
		default:
			return 0;
	}
	// A repeated state is swallowed here, so a button's downs and ups alternate for the receiver.
	bool& held = fOthers[button];
	if (held == down)
		return 0;
	held = down;
	return button;
}


// Treats the stick's horizontal axis as a second D-pad. Fills buttons and downs with the changes
// and returns how many there are, 0 to 2. Two come from one motion when the stick swings from one
// side straight to the other: left goes up and right goes down. A value exactly at the threshold
// counts as centred.
int32
GamepadButtons::Axis(int16 value, int32 buttons[2], bool downs[2])
{
	const bool wasLeft = fDpadLeft || fStickLeft;
	const bool wasRight = fDpadRight || fStickRight;
	fStickLeft = value < -kStickThreshold;
	fStickRight = value > kStickThreshold;
	int32 count = 0;
	if ((fDpadLeft || fStickLeft) != wasLeft) {
		buttons[count] = B_CONTROLLER_DPAD_LEFT;
		// The combined state has just changed, so its new value is the opposite of the old one.
		downs[count++] = !wasLeft;
	}
	if ((fDpadRight || fStickRight) != wasRight) {
		buttons[count] = B_CONTROLLER_DPAD_RIGHT;
		downs[count++] = !wasRight;
	}
	return count;
}


// #pragma mark - SdlGamepad


SdlGamepad::SdlGamepad()
{
}


SdlGamepad::~SdlGamepad()
{
	Stop();
}


// The wake function is called from the watcher thread as well as from the loop's side, so it must
// be callable from any thread. The window serves _ReadKeyRepeat, which reaches the X display
// through it. A second call while the watcher runs does nothing.
void
SdlGamepad::Start(std::function<void()> wake, SDL_Window* anyWindow)
{
	if (fWatcher.joinable())
		return;
	fWake = std::move(wake);
	fWindow = anyWindow;

	if (const char* fifo = std::getenv("PELMORA_TEST_CONTROLLER"); fifo != nullptr && fifo[0]) {
		// Read and write, so that the FIFO never reports a hang-up between two writers.
		fTestFifo = open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
		if (fTestFifo >= 0)
			fOpenWanted = true;
	}

	// The pipe is what lets Stop and _WatchDevice interrupt the watcher's poll, so without it no
	// thread is started. Non-blocking ends keep a writer from stalling on a full pipe.
	if (pipe2(fStopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
		fStopPipe[0] = fStopPipe[1] = -1;
		return;
	}
	// IN_ATTRIB matters because a new device node may become readable only when its permissions
	// change, after it was created.
	fInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if (fInotify >= 0 && inotify_add_watch(fInotify, kInputFolder, IN_CREATE | IN_ATTRIB) < 0)
		inotify_add_watch(fInotify, "/dev", IN_CREATE);	// for /dev/input to appear

	// Pads already plugged in cause no inotify event, so they are looked for once here. SDL itself
	// is opened later, in Update, after the wake below.
	if (system_lists_controller())
		fOpenWanted = true;
	fWatcher = std::thread(&SdlGamepad::_Watch, this);
	if (fOpenWanted)
		fWake();
}


// Ends the watcher, then releases descriptors, pads and the virtual joystick. Descriptors are set
// to -1, so a second call, such as the destructor's, finds nothing left to close.
void
SdlGamepad::Stop()
{
	if (fWatcher.joinable()) {
		const char stop = 's';
		(void)!write(fStopPipe[1], &stop, 1);
		// The join must come before the closing below: the thread polls these descriptors and
		// would otherwise be left with closed or reused numbers. It closes its own device files as
		// it exits.
		fWatcher.join();
	}
	for (int* fd : {&fStopPipe[0], &fStopPipe[1], &fInotify, &fTestFifo}) {
		if (*fd >= 0)
			close(*fd);
		*fd = -1;
	}
	for (auto& [id, pad] : fPads)
		SDL_GameControllerClose(pad.controller);
	fPads.clear();
	if (fVirtual != nullptr)
		SDL_JoystickClose(fVirtual);
	fVirtual = nullptr;
	std::lock_guard<std::mutex> lock(fLock);
	fDevicePaths.clear();
}


// Gives the delay in microseconds and the rate in repeats per second. A rate of 0 or less means
// the settings were never read; the outputs are then left untouched.
bool
SdlGamepad::KeyRepeat(bigtime_t* delay, int32* rate) const
{
	const int32 knownRate = fRepeatRate;
	if (knownRate <= 0)
		return false;
	*delay = fRepeatDelay;
	*rate = knownRate;
	return true;
}


// Does the loop's share of the work after a wake. SDL's automatic joystick updates are switched
// off in _Open, so the explicit update here is what makes SDL read the pads and queue their
// events.
void
SdlGamepad::Update()
{
	if (fOpenWanted && !fOpen)
		_Open();
	if (!fOpen)
		return;
	_RunTestCommands();
	SDL_GameControllerUpdate();
}


void
SdlGamepad::_Open()
{
	// Cleared before the attempt, so a failed start is not retried on each Update; the watcher
	// asks again when a device change finds a controller listed.
	fOpenWanted = false;
	// The watcher wakes the loop when a pad has something to say; SDL polling on its own would
	// wake it a thousand times a second.
	SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
	// South is A and east is B by position, whatever the labels on a pad say.
	SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
	if (sdl_init_subsystem(SDL_INIT_GAMECONTROLLER) != 0)
		return;
	fOpen = true;
	_ReadKeyRepeat();
}


void
SdlGamepad::_ReadKeyRepeat()
{
	SDL_SysWMinfo info;
	// SDL_GetWindowWMInfo requires the version to be filled in by the caller and fails otherwise.
	SDL_VERSION(&info.version);
	if (fWindow == nullptr || !SDL_GetWindowWMInfo(fWindow, &info)
		|| info.subsystem != SDL_SYSWM_X11) {
		return;
	}
	unsigned int delay = 0;
	unsigned int interval = 0;
	if (XkbGetAutoRepeatRate(info.info.x11.display, XkbUseCoreKbd, &delay, &interval)
		&& interval > 0) {
		// X gives milliseconds: a delay of 500 becomes 500000 microseconds, an interval of 40
		// becomes 25 repeats a second. An interval above 1000 would divide to 0, which KeyRepeat
		// takes for unknown, hence the minimum of 1.
		fRepeatDelay = (bigtime_t)delay * 1000;
		fRepeatRate = std::max<int32>(1, (int32)(1000 / interval));
	}
}


// Returns true when the event belongs to controllers or joysticks, even if nothing is emitted for
// it, so the caller can stop there; false leaves it to the caller.
bool
SdlGamepad::Dispatch(const SDL_Event& event, EventSink* sink)
{
	switch (event.type) {
		case SDL_CONTROLLERDEVICEADDED:
		{
			// For this event "which" is a device index, valid only for opening; the later events
			// carry the instance id, which is therefore the key of fPads.
			SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
			if (controller == nullptr)
				return true;
			const int32 id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
			// SDL counts opens of the same controller, so closing here gives back the extra
			// reference and leaves the pad in fPads open.
			if (fPads.count(id) != 0) {
				SDL_GameControllerClose(controller);
				return true;
			}
			fPads[id].controller = controller;
			_WatchDevice(SDL_GameControllerPath(controller), id);
			_Emit(sink, RawEvent::CONTROLLER_ADDED, id, 0);
			// Test commands following an "attach" wait until the pad is in fPads, which is now the
			// case; the wake gets Update to run them. The lock is taken after _WatchDevice, which
			// locks fLock itself.
			if (fTestFifo >= 0 && fWake) {
				std::lock_guard<std::mutex> lock(fLock);
				if (!fTestCommands.empty())
					fWake();
			}
			return true;
		}

		case SDL_CONTROLLERDEVICEREMOVED:
		{
			auto found = fPads.find(event.cdevice.which);
			if (found == fPads.end())
				return true;
			_Emit(sink, RawEvent::CONTROLLER_REMOVED, found->first, 0);
			SDL_GameControllerClose(found->second.controller);
			_WatchDevice(nullptr, found->first);
			fPads.erase(found);
			return true;
		}

		case SDL_CONTROLLERBUTTONDOWN:
		case SDL_CONTROLLERBUTTONUP:
		{
			auto found = fPads.find(event.cbutton.which);
			if (found == fPads.end())
				return true;
			const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
			if (int32 button = found->second.buttons.Button(event.cbutton.button, down))
				_Emit(sink, down ? RawEvent::CONTROLLER_DOWN : RawEvent::CONTROLLER_UP,
					found->first, button);
			return true;
		}

		case SDL_CONTROLLERAXISMOTION:
		{
			auto found = fPads.find(event.caxis.which);
			if (found == fPads.end() || event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX)
				return true;
			int32 buttons[2];
			bool downs[2];
			const int32 count = found->second.buttons.Axis(event.caxis.value, buttons, downs);
			for (int32 i = 0; i < count; i++) {
				_Emit(sink, downs[i] ? RawEvent::CONTROLLER_DOWN : RawEvent::CONTROLLER_UP,
					found->first, buttons[i]);
			}
			return true;
		}

		// SDL reports the same pads a second time as plain joysticks. These events are consumed
		// unused, since the controller events above already cover them.
		case SDL_CONTROLLERDEVICEREMAPPED:
		case SDL_JOYAXISMOTION:
		case SDL_JOYBALLMOTION:
		case SDL_JOYHATMOTION:
		case SDL_JOYBUTTONDOWN:
		case SDL_JOYBUTTONUP:
		case SDL_JOYDEVICEADDED:
		case SDL_JOYDEVICEREMOVED:
		case SDL_JOYBATTERYUPDATED:
		case SDL_CONTROLLERTOUCHPADDOWN:
		case SDL_CONTROLLERTOUCHPADMOTION:
		case SDL_CONTROLLERTOUCHPADUP:
		case SDL_CONTROLLERSENSORUPDATE:
			return true;

		default:
			return false;
	}
}


void
SdlGamepad::_Emit(EventSink* sink, RawEvent::Type type, int32 device, int32 button)
{
	RawEvent raw = {};
	raw.type = type;
	raw.device = device;
	raw.button = button;
	sink->HandleEvent(raw);
}


// Sets or, with a null path, forgets the device file the watcher listens to for a pad. A path that
// is not absolute is treated like none, as it names no file to open.
void
SdlGamepad::_WatchDevice(const char* path, int32 device)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (path != nullptr && path[0] == '/')
		fDevicePaths[device] = path;
	else
		fDevicePaths.erase(device);
	// The flag carries the request and the byte merely interrupts poll, so several changes before
	// the watcher's next pass are handled together.
	fDevicesChanged = true;
	if (fStopPipe[1] >= 0) {
		const char again = 'd';
		(void)!write(fStopPipe[1], &again, 1);
	}
}


// The watcher thread's body: brings its device files in line with fDevicePaths, sleeps in poll,
// then handles the sources and wakes the loop at most once per pass.
void
SdlGamepad::_Watch()
{
	std::map<int32, int> deviceFiles;	// pad id, our own read-only descriptor of its device
	int settleWakes = 0;
	bool watchingInput = access(kInputFolder, F_OK) == 0;
	for (;;) {
		{
			std::lock_guard<std::mutex> lock(fLock);
			if (fDevicesChanged) {
				fDevicesChanged = false;
				for (auto it = deviceFiles.begin(); it != deviceFiles.end();) {
					if (fDevicePaths.count(it->first) == 0) {
						close(it->second);
						it = deviceFiles.erase(it);
					} else
						++it;
				}
				for (auto& [device, path] : fDevicePaths) {
					if (deviceFiles.count(device) != 0)
						continue;
					int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
					if (fd >= 0)
						deviceFiles[device] = fd;
				}
			}
		}

		// The first three slots are fixed, and the code below relies on their indexes. A
		// descriptor of -1 is ignored by poll, so a missing inotify or FIFO needs no special case.
		std::vector<pollfd> fds;
		fds.push_back({fStopPipe[0], POLLIN, 0});
		fds.push_back({fInotify, POLLIN, 0});
		fds.push_back({fTestFifo, POLLIN, 0});
		for (auto& [device, fd] : deviceFiles)
			fds.push_back({fd, POLLIN, 0});

		// Sleeps without limit unless a device change is settling. Then each timeout counts one
		// wake down: 8 of 250 ms, about two seconds on a quiet system, giving SDL further chances
		// to find the pad.
		const int ready = poll(fds.data(), fds.size(), settleWakes > 0 ? kSettleMilliseconds : -1);
		if (ready < 0 && errno != EINTR)
			break;
		bool wake = false;
		if (ready == 0) {
			settleWakes--;
			wake = true;
		}

		if ((fds[0].revents & POLLIN) != 0) {
			char commands[16];
			ssize_t length = read(fStopPipe[0], commands, sizeof(commands));
			// A stop byte counts anywhere in the batch, as 'd' bytes may be queued ahead of it.
			if (length > 0 && std::memchr(commands, 's', length) != nullptr)
				break;
		}

		if ((fds[1].revents & POLLIN) != 0) {
			alignas(inotify_event) char buffer[4096];
			bool devices = false;
			for (;;) {
				ssize_t length = read(fInotify, buffer, sizeof(buffer));
				if (length <= 0)
					break;
				// Records vary in length: a header followed by len bytes of name, so the step has
				// to add both. Events without a name concern the watched folder itself and are
				// passed over.
				for (char* at = buffer; at < buffer + length;) {
					const inotify_event* change = reinterpret_cast<const inotify_event*>(at);
					if (!watchingInput && change->len > 0
						&& std::strcmp(change->name, "input") == 0) {
						watchingInput = inotify_add_watch(fInotify, kInputFolder,
							IN_CREATE | IN_ATTRIB) >= 0;
						devices = true;
					} else if (watchingInput && change->len > 0)
						devices = true;
					at += sizeof(inotify_event) + change->len;
				}
			}
			if (devices) {
				if (!fOpen && system_lists_controller())
					fOpenWanted = true;
				settleWakes = kSettleWakes;
				wake = true;
			}
		}

		if ((fds[2].revents & POLLIN) != 0) {
			char buffer[512];
			ssize_t length;
			std::lock_guard<std::mutex> lock(fLock);
			while ((length = read(fTestFifo, buffer, sizeof(buffer))) > 0) {
				fTestLine.append(buffer, length);
				size_t end;
				// Only complete lines become commands; a partial one stays in fTestLine for the
				// next read. "press a\nax" queues "press a" and keeps "ax".
				while ((end = fTestLine.find('\n')) != std::string::npos) {
					fTestCommands.push_back(fTestLine.substr(0, end));
					fTestLine.erase(0, end + 1);
				}
			}
			wake = true;
		}

		// Device files start at slot 3 in the map's order. The map has not changed since fds was
		// built, so index and iterator advance together, also past an erased entry.
		size_t index = 3;
		for (auto it = deviceFiles.begin(); it != deviceFiles.end(); ++index) {
			const short events = fds[index].revents;
			bool gone = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
			if ((events & POLLIN) != 0) {
				// Our copy of what the pad said: SDL reads its own.
				char buffer[4096];
				ssize_t length;
				// Reading until empty is needed, or poll would return at once on the same data.
				while ((length = read(it->second, buffer, sizeof(buffer))) > 0) {
				}
				if (length < 0 && errno != EAGAIN && errno != EINTR)
					gone = true;
				wake = true;
			}
			// A vanished device keeps signalling an error, so its descriptor is dropped to let
			// poll sleep again; the wake lets SDL notice the removal.
			if (gone) {
				close(it->second);
				it = deviceFiles.erase(it);
				wake = true;
			} else
				++it;
		}

		if (wake && fWake)
			fWake();
	}
	for (auto& [device, fd] : deviceFiles)
		close(fd);
}


void
SdlGamepad::_RunTestCommands()
{
	// A pad just attached is not heard until the loop has seen it arrive and opened it.
	if (fVirtual != nullptr && fPads.count(SDL_JoystickInstanceID(fVirtual)) == 0)
		return;
	std::vector<std::string> commands;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Taking the whole queue keeps the lock short; the watcher can add new commands while
		// these run.
		commands.swap(fTestCommands);
	}
	for (size_t i = 0; i < commands.size(); i++) {
		const std::string& command = commands[i];
		char verb[16] = "";
		char what[16] = "";
		int value = 0;
		// The widths match the 16-byte arrays, leaving room for the terminator. A blank line
		// yields fewer than one field and is skipped.
		const int fields = std::sscanf(command.c_str(), "%15s %15s %d", verb, what, &value);
		if (fields < 1)
			continue;
		if (std::strcmp(verb, "attach") == 0 && fVirtual == nullptr) {
			SDL_VirtualJoystickDesc desc;
			SDL_zero(desc);
			desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
			desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
			desc.naxes = SDL_CONTROLLER_AXIS_MAX;
			desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
			desc.name = "Pelmora test pad";
			const int index = SDL_JoystickAttachVirtualEx(&desc);
			if (index >= 0)
				fVirtual = SDL_JoystickOpen(index);
			SDL_GameControllerUpdate();
			std::lock_guard<std::mutex> lock(fLock);
			// The remaining commands go back ahead of any that arrived meanwhile, keeping their
			// order, and run once Dispatch has opened the new pad.
			fTestCommands.insert(fTestCommands.begin(), commands.begin() + i + 1, commands.end());
			return;
		} else if (std::strcmp(verb, "detach") == 0 && fVirtual != nullptr) {
			// The id is read before the joystick is closed, and then used to find the device
			// index, which is what detaching takes.
			const SDL_JoystickID id = SDL_JoystickInstanceID(fVirtual);
			SDL_JoystickClose(fVirtual);
			fVirtual = nullptr;
			for (int i = 0; i < SDL_NumJoysticks(); i++) {
				if (SDL_JoystickGetDeviceInstanceID(i) == id)
					SDL_JoystickDetachVirtual(i);
			}
		} else if (std::strcmp(verb, "axis") == 0 && fVirtual != nullptr && fields == 3
			&& std::strcmp(what, "leftx") == 0) {
			// Clamped before the cast, so 40000 becomes 32767 instead of wrapping to a negative
			// value.
			SDL_JoystickSetVirtualAxis(fVirtual, SDL_CONTROLLER_AXIS_LEFTX,
				(Sint16)std::clamp(value, -32768, 32767));
		} else if (fVirtual != nullptr && fields >= 2) {
			for (const ButtonName& name : kTestButtons) {
				if (std::strcmp(what, name.name) != 0)
					continue;
				const bool press = std::strcmp(verb, "press") == 0;
				if (press || std::strcmp(verb, "down") == 0) {
					SDL_JoystickSetVirtualButton(fVirtual, name.button, 1);
					// Without an update between the two states, a "press" would set and clear the
					// button unseen, and SDL would report neither event.
					SDL_GameControllerUpdate();
				}
				if (press || std::strcmp(verb, "up") == 0)
					SDL_JoystickSetVirtualButton(fVirtual, name.button, 0);
			}
		}
		// Updating after each command turns every state into its own event, so "down a" followed
		// by "up a" in one batch still gives both.
		SDL_GameControllerUpdate();
	}
}

}	// namespace BPrivate
