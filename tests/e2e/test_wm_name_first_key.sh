#!/usr/bin/env bash
# The name window takes the first letter typed after the Ctrl+A that ended the game, even when it
# is the A of that shortcut: a key released anywhere is no longer held. Under a window manager the
# release reaches the main window, which is losing the focus.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
settings=$(e2e_settings)
e2e_game_start
e2e_key ctrl+n
e2e_game wait-any-piece || e2e_fail "no piece"
e2e_key space
e2e_game wait-landed 0 || e2e_fail "the piece does not land"
xdotool keydown ctrl keydown a sleep 0.5 keyup a sleep 0.1 keyup ctrl
names=$(e2e_window "High Scores...") || exit 1
[ -n "$(e2e_wm)" ] || e2e_focus "$names"
#e2e_wait_focus "$names"
# A player's pause between the shortcut and the name.
sleep 0.5
xdotool type abc; e2e_key Return
e2e_wait_gone "$names"
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
e2e_focus "$E2E_GAME_WINDOW"
e2e_game_quit
stored=$(e2e_prefs get "$settings" name 0)
[ "$stored" = "ABC" ] || e2e_fail "the stored name is \"$stored\", not \"ABC\""
