#!/usr/bin/env bash
# Start-up natively against through XWayland, in one run, beside a bare SDL window
# (tests/e2e/programs/sdl_bare_window.cpp) started both ways: headless sway at scale 2 with
# XWayland, exec to the window mapped (sway's window event), median of --runs rounds (10).
#   bench/wayland_startup.sh [<build tree>] [--runs N]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
runs=10
while [ $# -gt 0 ]; do
	case "$1" in
		--runs) runs=${2:?}; shift 2 ;;
		*) build=$(cd "$1" && pwd) || exit 2; shift ;;
	esac
done
source "$here/tests/e2e/lib.sh"
e2e_init "$build"
source "$E2E_LIB_DIR/sway.sh"
SWAY_SCALE=2 SWAY_XWAYLAND=force sway_init
cp "$build/tests/e2e/programs/e2e_sdl_bare_window" "$here/bench/wayland_startup.py" "$W/game/" \
	&& chmod -R a+rX "$W/game" || e2e_fail "cannot copy the programs"
sway_start
sway_x11_display
game="$W/game/pelmora" bare="$W/game/e2e_sdl_bare_window"
run_user env DISPLAY="$SWAY_DISPLAY" python3 "$W/game/wayland_startup.py" "$runs" \
	"pelmora-plain=$game" \
	"pelmora-native=env SDL_VIDEODRIVER=wayland $game" \
	"pelmora-xwayland=env SDL_VIDEODRIVER=x11 $game" \
	"bare-sdl-native=env SDL_VIDEODRIVER=wayland $bare" \
	"bare-sdl-xwayland=env SDL_VIDEODRIVER=x11 $bare"
