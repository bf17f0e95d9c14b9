# The native Wayland tests' session under headless sway: sourced by test_wayland_*.sh after lib.sh
# and e2e_init. Keys by wtype, pictures by grim.
#
#   sway_init                  exits 77 (skipped) in the passes with an X window manager, without
#                              sway, wtype or grim (and Xwayland with SWAY_XWAYLAND=force), or
#                              as root without an unprivileged user to run them as (sway
#                              refuses root); makes the user's folders in $W and
#                              copies the game there; the settings file is $SWAY_SETTINGS
#   sway_empty_table           a score table of nobody in the settings file
#   sway_start                 a headless sway with a keyboard held on its seat; its pid in
#                              $SWAY_PID
#   sway_start_bare            the same without a keyboard: keyboards come and go with wtype
#   run_user <command...>      runs a command as the user, in the session
#   sway_game_start <stderr file> [VAR=value...]   the game natively in the session, its stderr
#                              in that file; its pid in $SWAY_GAME_PID, its main window's place in
#                              $SWAY_GAME_X $SWAY_GAME_Y $SWAY_GAME_HEIGHT
#   sway_to_names              a game, one piece dropped, ended by Ctrl+A into the table: waits
#                              for the name window, its state in $placement
#   sway_window <title>        see sway.py
#   sway_x11_display           XWayland's display (SWAY_XWAYLAND=force before sway_init) in
#                              $SWAY_DISPLAY
#   sway_shot <file.ppm>       a picture of the whole output in its own pixels
#   wait_window <title>        waits until the window is drawn and holds the focus; its state in
#                              $placement
#   check_floats <title>       fails unless that window ($placement) floats at its own size
#   type_keys <wtype args...>  keys to the focused window
#   screen_colours <x> <y> <width> <height>   the piece colours in that rectangle of the screen

