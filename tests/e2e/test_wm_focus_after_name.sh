#!/usr/bin/env bash
# When the name window closes, the keyboard goes back to the main window, with no window manager
# to hand it on as with one: Ctrl+Q there ends the game.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
settings=$(e2e_settings)
e2e_game_start
e2e_game_to_names
names=$E2E_NAMES
# The name window takes the focus as it opens, from the window that had it.
e2e_wait_focus "$names"
e2e_key o k Return
e2e_wait_gone "$names"
e2e_wait_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+q
e2e_wait_exit "$E2E_GAME_PID"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
[ "$(e2e_prefs get "$settings" name 0)" = "OK" ] || e2e_fail "the name was not stored"
