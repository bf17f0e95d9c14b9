# Shared helpers of the end-to-end tests; sourced by test_*.sh, which get the build tree as $1.
#
#   e2e_init "$@"              checks the tools, makes a scratch folder, arms the clean-up
#   e2e_start_xvfb             a private X server on a free display (1024x768x24, no TCP)
#   e2e_start <program> [args] starts a program on that display; its pid in $E2E_PID
#   e2e_window <title>         waits for a visible window of that exact title, prints its id
#   e2e_origin <window>        prints the screen position of the window's content: "x y"
#   e2e_focus <window>         gives the window the keyboard focus
#   e2e_key <keys...>          presses keys (xdotool names: a, ctrl+n, shift+F10, Return...)
#   e2e_click <x> <y> [button] clicks at a screen position
#   e2e_close_box <window>     asks the window to close, as a window manager's close box does
#   e2e_wait_gone <window>     waits until the window no longer exists
#   e2e_wait_exit <pid>        waits for the process to end; its exit status in $E2E_STATUS
#   e2e_pixel <x> <y>          prints the screen's pixel as "r,g,b"
#   e2e_wait_pixel <x> <y> <r,g,b>  waits until the pixel has that colour
#   e2e_cpu_ticks <pid>        user + system clock ticks the process has used
#   e2e_fail <message>         reports and ends the test with failure
#
# Every process started here is ended when the test exits, however it exits.

set -uo pipefail

E2E_BUILD=""
E2E_DIR=""
E2E_PIDS=()
E2E_PID=""
E2E_STATUS=0
E2E_TIMEOUT=${E2E_TIMEOUT:-30}

e2e_fail() {
	echo "FAIL: $*" >&2
	local file
	for file in "$E2E_DIR"/stderr.*; do
		if [ -s "$file" ]; then
			echo "--- ${file##*/}:" >&2
			cat "$file" >&2
		fi
	done
	exit 1
}

e2e_cleanup() {
	local pid
	# Programs first, then the server; a program that ignores TERM is killed.
	for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
		pid=${E2E_PIDS[i]}
		kill -TERM "$pid" 2>/dev/null || continue
		for _ in $(seq 50); do
			kill -0 "$pid" 2>/dev/null || break
			sleep 0.1
		done
		kill -KILL "$pid" 2>/dev/null
		wait "$pid" 2>/dev/null
	done
	if [ -n "$E2E_DIR" ] && [ -d "$E2E_DIR" ]; then
		rm -rf "$E2E_DIR"
	fi
}

e2e_init() {
	E2E_BUILD=${1:?usage: $0 <build tree>}
	local tool
	for tool in Xvfb xdotool import convert timeout; do
		command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
	done
	E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-e2e.XXXXXX") || exit 1
	trap e2e_cleanup EXIT
	trap 'exit 130' INT
	trap 'exit 143' TERM
	# Nothing a test runs may touch the user's own settings or session.
	export HOME="$E2E_DIR/home"
	export XDG_CONFIG_HOME="$E2E_DIR/config"
	mkdir -p "$HOME" "$XDG_CONFIG_HOME"
	unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
	export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}

e2e_program() {	# e2e_program <name>: the path of a program built from tests/e2e/programs
	echo "$E2E_BUILD/tests/e2e/programs/e2e_$1"
}

# Remembers a background process for the clean-up.
e2e_track() {
	E2E_PIDS+=("$1")
}

