#!/usr/bin/env bash
# The high-score table opened for viewing closes from the keyboard: Escape, and Enter, as its
# close box does; the main window then takes the keys again. Without a window manager nothing
# else could close it.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
for key in Escape Return KP_Enter; do
	e2e_menu Play "Show High Scores..."
	table=$(e2e_window "High Scores...") || exit 1
	e2e_wait_focus "$table"
	e2e_key "$key"
	e2e_wait_gone "$table"
done
# The game goes on taking its keys: a new game starts.
e2e_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+n
e2e_game wait-any-piece || e2e_fail "no game started after the table closed"
e2e_key ctrl+a
e2e_game_quit
echo "PASS"
