# Shared helpers of the end-to-end tests; sourced by test_*.sh, which get the build tree as $1.
#
#   e2e_init "$@"              checks the tools, makes a scratch folder, arms the clean-up
#   e2e_start_xvfb             a private X server on a free display ($E2E_SCREEN, default
#                              1024x768x24, no TCP), with a window manager on it when
#                              PELMORA_E2E_WM names one ("openbox", "metacity", "i3")
#   e2e_wm                     prints the window manager in use, or nothing on a bare server
#   e2e_start <program> [args] starts a program on that display; its pid in $E2E_PID
#   e2e_window <title>         waits for a visible window of that exact title, prints its id
#   e2e_origin <window>        prints the screen position of the window's content: "x y"
#   e2e_placed <window>        the position the program gave the window: "x y", the content's
#                              less the window manager's frame (which it puts at that position)
#   e2e_own_size <window>      the fixed-size window is at the size it asks for, not stretched
#   e2e_focus <window>         gives the window the keyboard focus
#   e2e_wait_focus <window>    waits until the window holds the keyboard focus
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

# The folder of these helpers and of their Python: settings_file.py, screen.py, close_request.py,
# layout_group.py.
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_BUILD=""
E2E_DIR=""
E2E_PIDS=()
E2E_PID=""
E2E_STATUS=0
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}
# The scale the game draws at (set it before e2e_game_start): the game helpers read the well and
# click the menus at that many screen pixels a unit.
E2E_SCALE=${E2E_SCALE:-1}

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

# Ends every process started so far, the last started first, so programs go before the server;
# a program that ignores TERM for five seconds is killed.
e2e_stop_all() {
	local pid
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
	E2E_PIDS=()
}

e2e_cleanup() {
	e2e_stop_all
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
	# The desktop's scale is the test's to give.
	unset PELMORA_SCALE GDK_SCALE
	# So is its language: the game speaks English unless a test says otherwise.
	export LANGUAGE=en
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
	Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset \
		3>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
	e2e_track $!
	# Xvfb writes the display number it chose once it accepts clients.
	read -r -t "$E2E_TIMEOUT" number <"$fifo"
	[ -n "$number" ] || { cat "$E2E_DIR/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
	export DISPLAY=":$number"
	xdotool getdisplaygeometry >/dev/null 2>&1 || e2e_fail "cannot reach the X server on $DISPLAY"
	case "${PELMORA_E2E_WM:-}" in
		"") ;;
		openbox) e2e_start_openbox ;;
		metacity) e2e_start_metacity ;;
		i3) e2e_start_i3 ;;
		*) e2e_fail "no window manager \"$PELMORA_E2E_WM\" for the tests" ;;
	esac
}

e2e_wm() {
	echo "${PELMORA_E2E_WM:-}"
}

# Openbox with its stock settings and no session.
e2e_start_openbox() {
	mkdir -p "$E2E_DIR/openbox"
	XDG_CONFIG_HOME="$E2E_DIR/openbox" e2e_start_wm openbox openbox --sm-disable
}

# Metacity as GNOME Flashback runs it, less the compositor (screenshots read the screen) and the
# session; its settings from memory, as there is no session bus.
e2e_start_metacity() {
	GSETTINGS_BACKEND=memory e2e_start_wm metacity metacity --compositor=none --sm-disable
}

# i3 from a file of the test's own: with none it starts its first-run wizard, which grabs the
# keyboard. No bar and no key bindings, everything else at i3's defaults: fixed-size windows and
# dialogs float by i3's own rules.
e2e_start_i3() {
	cat >"$E2E_DIR/i3.config" <<-'END'
		font pango:monospace 8
		floating_modifier Mod1
	END
	e2e_start_wm i3 i3 -c "$E2E_DIR/i3.config"
}

