#!/usr/bin/env bash
# HiDPI under sway, headless, with XWayland: at scale 2 a plain start (DISPLAY and WAYLAND_DISPLAY
# set, no SDL_VIDEODRIVER) runs natively and its menu bar is the X11 scale-2 picture pixel for
# pixel; so it is with Xft.dpi 192 in XWayland's resources, which sway would enlarge once more.
# The comparison fails where it must: the game through XWayland (a scale-1 picture enlarged by
# sway, and with Xft.dpi 192 one doubled twice), natively at PELMORA_SCALE=1 (enlarged by sway),
# and at scale 1 (half the size). At scale 1 a plain start stays on X11 and matches the 1x
# picture, as it does natively. Two outputs of scales 2 and 1 side by side start natively. Exit
# status 77 (skipped) where sway.sh skips.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/sway.sh"
command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed"; exit 77; }
pictures="$E2E_LIB_DIR/../../docs/screenshots"

# run_case <name> <scale> <expected shell> <picture> <rows> match|differ [VAR=value...]
run_case() {
	local name=$1 scale=$2 shell=$3 picture=$4 rows=$5 expect=$6 seen
	shift 6
	echo "case: $name"
	# A session of its own for each game: a client that binds the seat after another's keyboard
	# came and went meets SDL 2.26's keyboard fault (see test_wayland_keyboards.sh).
	sway_start
	sway_x11_display
	if [ -n "$xft_dpi" ]; then
		echo "Xft.dpi: $xft_dpi" | run_user env DISPLAY="$SWAY_DISPLAY" xrdb -merge - \
			|| e2e_fail "xrdb cannot load the resources"
	fi
	e2e_start sh -c 'exec "$@" 2>"$0"' "$W/errors" "${as_user[@]}" "${user_env[@]}" \
		WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$SWAY_DISPLAY" SDL_AUDIODRIVER=dummy "$@" \
		"$W/game/pelmora"
	local game=$E2E_PID
	wait_window "Pelmora v2.0"
	local x y width height
	seen=$(run_user swaymsg -t get_tree | python3 "$E2E_LIB_DIR/sway.py" shell "Pelmora v2.0")
	[ "$seen" = "$shell" ] || e2e_fail "$name: the game came through $seen, not $shell"
	# The first frames may still be on their way.
	local deadline=$((SECONDS + E2E_TIMEOUT)) result
	while :; do
		# Floating windows are centred once mapped: their place is read with each picture.
		placement=$(sway_window "Pelmora v2.0")
		read -r _ _ x y width height _ _ <<<"$placement"
		sway_shot "$W/shot.ppm"
		result=$(python3 "$E2E_LIB_DIR/sway.py" compare "$W/shot.ppm" "$x" "$y" "$width" \
			"$height" "$scale" "$pictures/$picture" "$rows")
		[ "$expect" = differ ] || [ "$result" = match ] || [ "$SECONDS" -ge "$deadline" ] || {
			sleep 0.2; continue; }
		break
	done
	echo "  $picture: $result"
	if [ "$expect" = match ]; then
		[ "$result" = match ] || e2e_fail "$name: not $picture: $result"
	else
		[ "$result" != match ] || e2e_fail "$name: the comparison with $picture does not fail"
	fi
	# SIGTERM quits as the Quit item does (keys are test_wayland_sway.sh's part).
	kill -TERM "$game"
	e2e_wait_exit "$game"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "$name: the game ended with status $E2E_STATUS"
	kill "$SWAY_PID"
	wait "$SWAY_PID" 2>/dev/null
}

xft_dpi=""
# 1280 x 1024 logical: room for 960 rows of X11 pixels, so that XWayland at Xft.dpi 192 is not
# lowered to scale 1 by the fit and is doubled twice.
SWAY_SIZE=1280x1024 SWAY_SCALE=2 SWAY_XWAYLAND=force sway_init
run_case "scale 2, plain start" 2 xdg_shell pelmora-2x.png 40 match
run_case "scale 2, natively at PELMORA_SCALE=1" 2 xdg_shell pelmora-2x.png 40 differ \
	PELMORA_SCALE=1
run_case "scale 2, through XWayland" 2 xwayland pelmora-2x.png 40 differ SDL_VIDEODRIVER=x11
xft_dpi=192
run_case "scale 2, Xft.dpi 192, plain start" 2 xdg_shell pelmora-2x.png 40 match
run_case "scale 2, Xft.dpi 192, through XWayland: doubled twice" 2 xwayland pelmora-2x.png 40 differ \
	SDL_VIDEODRIVER=x11

xft_dpi=""
SWAY_SCALE=1 SWAY_XWAYLAND=force sway_init
run_case "scale 1, plain start" 1 xwayland pelmora-2x.png 40 differ
run_case "scale 1, plain start" 1 xwayland pelmora.png 20 match
run_case "scale 1, natively" 1 xdg_shell pelmora.png 20 match SDL_VIDEODRIVER=wayland

# Two outputs of different scales, 2560 x 1440 each, at scale 2 and beside it at scale 1, with
# Xft.dpi 192: XWayland's one screen cannot show X clients crisp on both, and a plain start runs
# natively. (The X screen, 1280 + 2560 wide and 1440 high, is as high as either output.)
SWAY_SIZE=1280x720 SWAY_SCALE=2 SWAY_XWAYLAND=force sway_init
echo "case: two outputs at scales 2 and 1, Xft.dpi 192, plain start"
sway_start
run_user swaymsg create_output >/dev/null || e2e_fail "sway cannot add an output"
read -r first second <<<"$(run_user swaymsg -t get_outputs | python3 -c '
import json, sys
print(*sorted(output["name"] for output in json.load(sys.stdin)))')"
run_user swaymsg output "$first" position 0 0 >/dev/null || e2e_fail "sway cannot move $first"
run_user swaymsg output "$second" resolution 2560x1440 scale 1 position 1280 0 >/dev/null \
	|| e2e_fail "sway cannot set $second"
sway_x11_display
echo "Xft.dpi: 192" | run_user env DISPLAY="$SWAY_DISPLAY" xrdb -merge - \
	|| e2e_fail "xrdb cannot load the resources"
echo "  the X screen: $(run_user env DISPLAY="$SWAY_DISPLAY" xwininfo -root \
	| sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x)"
e2e_start sh -c 'exec "$@" 2>"$0"' "$W/errors" "${as_user[@]}" "${user_env[@]}" \
	WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$SWAY_DISPLAY" SDL_AUDIODRIVER=dummy \
	"$W/game/pelmora"
game=$E2E_PID
wait_window "Pelmora v2.0"
seen=$(run_user swaymsg -t get_tree | python3 "$E2E_LIB_DIR/sway.py" shell "Pelmora v2.0")
[ "$seen" = xdg_shell ] || e2e_fail "two scales: the game came through $seen, not xdg_shell"
kill -TERM "$game"
e2e_wait_exit "$game"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "two scales: the game ended with status $E2E_STATUS"
echo "PASS"
