#!/usr/bin/env bash
# Under headless KWin 5.27 at scale 2, in both its modes for X programs (enlarged by KWin, its
# default; shown 1:1 with kwinrc's [Xwayland] Scale=2, KDE's "apply scaling themselves"): the game
# started natively, and as a launcher starts it, draws at scale 2, its menu bar the scale-2
# picture pixel for pixel, and plays there. Exit status 77 (skipped) where kwin.sh skips.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/kwin.sh"
kwin_init
for mode in default xwayland-scale; do
	kwin_start 2 "$mode"
	for path in wayland plain; do
		echo "case: $mode, $path"
		game_start "${path}_${mode//-/_}" "$path"
		game_find "$PICTURES/pelmora-2x.png" 38 yes
		game_play "${path}_${mode//-/_}" 2
	done
	e2e_stop_all
done
echo "PASS"