# A window manager names its check window on the root window before it handles the windows that
# ask to be mapped, and a window that asks in between may never be mapped (SDL then waits for the
# map for ever). So the manager is ready once a probe window it manages is on the screen; a probe
# it missed is started again.
e2e_start_wm() {	# e2e_start_wm <name> <command...>
	local name=$1
	shift
	command -v "$1" >/dev/null || e2e_fail "$name is not installed"
	command -v xmessage >/dev/null || e2e_fail "xmessage is not installed"
	"$@" >"$E2E_DIR/$name.log" 2>&1 &
	e2e_track $!
	local wm=$! deadline=$((SECONDS + E2E_TIMEOUT)) probe="" tries probed
	until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
		kill -0 "$wm" 2>/dev/null \
			|| { cat "$E2E_DIR/$name.log" >&2; e2e_fail "$name did not start"; }
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "$name did not take the screen"
		sleep 0.05
	done
	probed=""
	while [ -z "$probed" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "$name maps no window"
		xmessage -name pelmora-e2e-probe -title pelmora-e2e-probe probe >/dev/null 2>&1 &
		probe=$!
		for ((tries = 0; tries < 20; tries++)); do
			if xdotool search --onlyvisible --name '^pelmora-e2e-probe$' >/dev/null 2>&1; then
				probed=yes
				break
			fi
			sleep 0.05
		done
		kill "$probe" 2>/dev/null
		wait "$probe" 2>/dev/null
	done
	# The probe's window is gone before a test looks for its own.
	while xdotool search --name '^pelmora-e2e-probe$' >/dev/null 2>&1; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the probe window stays"
		sleep 0.05
	done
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

e2e_placed() {	# e2e_placed <window>
	local x y left top
	read -r x y <<<"$(e2e_origin "$1")" || exit 1
	# _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom; none without a window manager.
	read -r left top <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null \
		| sed -n 's/.*= *\([0-9]*\), *[0-9]*, *\([0-9]*\), *[0-9]*$/\1 \2/p')"
	if [ -z "$left" ]; then
		# A manager that does not say (i3) shifts a window it draws no frame around by the frame
		# it would have drawn: the position asked for is then what there is to read, and
		# otherwise its frame, the window's top-level ancestor.
		local asked=""
		[ -n "$(e2e_wm)" ] && asked=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null \
			| sed -n 's/^.*user specified location: *\([0-9-]*\), *\([0-9-]*\)$/\1 \2/p')
		if [ -n "$asked" ]; then
			echo "$asked"
		else
			e2e_origin "$(e2e_top_level "$1")"
		fi
		return
	fi
	echo "$((x - left)) $((y - top))"
}

e2e_top_level() {	# e2e_top_level <window>: the window, or its ancestor, that is the root's child
	local window=$1 parent root
	root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
	while :; do
		parent=$(xwininfo -tree -id "$window" 2>/dev/null \
			| sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
		[ -n "$parent" ] || e2e_fail "cannot read the parent of window $window"
		[ "$((parent))" -eq "$((root))" ] && break
		window=$parent
	done
	echo "$window"
}

# A fixed-size window is shown at its own size (the minimum and maximum it asks for), not
# stretched as a tiling manager does with windows it tiles.
e2e_own_size() {	# e2e_own_size <window>
	local hints width height
	hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)
	width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
	height=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
	echo "$hints" | grep -q "program specified minimum size: $width by $height\$" \
		&& echo "$hints" | grep -q "program specified maximum size: $width by $height\$" \
		|| e2e_fail "window $1 is $width x $height, not its own size: $hints"
}

# SDL drops a click that comes within 10 ms of its window taking the focus: that is the click
# that focused it, which a window without B_WILL_ACCEPT_FIRST_CLICK does not get either. A script
# clicks faster than a hand after focusing, so it waits a little, as a hand would.
e2e_focus() {
	timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$1" || e2e_fail "cannot focus window $1"
	sleep 0.05
}

