# What the mutter and KWin tests share: the user the session runs as, the game started natively or
# through XWayland, played and quit, and the pictures. Sourced after lib.sh and e2e_init by
# mutter.sh and kwin.sh, which give the session: desktop_keys <keys...> (xdotool's key names,
# sent through the compositor) and desktop_shot <ppm> (the whole screen as the compositor shows it),
# with $WAYLAND_DISPLAY, $X_DISPLAY and $X_AUTHORITY set once it runs.
#
#   desktop_init <compositor> <tools...>   exits 77 (skipped) in the passes with an X window
#                              manager, without the tools, or as root without an unprivileged user;
#                              makes the user's folders in $W and copies the game there; the
#                              project's pictures are in $PICTURES
#   run_user <command...>      runs a command as the user, in the session
#   run_x <command...>         the same on the session's XWayland
#   desktop_session_bus        a private session bus (dbus-run-session) for the user's session;
#                              its address in $BUS
#   game_start <name> <wayland|x11|plain> [VAR=value...]   a game of its own settings folder,
#                              natively (SDL_VIDEODRIVER=wayland), through XWayland (DISPLAY only)
#                              or as a launcher starts it (both, no driver named); its pid in
#                              $GAME_PID_<name>
#   game_wait_window <name> <title>   waits until the window is open and holds the keyboard
#   game_find <png> <rows> <scale>    waits until the picture's top rows are on the screen; the
#                              place in $FOUND_X $FOUND_Y; with "no" as the scale, checks instead
#                              that the game is drawn and the picture is not there
#   game_play <name> <scale>   the main window on the screen: a game, a piece dropped, Ctrl+A,
#                              the name typed into the name window and stored, Ctrl+Q, status 0,
#                              nothing on stderr but the protocol's trace
#   game_lost <name>           after the compositor was killed: the game ends by itself with a
#                              non-zero status, says so in one line, and the save is there