sway_init() {
	# The X window manager of the suite's other passes has no part in a Wayland session.
	if [ -n "$(e2e_wm)" ]; then
		echo "SKIP: runs in the pass without a window manager"
		exit 77
	fi
	local tool
	local tools=(sway swaymsg wtype grim python3)
	[ "${SWAY_XWAYLAND:-}" != force ] || tools+=(Xwayland)
	for tool in "${tools[@]}"; do
		command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
	done
	[ -x "$E2E_BUILD/app/pelmora" ] || e2e_fail "no game at $E2E_BUILD/app/pelmora"

	e2e_as_user sway

	# Everything the user reads or writes lies in a folder of its own; the game is copied there
	# with its cues, since the build tree may sit where that user cannot go.
	W="$E2E_DIR/wayland"
	mkdir -p "$W/run" "$W/home" "$W/config" "$W/game" || e2e_fail "cannot make the test's folders"
	cp -r "$E2E_BUILD/app/pelmora" "$E2E_BUILD/app/sounds" "$W/game/" \
		|| e2e_fail "cannot copy the game"
	# SWAY_SIZE logical units (1024x768) at the scale SWAY_SCALE (1), with XWayland when
	# SWAY_XWAYLAND=force.
	local scale=${SWAY_SCALE:-1} size=${SWAY_SIZE:-1024x768}
	cat >"$W/sway.config" <<-EOF
	output * resolution $((${size%x*} * scale))x$((${size#*x} * scale)) scale $scale
	xwayland ${SWAY_XWAYLAND:-disable}
	EOF
	SWAY_SETTINGS="$W/config/Pelmora_data"
	chmod 0700 "$W/run"
	chmod -R a+rX "$W"
	chmod a+x "$E2E_DIR"
	if [ ${#as_user[@]} -gt 0 ]; then
		chown -R nobody "$W/run" "$W/home" "$W/config" || e2e_fail "cannot hand the folders over"
	fi
	user_env=(env -i PATH="$PATH" HOME="$W/home" XDG_RUNTIME_DIR="$W/run"
		XDG_CONFIG_HOME="$W/config" LANG=C.UTF-8)
	WAYLAND_DISPLAY="" SWAYSOCK=""
}

sway_empty_table() {
	e2e_prefs write "$SWAY_SETTINGS" 'score:LONG=[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
		'name:CSTR=["--", "--", "--", "--", "--", "--", "--", "--", "--", "--"]' \
		|| e2e_fail "cannot write the settings file"
	chmod a+r "$SWAY_SETTINGS"
	if [ ${#as_user[@]} -gt 0 ]; then
		chown nobody "$SWAY_SETTINGS" || e2e_fail "cannot hand the settings file over"
	fi
}

run_user() {	# run_user <command...>
	"${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"
}

# sway_start without the keyboard it holds, for tests where keyboards are to come and go.
sway_start_bare() {
	# A compositor killed before leaves its sockets behind.
	rm -f "$W"/run/wayland-* "$W"/run/sway-ipc.*
	"${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
		WLR_LIBINPUT_NO_DEVICES=1 sway -c "$W/sway.config" >"$W/sway.log" 2>&1 &
	e2e_track $!
	SWAY_PID=$!
	local deadline=$((SECONDS + E2E_TIMEOUT)) socket
	WAYLAND_DISPLAY="" SWAYSOCK=""
	until [ -n "$SWAYSOCK" ] && run_user swaymsg -t get_version >/dev/null 2>&1; do
		kill -0 "$SWAY_PID" 2>/dev/null || { cat "$W/sway.log" >&2; e2e_fail "sway did not start"; }
		[ "$SECONDS" -lt "$deadline" ] || { cat "$W/sway.log" >&2; e2e_fail "sway does not answer"; }
		sleep 0.1
		socket=$(find "$W/run" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
		WAYLAND_DISPLAY=$socket
		SWAYSOCK=$(find "$W/run" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
	done
}

sway_start() {
	sway_start_bare
	# Headless sway has no keyboard of its own: each wtype adds one for as long as it runs, and a
	# seat that gains its first keyboard tells its clients so only then, so a key sent before the
	# game has bound that keyboard would go nowhere. A wtype that only waits holds a keyboard for
	# the whole test, as a real seat has one, and the others' keys all reach the game.
	# It lives no longer than the test may (ctest's limit), should the clean-up never come. Until
	# it has given its keymap it is a keyboard without one, which SDL cannot take: the game starts
	# after.
	"${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" wtype -s 300000 \
		>/dev/null 2>&1 &
	e2e_track $!
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until run_user swaymsg -t get_inputs 2>/dev/null | grep -q '"xkb_layout_names"'; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the seat has no keyboard with a keymap"
		sleep 0.1
	done
}

sway_game_start() {	# sway_game_start <stderr file> [VAR=value...]
	local errors=$1
	shift
	e2e_start sh -c 'exec "$@" 2>"$0"' "$errors" "${as_user[@]}" "${user_env[@]}" \
		WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy "$@" \
		"$W/game/pelmora"
	SWAY_GAME_PID=$E2E_PID
	wait_window "Pelmora v2.0"
	read -r _ _ SWAY_GAME_X SWAY_GAME_Y _ SWAY_GAME_HEIGHT _ _ <<<"$placement"
}

sway_to_names() {
	# The well's first cell lies 13 units in and 13 under the menu bar; the window is 405 units
	# high without the bar.
	local well_x=$((SWAY_GAME_X + 13))
	local well_y=$((SWAY_GAME_Y + SWAY_GAME_HEIGHT - 405 + 13))
	type_keys -M ctrl n -m ctrl
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ -n "$(screen_colours "$well_x" "$well_y" 190 380)" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "Ctrl+N: no piece in the well"
		sleep 0.2
	done
	type_keys " "
	type_keys -M ctrl a -m ctrl
	wait_window "High Scores..."
}

sway_window() {	# sway_window <title>
	run_user swaymsg -t get_tree 2>/dev/null | python3 "$E2E_LIB_DIR/sway.py" window "$1"
}

wait_window() {	# wait_window <title>
	local deadline=$((SECONDS + E2E_TIMEOUT))
	placement=""
	until [[ "$placement" == *" focused "* ]] && [ "${placement##* }" != 0 ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "no focused window \"$1\": ${placement:-none}"
		sleep 0.1
		placement=$(sway_window "$1")
	done
}

# Floating, and laid out at the size the game draws it: not stretched to a tile.
check_floats() {	# check_floats <title>
	local state focus x y width height drawn_width drawn_height
	read -r state focus x y width height drawn_width drawn_height <<<"$placement"
	[ "$state" = floating ] || e2e_fail "\"$1\" is $state: $placement"
	[ "$width" = "$drawn_width" ] && [ "$height" = "$drawn_height" ] \
		|| e2e_fail "\"$1\" is laid out at ${width}x$height, drawn at ${drawn_width}x$drawn_height"
}

type_keys() {	# type_keys <wtype arguments...>
	run_user wtype -d 40 "$@" || e2e_fail "wtype $* failed"
}

screen_colours() {	# screen_colours <x> <y> <width> <height>
	run_user grim -t ppm - >"$W/shot.ppm" 2>/dev/null || e2e_fail "grim cannot take a picture"
	python3 "$E2E_LIB_DIR/sway.py" colours "$W/shot.ppm" "$@"
}

sway_x11_display() {
	local file="$W/run/display" deadline=$((SECONDS + E2E_TIMEOUT))
	rm -f "$file"
	SWAY_DISPLAY=""
	until [ -n "$SWAY_DISPLAY" ] && [ -S "/tmp/.X11-unix/X${SWAY_DISPLAY#:}" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "sway has no XWayland"
		# What sway gives the programs it starts.
		run_user swaymsg exec "echo \$DISPLAY >$file" >/dev/null 2>&1
		sleep 0.2
		SWAY_DISPLAY=$(cat "$file" 2>/dev/null)
	done
}

sway_shot() {	# sway_shot <file.ppm>
	run_user grim -t ppm - >"$1" 2>/dev/null || e2e_fail "grim cannot take a picture"
}
