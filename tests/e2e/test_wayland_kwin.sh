#!/usr/bin/env bash
# Under KDE's compositor, headless KWin 5.27 on a private session bus: natively and through
# XWayland at scale 1, the game plays, the name window takes the name typed, Ctrl+Q ends with
# status 0. At scale 2 with KWin enlarging X programs (its default), a game drawn at scale 1 and
# one drawn at scale 2 are each shown enlarged, and neither is taken for the scale-2 picture. The
# compositor killed, each game saves and ends with status 1. Exit status 77 (skipped) where
# kwin.sh skips. (Pictures at scale 2: test_wayland_kwin_2x.sh.)
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/kwin.sh"
kwin_init

kwin_start 1
for path in wayland x11; do
	echo "case: scale 1, $path"
	game_start "${path}_1" "$path"
	game_find "$PICTURES/pelmora.png" 19 yes
	game_play "${path}_1" 1
done
e2e_stop_all

# These games are still open when the compositor goes.
kwin_start 2
echo "case: scale 2, x11 drawn at scale 1, enlarged"
game_start x11_small x11
game_find "$PICTURES/pelmora-2x.png" 38 no
echo "case: scale 2, x11 drawn at scale 2, enlarged"
game_start x11_twice x11 GDK_SCALE=2
game_find "$PICTURES/pelmora-2x.png" 38 no
echo "case: scale 2, wayland"
game_start wayland_2 wayland
game_wait_window wayland_2 "Pelmora v2.0"

echo "case: KWin killed"
for name in x11_small x11_twice wayland_2; do
	game_forget_save "$name"
done
kill -KILL "$KWIN_PID"
wait "$KWIN_PID" 2>/dev/null
for name in x11_small x11_twice wayland_2; do
	game_lost "$name"
done
echo "PASS"
