#!/usr/bin/env bash
# On a HiDPI desktop the whole main window is scaled: PELMORA_SCALE=2, GDK_SCALE=2 and Xft.dpi 192
# in the X resource database each give a window of 648 x 848 pixels. At scale 2 the keys play a
# piece, read from the screen at 38 pixels a cell, and the menus open at their scaled places. A
# scale the screen cannot hold is lowered until the window fits.
export E2E_SCREEN=1920x1200x24
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

size_is() {	# size_is <width> <height>: the main window's content size
	local size
	size=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd x)
	[ "$size" = "$1x$2" ] || e2e_fail "the window is $size, not $1x$2"
}

E2E_SCALE=2
echo "case: PELMORA_SCALE=2"
PELMORA_SCALE=2 e2e_game_start
size_is 648 848
e2e_menu Play "New Game"
e2e_game wait-piece || e2e_fail "no piece after New Game from the menu"
e2e_game move j -1 || e2e_fail "J does not move the piece at scale 2"
e2e_game move l 1 || e2e_fail "L does not move the piece at scale 2"
e2e_key space
e2e_game wait-landed 0 || e2e_fail "the dropped piece does not land at scale 2"
e2e_menu Play "Pause"
e2e_game wait-text >/dev/null || e2e_fail "no PAUSED after Pause from the menu"
e2e_key ctrl+a
# The landed piece scored: the name window comes.
names=$(e2e_window "High Scores...") || exit 1
e2e_focus "$names"
e2e_key Return
e2e_wait_gone "$names"
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
e2e_game_quit

echo "case: GDK_SCALE=2"
GDK_SCALE=2 e2e_game_start
size_is 648 848
e2e_game_quit

echo "case: PELMORA_SCALE before GDK_SCALE"
PELMORA_SCALE=2 GDK_SCALE=1 e2e_game_start
size_is 648 848
e2e_game_quit

echo "case: PELMORA_SCALE=3 lowered to fit 1200 pixels"
PELMORA_SCALE=3 e2e_game_start
size_is 648 848
e2e_game_quit

echo "case: Xft.dpi: 192"
command -v xrdb >/dev/null || e2e_fail "xrdb is not installed"
echo "Xft.dpi: 192" | xrdb -merge - || e2e_fail "xrdb cannot load the resources"
e2e_game_start
size_is 648 848
e2e_game_quit

echo "case: Xft.dpi: 96 and no variables"
E2E_SCALE=1
echo "Xft.dpi: 96" | xrdb -merge - || e2e_fail "xrdb cannot load the resources"
e2e_game_start
size_is 324 424
e2e_game_quit
echo "PASS"
