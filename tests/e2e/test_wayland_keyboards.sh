#!/usr/bin/env bash
# Keyboards that come and go (each key a wtype of its own) under headless sway at scale 1 with
# XWayland, under load: a plain start of the game takes X11 there and no run crashes. The same
# runs natively (SDL_VIDEODRIVER=wayland), and a bare SDL program beside them as the control, are
# counted and reported: SDL 2.26.5's Wayland keyboard code crashes in some of them, which is why
# a plain start keeps off native Wayland where X11 is crisp. Then a program started again in a
# session whose seat keeps a keyboard, after another keyboard came and went: natively SDL 2.26
# crashes as it starts. KEYBOARD_RUNS runs each (10);
# bench/wayland_keyboards.sh runs 100. Exit status 77 (skipped) where sway.sh skips.
# KEYBOARDS_XWAYLAND=0 leaves out the plain starts (a session without XWayland), and
# KEYBOARDS_SECOND_START_CLEAN=1 fails where a native second start crashes: the Debian 13 pass,
# whose SDL 2.32 starts clean there but crashes on the keys as 2.26 does.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/sway.sh"
source "$E2E_LIB_DIR/keyboards.sh"
xwayland=${KEYBOARDS_XWAYLAND:-1}
if [ "$xwayland" = 1 ]; then
	SWAY_XWAYLAND=force sway_init
else
	sway_init
fi
bare="$E2E_BUILD/tests/e2e/programs/e2e_sdl_bare_window"
[ -x "$bare" ] || e2e_fail "no bare SDL program at $bare"
cp "$bare" "$W/game/" && chmod a+rx "$W/game/e2e_sdl_bare_window" || e2e_fail "cannot copy it"
runs=${KEYBOARD_RUNS:-10}
keys=20
# Half the cores as load, 1 to 4.
busy=$(( $(nproc) / 2 ))
busy=$(( busy < 1 ? 1 : busy > 4 ? 4 : busy ))

echo "($runs runs, $keys keyboards each, $busy busy loops)"
plain_crashes=0
if [ "$xwayland" = 1 ]; then
	echo "case: the game, plain start"
	KEYBOARDS_PLAIN=1 keyboards_runs "$runs" "$keys" "$busy" "$W/game/pelmora"
	plain_crashes=$KEYBOARD_CRASHES
	echo "  crashes: $plain_crashes of $runs"
fi
echo "case: the game natively"
keyboards_runs "$runs" "$keys" "$busy" env SDL_VIDEODRIVER=wayland "$W/game/pelmora"
echo "  crashes: $KEYBOARD_CRASHES of $runs"
echo "case: the bare SDL program natively (control)"
keyboards_runs "$runs" "$keys" "$busy" env SDL_VIDEODRIVER=wayland "$W/game/e2e_sdl_bare_window"
echo "  crashes: $KEYBOARD_CRASHES of $runs"
# A seat that keeps a keyboard, and another that came and went before the program starts.
second=3
plain_second=0 native_second=0
if [ "$xwayland" = 1 ]; then
	echo "case: the game, plain start, started again after a keyboard came and went ($second runs)"
	KEYBOARDS_PLAIN=1 keyboards_second_start "$second" "$W/game/pelmora"
	plain_second=$KEYBOARD_CRASHES
	echo "  crashes: $plain_second of $second"
fi
echo "case: the game natively, started again ($second runs)"
keyboards_second_start "$second" env SDL_VIDEODRIVER=wayland "$W/game/pelmora"
echo "  crashes: $KEYBOARD_CRASHES of $second"
native_second=$((native_second + KEYBOARD_CRASHES))
echo "case: the bare SDL program natively, started again (control)"
keyboards_second_start "$second" env SDL_VIDEODRIVER=wayland "$W/game/e2e_sdl_bare_window"
echo "  crashes: $KEYBOARD_CRASHES of $second"
native_second=$((native_second + KEYBOARD_CRASHES))
[ "$plain_crashes" -eq 0 ] || e2e_fail "a plain start crashed in $plain_crashes runs of $runs"
[ "$plain_second" -eq 0 ] || e2e_fail "a plain start crashed in $plain_second second starts"
[ "${KEYBOARDS_SECOND_START_CLEAN:-0}" != 1 ] || [ "$native_second" -eq 0 ] \
	|| e2e_fail "a native second start crashed $native_second times in $((2 * second))"
echo "PASS"