e2e_start_xvfb() {
	local fifo="$E2E_DIR/displayfd" number=""
	mkfifo "$fifo" || e2e_fail "cannot make a fifo"
	Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
		3>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
	e2e_track $!
	# Xvfb writes the display number it chose once it accepts clients.
	read -r -t "$E2E_TIMEOUT" number <"$fifo"
	[ -n "$number" ] || { cat "$E2E_DIR/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
	export DISPLAY=":$number"
	xdotool getdisplaygeometry >/dev/null 2>&1 || e2e_fail "cannot reach the X server on $DISPLAY"
}

e2e_start() {	# e2e_start <program> [args...]
	local n=${#E2E_PIDS[@]}
	"$@" >"$E2E_DIR/stdout.$n" 2>"$E2E_DIR/stderr.$n" &
	E2E_PID=$!
	e2e_track "$E2E_PID"
}

e2e_window() {	# e2e_window <exact title>
	local id
	id=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null \
		| head -n 1)
	[ -n "$id" ] || e2e_fail "no window \"$1\" appeared"
	echo "$id"
}

e2e_origin() {	# e2e_origin <window>: the content's top left on the screen
	local x y
	x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
	y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
	[ -n "$x" ] && [ -n "$y" ] || e2e_fail "cannot read the position of window $1"
	echo "$x $y"
}

e2e_focus() {
	timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$1" || e2e_fail "cannot focus window $1"
}

e2e_key() {
	xdotool key --delay 30 "$@" || e2e_fail "xdotool key $* failed"
}

e2e_click() {	# e2e_click <x> <y> [button]
	# No --sync: it waits for a motion that never comes when the pointer is there already. The
	# server handles the move before the click all the same.
	xdotool mousemove "$1" "$2" click "${3:-1}" || e2e_fail "cannot click at $1,$2"
}

e2e_close_box() {	# WM_DELETE_WINDOW, the message a close box sends
	command -v python3 >/dev/null || e2e_fail "python3 is needed to send a close request"
	python3 - "$1" <<'PY' || e2e_fail "cannot send a close request to window $1"
import ctypes, sys
from ctypes import c_int, c_long, c_ulong, c_void_p, c_char_p
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XInternAtom.restype = c_ulong
x.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
x.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, c_void_p]
x.XFlush.argtypes = [c_void_p]
x.XCloseDisplay.argtypes = [c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
        ("display", c_void_p), ("window", c_ulong), ("message_type", c_ulong),
        ("format", c_int), ("data", c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", c_long * 24)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = Event()
event.xclient.type = 33
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event)):
    sys.exit(1)
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

e2e_wait_gone() {	# e2e_wait_gone <window>
	local deadline=$((SECONDS + E2E_TIMEOUT))
	while xwininfo -id "$1" >/dev/null 2>&1 \
		&& xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "window $1 is still there"
		sleep 0.1
	done
}

e2e_wait_exit() {	# e2e_wait_exit <pid>: waits for it to end; its exit status in $E2E_STATUS
	local deadline=$((SECONDS + E2E_TIMEOUT))
	while kill -0 "$1" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "process $1 did not end"
		sleep 0.1
	done
	E2E_STATUS=0
	wait "$1" || E2E_STATUS=$?
}

e2e_pixel() {	# e2e_pixel <x> <y>: "r,g,b" of the screen now
	local shot="$E2E_DIR/shot.png" value
	import -window root "$shot" 2>/dev/null || e2e_fail "cannot take a screenshot"
	value=$(convert "$shot" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null)
	# srgb(1,2,3) or a colour name; ask for numbers when a name came back.
	case "$value" in
		srgb*|rgb*) ;;
		*) value=$(convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null \
			| sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/srgb(\1,\2,\3)/p') ;;
	esac
	echo "$value" | sed 's/^s\{0,1\}rgba\{0,1\}(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/'
}

e2e_wait_pixel() {	# e2e_wait_pixel <x> <y> <r,g,b>
	local deadline=$((SECONDS + E2E_TIMEOUT)) seen
	while :; do
		seen=$(e2e_pixel "$1" "$2")
		[ "$seen" = "$3" ] && return 0
		[ "$SECONDS" -ge "$deadline" ] && e2e_fail "pixel $1,$2 is $seen, expected $3"
		sleep 0.1
	done
}

e2e_cpu_ticks() {	# e2e_cpu_ticks <pid>
	local stat
	stat=$(cat "/proc/$1/stat" 2>/dev/null) || e2e_fail "process $1 is gone"
	# Fields after the command name, which may hold spaces: state is 3, utime 14, stime 15.
	stat=${stat##*) }
	set -- $stat
	echo $(("${12}" + "${13}"))
}