e2e_wait_focus() {	# e2e_wait_focus <window>
	local deadline=$((SECONDS + E2E_TIMEOUT))
	while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$1" ]; do
		[ "$SECONDS" -lt "$deadline" ] \
			|| e2e_fail "window $1 does not get the focus (it is on $(xdotool getwindowfocus))"
		sleep 0.05
	done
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
	python3 "$E2E_LIB_DIR/close_request.py" "$1" || e2e_fail "cannot send a close request to window $1"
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
	# The pixel's three bytes: the names and notations ImageMagick gives vary with its release
	# (Debian 13's says gray(216) of a screen with no other colour).
	value=$(convert "$shot" -crop "1x1+$1+$2" +repage -depth 8 rgb:- 2>/dev/null | od -An -tu1)
	read -r r g b _ <<<"$value"
	if [ -n "$b" ]; then
		echo "$r,$g,$b"
	fi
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

# ---------------------------------------------------------------------------------------------------
# The game itself: tests/e2e/test_game_*.sh, test_install.sh, test_bad_input*.sh.
#
#   e2e_settings               prints the path of the settings file ($XDG_CONFIG_HOME/Pelmora_data)
#   e2e_prefs <command> <file> [args]  reads or writes a settings file (see the commands below)
#   e2e_game_start [program [args]]  starts the game (default the build tree's), waits for its window
#                              and focuses it; sets E2E_GAME_PID, E2E_GAME_WINDOW, E2E_GAME_X/Y (the
#                              content's top left), E2E_MENU (the menu bar height M) and
#                              E2E_WELL_X/Y (the top left of the well's first cell on the screen)
#   e2e_game <command> [args]  looks at the well and plays (see the commands below)
#   e2e_game_to_names          Ctrl+N, a piece dropped, Ctrl+A: the name window's id in E2E_NAMES
#                              (checked to be at its own size, as the main window is)
#   e2e_menu <menu> <item>     opens a menu of the main window with the mouse and clicks an item
#   e2e_game_quit              Ctrl+Q; waits for the game to end with status 0 and a silent stderr
#   e2e_mount <args...>        mount(8) with the last argument a folder, unmounted at the end
#   e2e_installed_program <link> <folder>  the link leads to the program, its cues are beside it
#   e2e_installed_data <share> <manual page>  an installed game's desktop entry, icons, AppStream
#                              data, manual page and copyright file are there and sound
#   e2e_installed_cues <link> <sounds>  the installed game, started through its link, plays and
#                              opens its cues in that folder (needs strace)
#   e2e_layout <setxkbmap args> sets the private X server's keyboard layouts
#   e2e_layout_group <n>       switches to the nth of them (0 the first), as a layout switcher does
#   e2e_layout_game <options>  plays a game on the layout set (see the function)
#
# Settings commands: "write <file> [name:TYPE=value | name:DEL]..." writes the fresh store with
# changes (TYPE a four-letter type code such as LONG, BYTE, CSTR, or TYPE/N for a fixed-size field
# of N-byte items; the value a number, a quoted text or a list of them, as Python writes them); "check <file>" succeeds when the file loads and
# holds the fourteen keys with their types; "get <file> <name> [index]" prints values; "dump".
#
# Game commands take their own screenshots and poll until a deadline ($E2E_TIMEOUT):
#   well                       prints the well, a line a row: "." empty, 0-6 a piece's colour,
#                              "d" debris grey, "?" anything else (text over the well)
#   wait-piece [above]         a whole falling piece (four cells of one colour above row "above")
#   wait-text / wait-no-text   white text over the well ("PAUSED", "GAME OVER"); prints its
#                              extent "left right top bottom" in well pixels
#   wait-black                 the whole well black
#   wait-new                   a new game's well: black, or nothing but a whole falling piece
#   wait-landed <debris rows>  a piece's cell lies on the floor or on the debris
#   frozen <seconds>           the well does not change for that long
#   keys <left> <right> <fast> <drop> <ccw> <cw>   each key moves the piece as it should
#   move <key> <dx>            the key moves the falling piece dx columns (0: it does not move it)
#   score <x> <y>              reads the six digits of the score view whose top left is at x, y
#   wait-score <x> <y> <text>  waits until it reads so
#   digits <x> <y> <n> <r,g,b> reads n characters of a segment-font view on that background
#   colours <x> <y> <w> <h>    the piece colours (0-6) seen in that rectangle of the screen
#   count <x> <y> <w> <h> <r,g,b>  pixels of that colour in the rectangle
#   wait-grid <file> <since>   the well shows what "well" printed into the file, or that with
#                              everything as many rows lower as gravity can have struck since
#                              then (seconds since the epoch, as date +%s.%N prints them)

E2E_MOUNTS=()
E2E_GAME_PID=""
E2E_GAME_WINDOW=""
E2E_GAME_X=0
E2E_GAME_Y=0
E2E_MENU=0
E2E_WELL_X=0
E2E_WELL_Y=0

e2e_settings() {
	echo "$XDG_CONFIG_HOME/Pelmora_data"
}

e2e_mount() {	# e2e_mount <mount arguments...> <folder>
	mount "$@" 2>/dev/null || return 1
	E2E_MOUNTS+=("${!#}")
}

e2e_unmount_all() {
	local m
	for ((i = ${#E2E_MOUNTS[@]} - 1; i >= 0; i--)); do
		m=${E2E_MOUNTS[i]}
		umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
	done
	E2E_MOUNTS=()
}

# The clean-up of the game tests: their mounts go before the scratch folder does.
e2e_game_cleanup() {
	local status=$?
	e2e_stop_all
	e2e_unmount_all
	e2e_cleanup
	exit "$status"
}

e2e_game_init() {	# e2e_game_init "$@": e2e_init, the helpers and a display for the game
	e2e_init "$@"
	trap e2e_game_cleanup EXIT
	command -v python3 >/dev/null || e2e_fail "python3 is not installed"
	[ -x "$E2E_BUILD/app/pelmora" ] || e2e_fail "no game at $E2E_BUILD/app/pelmora"
	e2e_start_xvfb
}

e2e_prefs() {
	python3 "$E2E_LIB_DIR/settings_file.py" "$@"
}

e2e_game() {
	DISPLAY="$DISPLAY" E2E_WELL_X="$E2E_WELL_X" E2E_WELL_Y="$E2E_WELL_Y" \
		E2E_SCALE="$E2E_SCALE" E2E_SCREEN="$E2E_SCREEN" E2E_TIMEOUT="$E2E_TIMEOUT" python3 "$E2E_LIB_DIR/screen.py" "$@"
}

e2e_game_to_names() {	# after e2e_game_start: a game, one piece dropped, ended by Ctrl+A into the
	# table; the name window's id in $E2E_NAMES
	e2e_key ctrl+n
	e2e_game wait-any-piece || e2e_fail "no piece"
	e2e_key space
	e2e_game wait-landed 0 || e2e_fail "the piece does not land"
	e2e_key ctrl+a
	E2E_NAMES=$(e2e_window "High Scores...") || exit 1
	e2e_own_size "$E2E_NAMES"
}

e2e_game_start() {	# e2e_game_start [program [args...]]
	local height n=$E2E_SCALE
	if [ $# -eq 0 ]; then
		set -- "$E2E_BUILD/app/pelmora"
	fi
	e2e_start "$@"
	E2E_GAME_PID=$E2E_PID
	E2E_GAME_WINDOW=$(e2e_window "Pelmora v2.0") || exit 1
	read -r E2E_GAME_X E2E_GAME_Y <<<"$(e2e_origin "$E2E_GAME_WINDOW")" || exit 1
	e2e_own_size "$E2E_GAME_WINDOW"
	height=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Height: *//p')
	# The window is 421 pixels high with a 16-pixel menu bar and grows with a taller one.
	# E2E_MENU is in units, the positions in screen pixels.
	E2E_MENU=$((height / n - 405))
	E2E_WELL_X=$((E2E_GAME_X + 13 * n))
	E2E_WELL_Y=$((E2E_GAME_Y + (E2E_MENU + 13) * n))
	# The first frame is on the screen once the well box's grey frame is.
	e2e_wait_pixel "$((E2E_GAME_X + 5 * n))" "$((E2E_GAME_Y + (E2E_MENU + 5) * n))" 216,216,216
	e2e_focus "$E2E_GAME_WINDOW"
}

e2e_as_user() {	# e2e_as_user <what>: as_user, the prefix that runs <what> as an unprivileged user
	# (nobody when the test runs as root; the test's own user otherwise); skips (77) without one.
	as_user=()
	[ "$(id -u)" -eq 0 ] || return 0
	local group
	group=$(id -gn nobody 2>/dev/null)
	if ! command -v setpriv >/dev/null || [ -z "$group" ]; then
		echo "SKIP: no unprivileged user to run $1 as"
		exit 77
	fi
	as_user=(setpriv --reuid=nobody --regid="$group" --clear-groups)
}

e2e_game_window_of() {	# e2e_game_window_of <pid>: the main window of that run, when there are several
	local deadline=$((SECONDS + E2E_TIMEOUT)) id=""
	while [ -z "$id" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "run $1 shows no main window"
		id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Pelmora v2\.0$' 2>/dev/null | head -n 1)
		[ -n "$id" ] || sleep 0.1
	done
	echo "$id"
}

e2e_game_start_another() {	# after e2e_game_start: another run, the one in E2E_GAME_* from now
	local n=$E2E_SCALE
	e2e_start "$E2E_BUILD/app/pelmora"
	E2E_GAME_PID=$E2E_PID
	E2E_GAME_WINDOW=$(e2e_game_window_of "$E2E_PID")
	# Over the first run's window, where the first frame is on the screen once its frame is.
	e2e_wait_pixel "$((E2E_GAME_X + 5 * n))" "$((E2E_GAME_Y + (E2E_MENU + 5) * n))" 216,216,216
}

e2e_menu() {	# e2e_menu <Play|Options> <item label>
	local x item
	# Items lie 19 pixels apart under the bar, separators take 9; the order is the menus' own.
	case "$1/$2" in
		"Play/New Game") x=20 item=13 ;;
		"Play/Pause") x=20 item=32 ;;
		"Play/About Pelmora...") x=20 item=60 ;;
		"Play/Show High Scores...") x=20 item=79 ;;
		"Play/Quit") x=20 item=107 ;;
		"Options/Configure Keys...") x=70 item=13 ;;
		"Options/Show Next Piece") x=70 item=41 ;;
		"Options/Sounds On") x=70 item=60 ;;
		*) e2e_fail "no item $2 in the menu $1" ;;
	esac
	local n=$E2E_SCALE
	x=$((x * n))
	item=$((E2E_GAME_Y + (E2E_MENU + item) * n))
	# The open menu lies over the well, which is black where it does not. Should the click on
	# the title still be taken for a focusing one (see e2e_focus), it is clicked again when no
	# menu came in two seconds.
	local tries
	for tries in 1 2 3; do
		e2e_hold_click "$((E2E_GAME_X + x))" "$((E2E_GAME_Y + E2E_MENU * n / 2))"
		E2E_TIMEOUT=2 e2e_game wait-menu "$((E2E_GAME_X + x))" "$((item - 6 * n))" \
			"$((100 * n))" "$((12 * n))" \
			2>/dev/null && break
		[ "$tries" -lt 3 ] || e2e_fail "the menu $1 did not open"
	done
	e2e_hold_click "$((E2E_GAME_X + x + 40 * n))" "$item"
}

