#!/usr/bin/env bash
# Whole-process figures of the real executable against the falling-blocks games Debian ships
# (quadrapassel, kblocks, ltris), all measured in the same run under one private Xvfb with a private
# session bus, as a desktop would have one:
#
#   start-up    exec to the first top-level window mapped, median of --runs runs (ms)
#   RSS         VmRSS after 5 s idle at the main window (MB)
#   idle CPU    utime+stime over 10 s idle at the main window (% of one core)
#   game CPU    the same over 10 s of a game at the first level, started as a player would
#   checks      OpenGL/EGL libraries mapped, connections to the session bus, font files and
#               fontconfig caches opened during start-up (strace, when installed)
#
#   bench/peers.sh [--build <tree>] [--runs N] [--install] [--only "pelmora ltris ..."]
#
# --install installs the peers with apt-get first; peers not installed are skipped.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
runs=5
install=0
only=""
while [ $# -gt 0 ]; do
	case "$1" in
		--build) build=$(cd "${2:?}" && pwd) || exit 2; shift 2 ;;
		--runs) runs=${2:?}; shift 2 ;;
		--install) install=1; shift ;;
		--only) only=${2:?}; shift 2 ;;
		*) echo "usage: $0 [--build <tree>] [--runs N] [--install] [--only \"names\"]" >&2; exit 2 ;;
	esac
done

ours="$build/app/pelmora"
[ -x "$ours" ] || { echo "no executable at $ours; build the tree first" >&2; exit 1; }
for tool in Xvfb xdotool python3 import; do
	command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

if [ "$install" = 1 ]; then
	DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
		quadrapassel kblocks ltris || echo "apt-get could not install every peer" >&2
fi

find_program() {	# find_program <name>: its path, or nothing
	command -v "$1" 2>/dev/null || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; }
}

# name | command | how to start a game at the first level: xdotool commands separated by ";", with
# WINDOW for the main window's id. Found by trying each by hand under this Xvfb:
#   ltris: the mouse opens "New Game", turns "Game:" from Demo (the computer plays) to Classic,
#          and chooses "Start Game"; its keys do nothing until the mouse has chosen an item.
#   quadrapassel: its play button; Ctrl+N crashed version 40.2 here (segmentation fault).
#   kblocks: Ctrl+N, as for ours.
programs=("pelmora|$ours|key ctrl+n")
for peer in ltris quadrapassel kblocks; do
	path=$(find_program "$peer")
	if [ -z "$path" ]; then
		echo "skipping $peer: not installed (use --install)" >&2
		continue
	fi
	case "$peer" in
		ltris) keys="mousemove --window WINDOW 160 266 click 1;mousemove --window WINDOW 60 327"
			keys+=" click 1;mousemove --window WINDOW 160 225 click 1" ;;
		quadrapassel) keys="mousemove --window WINDOW 490 535 click 1" ;;
		*) keys="key ctrl+n" ;;
	esac
	programs+=("$peer|$path|$keys")
done
if [ -n "$only" ]; then
	kept=()
	for entry in "${programs[@]}"; do
		[[ " $only " == *" ${entry%%|*} "* ]] && kept+=("$entry")
	done
	programs=("${kept[@]}")
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-peers.XXXXXX") || exit 1
pids=()
cleanup() {
	local pid
	for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
		pid=${pids[i]}
		kill -TERM "$pid" 2>/dev/null || continue
		for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
		kill -KILL "$pid" 2>/dev/null
	done
	rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits for the first top-level window that is mapped after it starts the command; prints
# "<milliseconds from exec> <pid> <window>". Xlib through ctypes: no extra package needed.
cat >"$scratch/launch.py" <<'PY'
import ctypes, os, select, subprocess, sys, time
from ctypes import c_int, c_long, c_ulong, c_void_p, c_char_p
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
x.XSync.argtypes = [c_void_p, c_int]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XConnectionNumber.argtypes = [c_void_p]
class MapEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
        ("display", c_void_p), ("event", c_ulong), ("window", c_ulong),
        ("override_redirect", c_int)]
