#!/usr/bin/env bash
# Natively under headless mutter 43 at scale 2 (GNOME's own layout, its settings daemon running):
# the game draws at the output's scale, its menu bar the scale-2 picture pixel for pixel, and plays
# there: a piece in the well, the name typed into the name window, Ctrl+Q with status 0. Exit
# status 77 (skipped) where mutter.sh skips.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/mutter.sh"
mutter_init
mutter_start 2 xsettings
game_start native wayland
game_find "$PICTURES/pelmora-2x.png" 38 yes
game_play native 2
echo "PASS"