desktop_init() {	# desktop_init <compositor> <tools...>
	local compositor=$1 tool
	shift
	if [ -n "$(e2e_wm)" ]; then
		echo "SKIP: runs in the pass without a window manager"
		exit 77
	fi
	for tool in "$@" dbus-run-session python3; do
		command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
	done
	[ -x "$E2E_BUILD/app/pelmora" ] || e2e_fail "no game at $E2E_BUILD/app/pelmora"
	# The system's Python, whose D-Bus and GObject modules the helpers use.
	USER_PATH=/usr/local/bin:/usr/bin:/bin
	PYTHON=$(PATH=$USER_PATH command -v python3)
	"$PYTHON" -c 'import dbus, gi' 2>/dev/null \
		|| { echo "SKIP: python3-dbus or python3-gi is not installed"; exit 77; }

	e2e_as_user "$compositor"
	if [ "$(id -u)" -eq 0 ]; then
		# X servers started as a user put their sockets there; a system keeps it root's and open to
		# all (a compositor started as the user when it was missing makes it the user's alone).
		mkdir -p /tmp/.X11-unix && chown root:root /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
	fi
	W="$E2E_DIR/desktop"
	mkdir -p "$W/run" "$W/home" "$W/config" "$W/game" || e2e_fail "cannot make the test's folders"
	cp -r "$E2E_BUILD/app/pelmora" "$E2E_BUILD/app/sounds" "$W/game/" \
		|| e2e_fail "cannot copy the game"
	cp "$E2E_LIB_DIR"/*.py "$W/" || e2e_fail "cannot copy the helpers"
	chmod 0700 "$W/run"
	chmod -R a+rX "$W"
	chmod a+x "$E2E_DIR"
	if [ ${#as_user[@]} -gt 0 ]; then
		chown -R nobody "$W/run" "$W/home" "$W/config" || e2e_fail "cannot hand the folders over"
	fi
	user_env=(env -i PATH="$USER_PATH" HOME="$W/home" XDG_RUNTIME_DIR="$W/run"
		XDG_CONFIG_HOME="$W/config" LANG=C.UTF-8)
	BUS="" WAYLAND_DISPLAY="" X_DISPLAY="" X_AUTHORITY=""
	# The X11 pictures the scale-2 windows must be.
	PICTURES=$(cd "$E2E_LIB_DIR/../../docs/screenshots" && pwd)
}

run_user() {	# run_user <command...>
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" "$@"
}

# The bus lives as long as its first program, which only waits (no longer than ctest lets the
# test run, should the clean-up never come) and is ended at the clean-up.
desktop_session_bus() {
	rm -f "$W/run/bus" "$W/run/bus.pid"
	"${as_user[@]}" "${user_env[@]}" dbus-run-session -- sh -c \
		'echo $$ >"$0.pid" && echo "$DBUS_SESSION_BUS_ADDRESS" >"$0.new" && mv "$0.new" "$0" &&
		exec sleep 600' "$W/run/bus" >"$W/bus.log" 2>&1 &
	e2e_track $!
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ -s "$W/run/bus" ]; do
		[ "$SECONDS" -lt "$deadline" ] || { cat "$W/bus.log" >&2; e2e_fail "no session bus"; }
		sleep 0.05
	done
	BUS=$(cat "$W/run/bus")
	# Ended before its bus, which then goes with it.
	e2e_track "$(cat "$W/run/bus.pid")"
}

game_start() {	# game_start <name> <wayland|x11|plain> [VAR=value...]
	local name=$1 path=$2 folder="$W/games/$1"
	shift 2
	mkdir -p "$folder/config" && chmod -R a+rwX "$W/games"
	local driver=()
	case $path in
		wayland) driver=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SDL_VIDEODRIVER=wayland) ;;
		x11) driver=(DISPLAY="$X_DISPLAY" XAUTHORITY="$X_AUTHORITY") ;;
		plain) driver=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$X_DISPLAY"
			XAUTHORITY="$X_AUTHORITY") ;;
	esac
	e2e_prefs write "$folder/config/Pelmora_data" 'score:LONG=[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
		'name:CSTR=["--", "--", "--", "--", "--", "--", "--", "--", "--", "--"]' \
		|| e2e_fail "cannot write the settings file"
	chmod a+rw "$folder/config/Pelmora_data"
	# The protocol's trace says which window holds the keyboard natively.
	e2e_start sh -c 'exec "$@" 2>"$0"' "$folder/stderr" "${as_user[@]}" "${user_env[@]}" \
		DBUS_SESSION_BUS_ADDRESS="$BUS" XDG_CONFIG_HOME="$folder/config" WAYLAND_DEBUG=client \
		SDL_AUDIODRIVER=dummy "${driver[@]}" "$@" "$W/game/pelmora"
	printf -v "GAME_PID_$name" %s "$E2E_PID"
}

game_native() {	# game_native <name>: whether the game's windows are Wayland's (a look at the
	# outputs at start-up is not enough)
	grep -q -m 1 -- '-> xdg_wm_base@[0-9]*\.get_xdg_surface' "$W/games/$1/stderr" 2>/dev/null
}

run_x() {	# run_x <command...>: an X program of the user's on XWayland
	run_user DISPLAY="$X_DISPLAY" XAUTHORITY="$X_AUTHORITY" "$@"
}

game_x_window() {	# game_x_window <title>: the XWayland window's id, or nothing
	run_x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

game_wait_window() {	# game_wait_window <name> <title>
	local name=$1 title=$2 deadline=$((SECONDS + E2E_TIMEOUT)) window
	while :; do
		if game_native "$name"; then
			"$PYTHON" "$E2E_LIB_DIR/desktop.py" focus "$W/games/$name/stderr" "$title" && return 0
		else
			window=$(game_x_window "$title")
			[ -n "$window" ] && [ "$(run_x xdotool getwindowfocus 2>/dev/null)" = "$window" ] \
				&& return 0
		fi
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "no window \"$title\" with the keyboard"
		sleep 0.1
	done
}

game_window_gone() {	# game_window_gone <name> <title>
	local name=$1 title=$2 deadline=$((SECONDS + E2E_TIMEOUT))
	while :; do
		if game_native "$name"; then
			"$PYTHON" "$E2E_LIB_DIR/desktop.py" focus "$W/games/$name/stderr" "$title"
			[ $? -eq 3 ] && return 0
		else
			[ -z "$(game_x_window "$title")" ] && return 0
		fi
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the window \"$title\" stays"
		sleep 0.1
	done
}

screen_shot() {	# screen_shot: the screen now in $W/run/shot.ppm
	desktop_shot "$W/run/shot.ppm" \
		|| { tail -n 20 "$W/keys.log" >&2; e2e_fail "cannot take a picture of the screen"; }
}

game_find() {	# game_find <png> <rows> <yes|no>
	local png=$1 rows=$2 wanted=$3 deadline=$((SECONDS + E2E_TIMEOUT)) found
	while :; do
		screen_shot
		found=$("$PYTHON" "$E2E_LIB_DIR/desktop.py" find "$W/run/shot.ppm" "$png" "$rows")
		if [ "$wanted" = yes ] && [ -n "$found" ]; then
			read -r FOUND_X FOUND_Y <<<"$found"
			return 0
		fi
		# The wrong picture: once the game is drawn (its seven pieces' colours beside the well),
		# the picture must not be there.
		if [ "$wanted" = no ]; then
			[ -z "$found" ] || e2e_fail "${png##*/} is on the screen at $found"
			[ "$("$PYTHON" "$E2E_LIB_DIR/desktop.py" colours "$W/run/shot.ppm" 0 0 100000 100000)" \
				= 0123456 ] && return 0
		fi
		if [ "$SECONDS" -ge "$deadline" ]; then
			cp "$W/run/shot.ppm" "${TMPDIR:-/tmp}/pelmora-seen.ppm" 2>/dev/null
			e2e_fail "${png##*/} (its top $rows rows) never on the screen"
		fi
		sleep 0.2
	done
}