# A click whose button stays down for a tenth of a second, as a hand's does.
e2e_hold_click() {	# e2e_hold_click <x> <y>
	xdotool mousemove "$1" "$2" mousedown 1 sleep 0.1 mouseup 1 || e2e_fail "cannot click at $1,$2"
}

# The key window of the run in E2E_GAME_*, saved; with a row (0: "left", the fields 35 pixels
# apart) and a key, that row bound to the key first.
e2e_save_keys() {	# e2e_save_keys [row key]
	local keys kx ky
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+c
	keys=$(e2e_window "Configure Keys...") || exit 1
	read -r kx ky <<<"$(e2e_origin "$keys")"
	if [ $# -gt 1 ]; then
		e2e_hold_click "$((kx + 105))" "$((ky + 47 + 35 * $1))"
		e2e_key "$2"
	fi
	e2e_hold_click "$((kx + 145))" "$((ky + 265))"
	e2e_wait_gone "$keys"
}

# Two runs on one settings file: run A starts, run B starts beside it, binds left to A, saves and
# quits; then E2E_GAME_* are A's again, its key window still showing J for left.
e2e_two_runs_b_binds_left() {	# e2e_two_runs_b_binds_left <settings file>
	local a_pid a_window deadline
	e2e_game_start
	a_pid=$E2E_GAME_PID
	a_window=$E2E_GAME_WINDOW
	e2e_game_start_another
	e2e_save_keys 0 a
	deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$1" left 2>/dev/null)" = 65 ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "B did not save left = A: $(e2e_prefs dump "$1")"
		sleep 0.1
	done
	e2e_game_quit
	E2E_GAME_PID=$a_pid
	E2E_GAME_WINDOW=$a_window
}

e2e_game_quit() {	# Ctrl+Q to the main window; the game ends with status 0 and says nothing
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+q
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
	local file
	for file in "$E2E_DIR"/stderr.*; do
		[ ! -s "$file" ] || e2e_fail "the game wrote on stderr: $(head -c 2000 "$file")"
	done
}

e2e_close_names() {	# Closes the name window with Enter, should the score that ended a game open it.
	sleep 0.5
	local names
	names=$(xdotool search --onlyvisible --name '^High Scores...$' 2>/dev/null | head -n 1)
	if [ -n "$names" ]; then
		e2e_focus "$names"
		e2e_key Return
		e2e_wait_gone "$names"
	fi
}

e2e_stderr_says() {	# e2e_stderr_says <grep pattern> <what it should say> [file] (the game's stderr)
	local text lines
	if [ -n "${3:-}" ]; then
		text=$(cat "$3")
	else
		text=$(cat "$E2E_DIR"/stderr.*)
	fi
	lines=$(printf '%s' "$text" | grep -c '')
	[ "$lines" -eq 1 ] || e2e_fail "stderr has $lines lines: $text"
	grep -q -- "$1" <<<"$text" || e2e_fail "stderr does not say $2: $text"
}

e2e_layout() {	# e2e_layout <setxkbmap arguments...>
	command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is not installed"
	setxkbmap "$@" || e2e_fail "setxkbmap $* failed"
}

# Locks the keyboard's layout group, as a desktop's layout switcher does. (xdotool's key
# ISO_Next_Group goes through a key code that it remaps for the moment.)
e2e_layout_group() {	# e2e_layout_group <group>
	python3 "$E2E_LIB_DIR/layout_group.py" "$1" || e2e_fail "cannot switch to layout group $1"
}

# A game played on the keyboard layout set, every key given as an X key code as the layout's
# keys send them (xdotool would remap a key code for a key symbol the active layout lacks). The
# default keys keep their places on the layouts tried: J 44, L 46, K 45, space 65, U 30, O 32,
# and N 57 for Ctrl+N. Options, each "name=value":
#   abort=<code>    the key of Ctrl+A (Abort Game);  quit=<code>  the key of Ctrl+Q
#   name=<codes>    the keys typed into the name window (as "e2e_key" takes them), which must
#                   give the stored name <typed>:  typed=<text>
#   bind=<code>     the key bound to "left" in the key window, stored as <bound>:  bound=<byte>
#   refuse=<code>   a key the "right" field refuses (right stays L)
# Ctrl+N starts a game and the default keys play it; Ctrl+A ends it and the name window takes
# the name; the key window binds the key, which then moves the piece left; Ctrl+Q quits.
e2e_layout_game() {
	local abort="" quit="" name="" typed="" bind="" bound="" refuse="" option
	for option in "$@"; do
		case "$option" in
			abort=*|quit=*|name=*|typed=*|bind=*|bound=*|refuse=*)
				eval "${option%%=*}=\${option#*=}" ;;
			*) e2e_fail "no option $option" ;;
		esac
	done
	local settings
	settings=$(e2e_settings)
	e2e_prefs write "$settings" 'score:LONG=[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
		'name:CSTR=["--", "--", "--", "--", "--", "--", "--", "--", "--", "--"]'
	e2e_game_start
	e2e_key --clearmodifiers ctrl+57
	e2e_game keys 44 46 45 65 30 32 || e2e_fail "the default keys do not play the piece"

	# The hard drop scored: the aborted game enters the table.
	e2e_key --clearmodifiers "ctrl+$abort"
	local names
	names=$(e2e_window "High Scores...") || exit 1
	e2e_focus "$names"
	# shellcheck disable=SC2086
	e2e_key $name Return
	e2e_wait_gone "$names"

	e2e_focus "$E2E_GAME_WINDOW"
	e2e_menu Options "Configure Keys..."
	local keys kx ky
	keys=$(e2e_window "Configure Keys...") || exit 1
	read -r kx ky <<<"$(e2e_origin "$keys")"
	# The six fields lie 35 pixels apart in the box; "left" is the first, "right" the second.
	e2e_hold_click "$((kx + 105))" "$((ky + 47))"
	e2e_key "$bind"
	e2e_hold_click "$((kx + 105))" "$((ky + 82))"
	e2e_key "$refuse"
	e2e_hold_click "$((kx + 145))" "$((ky + 265))"
	e2e_wait_gone "$keys"
	# Save wrote the whole store, the new name too.
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$settings" left 2>/dev/null)" = "$bound" ]; do
		[ "$SECONDS" -lt "$deadline" ] \
			|| e2e_fail "Save did not write left = $bound: $(e2e_prefs dump "$settings")"
		sleep 0.1
	done
	[ "$(e2e_prefs get "$settings" right)" = 76 ] || e2e_fail "the refused key changed right"
	local stored
	stored=$(e2e_prefs get "$settings" name 0)
	[ "$stored" = "$typed" ] || e2e_fail "the name typed is \"$stored\", not \"$typed\""

	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key --clearmodifiers ctrl+57
	e2e_game move "$bind" -1 || e2e_fail "the bound key does not move the piece left"
	e2e_game move 44 0 || e2e_fail "J still moves the piece"
	e2e_key --clearmodifiers "ctrl+$abort"
	e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
	# A score of nothing enters no table of scores above it.
	e2e_close_names
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key --clearmodifiers "ctrl+$quit"
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "Ctrl+Q: the game ended with status $E2E_STATUS"
}

