#!/usr/bin/env bash
# Native Wayland under sway, headless: the game plays, and its two fixed-size windows, the main
# window and the name window (its child), float at their own sizes instead of being tiled; the
# name typed is stored whole. Keys by wtype, pictures by grim. Exit status 77 (skipped) without
# sway, wtype or grim, or as root without an unprivileged user to run them as (sway refuses root).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The X window manager of the suite's other passes has no part in a Wayland session.
if [ -n "$(e2e_wm)" ]; then
	echo "SKIP: runs in the pass without a window manager"
	exit 77
fi
for tool in sway swaymsg wtype grim python3; do
	command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$E2E_BUILD/app/pelmora" ] || e2e_fail "no game at $E2E_BUILD/app/pelmora"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
	group=$(id -gn nobody 2>/dev/null)
	if ! command -v setpriv >/dev/null || [ -z "$group" ]; then
		echo "SKIP: no unprivileged user to run sway as"
		exit 77
	fi
	as_user=(setpriv --reuid=nobody --regid="$group" --clear-groups)
fi

# Everything the user reads or writes lies in a folder of its own; the game is copied there with
# its cues, since the build tree may sit where that user cannot go.
W="$E2E_DIR/wayland"
mkdir -p "$W/run" "$W/home" "$W/config" "$W/game" || e2e_fail "cannot make the test's folders"
cp -r "$E2E_BUILD/app/pelmora" "$E2E_BUILD/app/sounds" "$W/game/" || e2e_fail "cannot copy the game"
cat >"$W/sway.config" <<'EOF'
output * resolution 1024x768
xwayland disable
EOF
settings="$W/config/Pelmora_data"
e2e_prefs write "$settings" 'score:LONG=[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
	'name:CSTR=["--", "--", "--", "--", "--", "--", "--", "--", "--", "--"]'
chmod 0700 "$W/run"
chmod -R a+rX "$W"
chmod a+x "$E2E_DIR"
if [ ${#as_user[@]} -gt 0 ]; then
	chown -R nobody "$W/run" "$W/home" "$W/config" || e2e_fail "cannot hand the folders over"
fi

user_env=(env -i PATH="$PATH" HOME="$W/home" XDG_RUNTIME_DIR="$W/run" XDG_CONFIG_HOME="$W/config"
	LANG=C.UTF-8)
run_user() {	# run_user <command...>: as the user, in the session's environment
	"${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"
}

"${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
	WLR_LIBINPUT_NO_DEVICES=1 sway -c "$W/sway.config" >"$W/sway.log" 2>&1 &
e2e_track $!
sway_pid=$!
deadline=$((SECONDS + E2E_TIMEOUT))
WAYLAND_DISPLAY="" SWAYSOCK=""
until [ -n "$SWAYSOCK" ] && run_user swaymsg -t get_version >/dev/null 2>&1; do
	kill -0 "$sway_pid" 2>/dev/null || { cat "$W/sway.log" >&2; e2e_fail "sway did not start"; }
	[ "$SECONDS" -lt "$deadline" ] || { cat "$W/sway.log" >&2; e2e_fail "sway does not answer"; }
	sleep 0.1
	socket=$(find "$W/run" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
	WAYLAND_DISPLAY=$socket
	SWAYSOCK=$(find "$W/run" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
done

sway_window() {	# sway_window <title>: see sway.py
	run_user swaymsg -t get_tree 2>/dev/null | python3 "$E2E_LIB_DIR/sway.py" window "$1"
}

# Waits until the window is drawn and holds the focus; its state in $placement.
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

# Headless sway has no keyboard of its own: each wtype adds one for as long as it runs, and a seat
# that gains its first keyboard tells its clients so only then, so a key sent before the game has
# bound that keyboard would go nowhere. A wtype that only waits holds a keyboard for the whole
# test, as a real seat has one, and the others' keys all reach the game.
# It lives no longer than the test may (ctest's limit), should the clean-up never come. Until it
# has given its keymap it is a keyboard without one, which SDL cannot take: the game starts after.
"${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" wtype -s 300000 \
	>/dev/null 2>&1 &
e2e_track $!
deadline=$((SECONDS + E2E_TIMEOUT))
until run_user swaymsg -t get_inputs 2>/dev/null | grep -q '"xkb_layout_names"'; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the seat has no keyboard with a keymap"
	sleep 0.1
done
type_keys() {	# type_keys <wtype arguments...>
	run_user wtype -d 40 "$@" || e2e_fail "wtype $* failed"
}

# The piece colours in a rectangle of the screen.
screen_colours() {	# screen_colours <x> <y> <width> <height>
	run_user grim -t ppm - >"$W/shot.ppm" 2>/dev/null || e2e_fail "grim cannot take a picture"
	python3 "$E2E_LIB_DIR/sway.py" colours "$W/shot.ppm" "$@"
}

# The protocol's trace, kept apart: it shows the requests that make the name window a child.
trace="$W/trace"
e2e_start sh -c 'exec "$@" 2>"$0"' "$trace" "${as_user[@]}" "${user_env[@]}" \
	WAYLAND_DISPLAY="$WAYLAND_DISPLAY" WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland \
	SDL_AUDIODRIVER=dummy "$W/game/pelmora"
game=$E2E_PID
wait_window "Pelmora v2.0"
check_floats "Pelmora v2.0"
read -r _ _ game_x game_y _ game_height _ _ <<<"$placement"
# The well's first cell lies 13 units in and 13 under the menu bar; the window is 405 units high
# without the bar.
well_x=$((game_x + 13))
well_y=$((game_y + game_height - 405 + 13))

type_keys -M ctrl n -m ctrl
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -n "$(screen_colours "$well_x" "$well_y" 190 380)" ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "Ctrl+N: no piece in the well"
	sleep 0.2
done
type_keys " "
type_keys -M ctrl a -m ctrl

wait_window "High Scores..."
check_floats "High Scores..."
# The game's first window is the parent of the name window.
grep -q 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@[0-9]*)' "$trace" \
	|| e2e_fail "the name window has no parent"
type_keys wl
type_keys -k Return
deadline=$((SECONDS + E2E_TIMEOUT))
while sway_window "High Scores..." >/dev/null; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name window stays"
	sleep 0.1
done
wait_window "Pelmora v2.0"
type_keys -M ctrl q -m ctrl
e2e_wait_exit "$game"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
# Nothing but the protocol's own trace.
if grep -v '^\[ *[0-9.]*\] ' "$trace" | grep -q .; then
	e2e_fail "the game wrote on stderr: $(grep -v '^\[ *[0-9.]*\] ' "$trace" | head -c 2000)"
fi
stored=$(e2e_prefs get "$settings" name 0)
[ "$stored" = WL ] || e2e_fail "the name stored is \"$stored\", not \"WL\""
echo "PASS"
