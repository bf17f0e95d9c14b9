#!/usr/bin/env bash
# Under GNOME's compositor, headless mutter 43 on a private session bus, with GNOME's settings
# daemon for X programs as in every GNOME session: natively and through XWayland at scale 1, and
# through XWayland and started as a launcher does at scale 2, the game plays, the name window
# takes the name typed, Ctrl+Q ends with status 0. At scale 2 the menu bar is the scale-2 picture
# pixel for pixel; a game drawn at scale 1, shown at half the size or enlarged by the compositor,
# is not taken for it. The compositor killed, each game saves and ends with status 1. Exit status
# 77 (skipped) where mutter.sh skips. (Natively at scale 2: test_wayland_mutter_native_2x.sh.)
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/mutter.sh"
mutter_init

echo "case: the comparison rejects wrong pictures"
"$PYTHON" "$E2E_LIB_DIR/desktop.py" rejects "$PICTURES/pelmora-2x.png" 38 "$PICTURES/pelmora.png" \
	|| e2e_fail "the picture comparison cannot tell the scale-2 picture from wrong ones"

mutter_start 1 xsettings
for path in wayland x11; do
	echo "case: scale 1, $path"
	game_start "${path}_1" "$path"
	game_find "$PICTURES/pelmora.png" 19 yes
	game_play "${path}_1" 1
done
e2e_stop_all

mutter_start 2 xsettings
for path in x11 plain; do
	echo "case: scale 2, $path"
	game_start "${path}_2" "$path"
	game_find "$PICTURES/pelmora-2x.png" 38 yes
	game_play "${path}_2" 2
done

# These two games are still open when the compositor goes.
for path in x11 wayland; do
	echo "case: scale 2, $path drawn at scale 1"
	game_start "${path}_small" "$path" PELMORA_SCALE=1
	game_find "$PICTURES/pelmora-2x.png" 38 no
	game_wait_window "${path}_small" "Pelmora v2.0"
done

echo "case: mutter killed"
game_forget_save x11_small
game_forget_save wayland_small
kill -KILL "$MUTTER_PID"
wait "$MUTTER_PID" 2>/dev/null
game_lost x11_small
game_lost wayland_small
echo "PASS"