# A short game, the same for every case of the bad-input tests: start, a new game, a few keys, a
# hard drop that lands the piece, Ctrl+A, the name window when the score enters the table, then
# Ctrl+Q with status 0 and nothing on stderr. Options, each "name=value":
#   debris=<rows>   the rows of debris the settings lay (20 or more: the game ends at once)
#   entry=yes|no    whether the final score enters the high-score table
#   text=yes|no     whether "GAME OVER" can be seen (no without fonts)
#   program=<path>  the game to run (default the build tree's)
#   scores=yes      also open Show High Scores... and close it
#   keys=yes        also open Configure Keys... (Ctrl+C) and close it with Cancel
e2e_smoke() {
	local debris=0 entry=yes text=yes program="$E2E_BUILD/app/pelmora" scores=no keys=no option
	for option in "$@"; do
		case "$option" in
			debris=*|entry=*|text=*|program=*|scores=*|keys=*) eval "${option%%=*}=\${option#*=}" ;;
			*) e2e_fail "e2e_smoke: unknown option $option" ;;
		esac
	done
	e2e_game_start "$program"
	if [ "$keys" = yes ]; then
		e2e_key ctrl+c
		local window x y
		window=$(e2e_window "Configure Keys...") || exit 1
		read -r x y <<<"$(e2e_origin "$window")"
		e2e_hold_click "$((x + 70))" "$((y + 265))"
		e2e_wait_gone "$window"
		e2e_focus "$E2E_GAME_WINDOW"
	fi
	e2e_key ctrl+n
	if [ "$debris" -lt 20 ]; then
		e2e_game wait-any-piece || e2e_fail "no piece in the well"
		e2e_key j l u o
		e2e_game wait-piece 20 >/dev/null 2>&1 || true
		e2e_key space
		e2e_game wait-landed "$debris" || e2e_fail "the piece does not land"
		e2e_key ctrl+a
	fi
	if [ "$entry" = yes ]; then
		local names
		names=$(e2e_window "High Scores...") || exit 1
		e2e_focus "$names"
		e2e_key Return
		e2e_wait_gone "$names"
	fi
	if [ "$text" = yes ]; then
		e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
	fi
	if [ "$scores" = yes ]; then
		e2e_focus "$E2E_GAME_WINDOW"
		e2e_menu Play "Show High Scores..."
		local table
		table=$(e2e_window "High Scores...") || exit 1
		e2e_close_box "$table"
		e2e_wait_gone "$table"
	fi
	e2e_game_quit
}