class Event(ctypes.Union):
    _fields_ = [("xmap", MapEvent), ("pad", c_long * 24)]
MAP_NOTIFY, SUBSTRUCTURE_NOTIFY = 19, 1 << 19
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
x.XSync(display, 0)
out, err = sys.argv[1], sys.argv[2]
start = time.perf_counter()
child = subprocess.Popen(sys.argv[3:], stdout=open(out, "w"), stderr=open(err, "w"),
    stdin=subprocess.DEVNULL, start_new_session=True)
deadline = start + 30
event = Event()
fd = x.XConnectionNumber(display)
while True:
    while x.XPending(display):
        x.XNextEvent(display, ctypes.byref(event))
        if event.xmap.type == MAP_NOTIFY and not event.xmap.override_redirect:
            ms = (time.perf_counter() - start) * 1000
            print("%.1f %d %d" % (ms, child.pid, event.xmap.window))
            sys.exit(0)
    if child.poll() is not None or time.perf_counter() > deadline:
        print("- %d 0" % child.pid)
        sys.exit(1)
    select.select([fd], [], [], 0.05)
PY

# A private X server and session bus.
fifo="$scratch/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 number <"$fifo" || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
bus="$scratch/bus"
if command -v dbus-daemon >/dev/null; then
	dbus-daemon --session --nofork --address="unix:path=$bus" --print-pid=4 4>"$scratch/bus.pid" \
		>/dev/null 2>&1 &
	pids+=($!)
	for _ in $(seq 50); do [ -S "$bus" ] && break; sleep 0.1; done
	export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
else
	unset DBUS_SESSION_BUS_ADDRESS
fi
# Nothing measured may touch the user's own files; every program starts from fresh settings.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

hz=$(getconf CLK_TCK)

stop() {	# stop <pid>: TERM, then KILL
	kill -TERM "$1" 2>/dev/null || return 0
	for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
	kill -KILL "$1" 2>/dev/null
	return 0
}

launch() {	# launch <tag> <command...>: sets $ms $pid $window
	local line
	line=$(python3 "$scratch/launch.py" "$scratch/$1.out" "$scratch/$1.err" "${@:2}")
	read -r ms pid window <<<"$line"
	[ -n "${pid:-}" ] && [ "$pid" != 0 ] && pids+=("$pid")
	[ "$ms" != "-" ]
}