game_play() {	# game_play <name> <scale>: the main window's menu bar at $FOUND_X $FOUND_Y
	local name=$1 n=$2 pid_var="GAME_PID_$1" folder="$W/games/$1"
	local pid=${!pid_var}
	# The well's first cell lies 13 units in and 13 under the 19-unit menu bar.
	local well_x=$((FOUND_X + 13 * n)) well_y=$((FOUND_Y + 32 * n)) deadline
	game_wait_window "$name" "Pelmora v2.0"
	# mutter's virtual keyboard can lose the first key it sends to an X program: one that types
	# nothing goes first.
	game_native "$name" || desktop_keys Shift_L
	desktop_keys ctrl+n
	deadline=$((SECONDS + E2E_TIMEOUT))
	while :; do
		screen_shot
		[ -n "$("$PYTHON" "$E2E_LIB_DIR/desktop.py" colours "$W/run/shot.ppm" "$well_x" "$well_y" \
			"$((190 * n))" "$((380 * n))")" ] && break
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "Ctrl+N: no piece in the well"
		sleep 0.2
	done
	desktop_keys space ctrl+a
	game_wait_window "$name" "High Scores..."
	desktop_keys w l Return
	deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$folder/config/Pelmora_data" name 0 2>/dev/null)" = WL ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name typed never reached the file: \
$(e2e_prefs get "$folder/config/Pelmora_data" name 0 2>&1)"
		sleep 0.1
	done
	game_window_gone "$name" "High Scores..."
	game_wait_window "$name" "Pelmora v2.0"
	desktop_keys ctrl+q
	e2e_wait_exit "$pid"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
	# Nothing but the protocol's own trace.
	if grep -v '^\[ *[0-9.]*\] ' "$folder/stderr" | grep -q .; then
		e2e_fail "the game wrote on stderr: $(grep -v '^\[ *[0-9.]*\] ' "$folder/stderr" \
			| head -c 2000)"
	fi
}

game_forget_save() {	# game_forget_save <name>: what is in the file afterwards was saved since
	rm "$W/games/$1/config/Pelmora_data" || e2e_fail "cannot take the settings file of $1 away"
}

game_lost() {	# game_lost <name>
	local name=$1 pid_var="GAME_PID_$1" folder="$W/games/$1" deadline
	local pid=${!pid_var}
	deadline=$((SECONDS + 5))
	while kill -0 "$pid" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
		[ "$SECONDS" -lt "$deadline" ] \
			|| e2e_fail "the game $name still runs 5 s after the compositor went"
		sleep 0.1
	done
	e2e_wait_exit "$pid"
	[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the game $name ended with status $E2E_STATUS, not 1"
	grep -v '^\[ *[0-9.]*\] ' "$folder/stderr" >"$folder/said"
	e2e_stderr_says 'lost the connection to the display' "the display was lost" "$folder/said"
	[ -e "$folder/config/Pelmora_data" ] || e2e_fail "no settings file after the loss of $name"
	e2e_prefs check "$folder/config/Pelmora_data" \
		|| e2e_fail "the settings file is not good after the loss"
}