e2e_case() {	# e2e_case <name>: a fresh settings folder for the next case
	echo "case: $1"
	export XDG_CONFIG_HOME="$E2E_DIR/case-$(echo "$1" | tr -c 'A-Za-z0-9\n' '_')"
	mkdir -p "$XDG_CONFIG_HOME"
}

# An installed game finds its cues beside its real executable, when started through its link from
# another folder: it is played under strace (a piece landed, then aborted into a new high score),
# and drop.aiff and woohoo.aiff must have been opened there. Needs strace.
e2e_installed_cues() {	# e2e_installed_cues <link to the game> <the folder of its cues>
	local sounds opened names
	sounds=$(readlink -f "$2")
	cd "$E2E_DIR" || e2e_fail "cannot enter $E2E_DIR"
	e2e_game_start strace -f -qq -e trace=openat -o "$E2E_DIR/trace" "$1"
	e2e_key ctrl+n
	e2e_game wait-piece || e2e_fail "the installed game plays no piece"
	e2e_key space
	e2e_game wait-landed 0 || e2e_fail "the piece does not land"
	e2e_key ctrl+a
	names=$(e2e_window "High Scores...") || exit 1
	e2e_focus "$names"
	e2e_key Return
	e2e_wait_gone "$names"
	e2e_game_quit
	# At start-up for the player's format, and again for the landing's cue.
	opened=$(grep -c "openat(.*\"$sounds/drop.aiff\", O_RDONLY.*= [0-9]" "$E2E_DIR/trace")
	[ "$opened" -ge 2 ] \
		|| { grep aiff "$E2E_DIR/trace" >&2; e2e_fail "drop.aiff was opened $opened times"; }
	grep -q "openat(.*\"$sounds/woohoo.aiff\", O_RDONLY.*= [0-9]" "$E2E_DIR/trace" \
		|| e2e_fail "no woohoo.aiff for the new high score"
}