ticks() {	# ticks <pid>: utime + stime of every thread, in clock ticks
	local stat
	stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
	stat=${stat##*) }
	set -- $stat
	echo $(("${12}" + "${13}"))
}

cpu_over() {	# cpu_over <pid> <seconds>: % of one core, from utime+stime
	local before after
	before=$(ticks "$1")
	sleep "$2"
	after=$(ticks "$1")
	if [ "$before" -lt 0 ] || [ "$after" -lt 0 ]; then echo "gone"; return; fi
	awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

screen_sum() {
	import -window root ppm:- 2>/dev/null | md5sum | cut -c1-16
}

median() {
	sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
		else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A startup rss idle game moving gl busconn fonts caches
fontfiles='\.(ttf|otf|ttc|pfb|pfa|pcf|pcf\.gz|woff2?)"'

for entry in "${programs[@]}"; do
	IFS='|' read -r name path keys <<<"$entry"
	echo "== $name ($path)" >&2

	# Start-up: a fresh process each run, ended once its window is mapped.
	times=()
	for run in $(seq "$runs"); do
		if launch "$name.$run" "$path"; then
			times+=("$ms")
		else
			echo "   run $run: no window appeared" >&2
		fi
		stop "$pid"
		sleep 0.5
	done
	startup[$name]=$(printf '%s\n' "${times[@]}" | median)
	echo "   start-up runs (ms): ${times[*]}" >&2

	# One more start for the resident and processor figures.
	if ! launch "$name.main" "$path"; then
		echo "   no window; skipping its other figures" >&2
		stop "$pid"
		continue
	fi
	sleep 5
	rss[$name]=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null)
	libs=$(grep -E -o '/[^ ]*lib(GL|GLX|EGL|GLES|GLdispatch)[^ /]*\.so[^ /]*' "/proc/$pid/maps" \
		2>/dev/null | sort -u | xargs -r -n1 basename | tr '\n' ' ')
	gl[$name]=${libs:-none}
	idle[$name]=$(cpu_over "$pid" 10)

	xdotool windowfocus --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window" 2>/dev/null
	IFS=';' read -r -a actions <<<"${keys//WINDOW/$window}"
	for action in "${actions[@]}"; do
		# A move settles before its click: some games only take a click on a hovered item.
		read -r -a words <<<"$action"
		if [ "${words[0]}" = mousemove ] && [ "${words[-2]}" = click ]; then
			xdotool "${words[@]:0:${#words[@]}-2}" 2>/dev/null
			sleep 0.3
			xdotool click "${words[-1]}" 2>/dev/null
		else
			xdotool "${words[@]}" 2>/dev/null
		fi
		sleep 0.7
	done
	sleep 1
	first=$(screen_sum)
	game[$name]=$(cpu_over "$pid" 10)
	last=$(screen_sum)
	[ "$first" != "$last" ] && moving[$name]=yes || moving[$name]=no
	stop "$pid"

	# Start-up under strace: what it connects to and which font files it opens.
	if command -v strace >/dev/null; then
		launch "$name.strace" strace -f -qq -e trace=connect,openat,open -o "$scratch/$name.trace" \
			"$path" || true
		sleep 2
		# The program is strace's child; ending it first lets strace finish its log and exit.
		for child in $(pgrep -P "$pid"); do stop "$child"; done
		stop "$pid"
		sleep 0.5
		busconn[$name]=$(grep -c "connect(.*$bus" "$scratch/$name.trace" 2>/dev/null)
		fonts[$name]=$(grep -E "open(at)?\(" "$scratch/$name.trace" | grep -v ENOENT \
			| grep -E -c -i "$fontfiles")
		caches[$name]=$(grep -E "open(at)?\(" "$scratch/$name.trace" | grep -v ENOENT \
			| grep -c 'fontconfig/[^"]*\.cache-')
	fi
done

ratio() {	# ratio <ours> <theirs>
	awk -v a="$1" -v b="$2" 'BEGIN {
		if (a == "" || b == "" || a == "-" || b == "-" || a == "gone" || b == "gone") print "-";
		else if (b + 0 == 0) print (a + 0 == 0 ? "=" : "inf"); else printf "%.2f", a / b }'
}

row() {	# row <label> <array name>
	local -n values=$2
	local base=${values[pelmora]:-"-"}
	printf '%-26s %10s' "$1" "$base"
	for entry in "${programs[@]:1}"; do
		local peer=${entry%%|*}
		printf ' %12s %6s' "${values[$peer]:-"-"}" "$(ratio "$base" "${values[$peer]:-"-"}")"
	done
	printf '\n'
}

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo \
	| cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg), $runs start-up runs"
printf '%-26s %10s' "measure" "pelmora"
for entry in "${programs[@]:1}"; do printf ' %12s %6s' "${entry%%|*}" "ratio"; done
printf '\n'
row "start-up, median (ms)" startup
row "RSS after 5 s idle (MB)" rss
row "idle CPU, 10 s (% core)" idle
row "game CPU, 10 s (% core)" game
echo
printf '%-14s %-10s %-10s %-7s %-8s %s\n' "program" "game ran" "bus conn." "fonts" "fc cache" "GL libraries"
for entry in "${programs[@]}"; do
	name=${entry%%|*}
	printf '%-14s %-10s %-10s %-7s %-8s %s\n' "$name" "${moving[$name]:-"-"}" \
		"${busconn[$name]:-"-"}" "${fonts[$name]:-"-"}" "${caches[$name]:-"-"}" "${gl[$name]:-"-"}"
done
echo "(game ran: the screen changed during the game CPU interval; fonts: font files opened at"
echo " start-up; fc cache: fontconfig cache files opened; bus conn.: connects to the session bus)"
echo "installed font files: $(fc-list 2>/dev/null | wc -l)"