# The installed program: a link to the executable, and the four cues beside it.
e2e_installed_program() {	# e2e_installed_program <the link> <the program's folder>
	local link=$1 folder=$2 cue
	[ -x "$folder/pelmora" ] || e2e_fail "no $folder/pelmora"
	[ -L "$link" ] || e2e_fail "$link is not a link"
	[ "$(readlink -f "$link")" = "$(readlink -f "$folder/pelmora")" ] \
		|| e2e_fail "$link leads to $(readlink -f "$link")"
	for cue in drop fullrow level woohoo; do
		[ -s "$folder/sounds/$cue.aiff" ] || e2e_fail "no sounds/$cue.aiff"
		head -c 4 "$folder/sounds/$cue.aiff" | grep -q FORM || e2e_fail "$cue.aiff is no AIFF"
	done
}

# The desktop files of an installed game: its desktop entry, icons, AppStream data, manual page and
# copyright file.
e2e_installed_data() {	# e2e_installed_data <the share folder> <the manual page>
	local share=$1 manual=$2 desktop metainfo exec_line size icon
	desktop="$share/applications/com.vorlund.Pelmora.desktop"
	[ -s "$desktop" ] || e2e_fail "no desktop entry"
	grep -qx 'Name=Pelmora' "$desktop" || e2e_fail "the desktop entry has no Name=Pelmora"
	grep -qx 'Categories=Game;BlocksGame;' "$desktop" || e2e_fail "the desktop entry's categories"
	grep -qx 'Type=Application' "$desktop" || e2e_fail "the desktop entry is no application"
	exec_line=$(sed -n 's/^Exec=//p' "$desktop")
	[ "${exec_line%% *}" = pelmora ] || e2e_fail "the desktop entry runs \"$exec_line\""
	if command -v desktop-file-validate >/dev/null; then
		desktop-file-validate "$desktop" || e2e_fail "the desktop entry does not validate"
	fi
	for size in 16 22 24 32 48 64 128 256; do
		icon="$share/icons/hicolor/${size}x${size}/apps/pelmora.png"
		[ -s "$icon" ] || e2e_fail "no ${size}x${size} icon"
		[ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] \
			|| e2e_fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$icon" 2>&1)"
	done
	metainfo="$share/metainfo/com.vorlund.Pelmora.metainfo.xml"
	[ -s "$metainfo" ] || e2e_fail "no AppStream data"
	python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$metainfo" \
		|| e2e_fail "the AppStream data is not well-formed XML"
	[ -s "$manual" ] || e2e_fail "no manual page $manual"
	man -l "$manual" >/dev/null 2>&1 || ! command -v man >/dev/null \
		|| e2e_fail "the manual page does not format"
	grep -q '^Copyright: ' "$share/doc/pelmora/copyright" 2>/dev/null || e2e_fail "no copyright file"
}
