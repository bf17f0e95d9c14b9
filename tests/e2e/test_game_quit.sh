#!/usr/bin/env bash
# Quitting is refused while a game runs or is paused, from Ctrl+Q and from the close box alike;
# once the game is over Ctrl+Q ends the program with status 0, and only then is the settings file
# written, whole, with its fourteen keys.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
settings=$(e2e_settings)
e2e_key ctrl+n
e2e_game wait-piece || e2e_fail "no piece"

# Messages are handled in order: once the pause shows, the quit before it has been handled.
e2e_key ctrl+q
e2e_key ctrl+p
e2e_game wait-text >/dev/null || e2e_fail "no PAUSED after a refused Ctrl+Q"
kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "Ctrl+Q ended a running game"
e2e_close_box "$E2E_GAME_WINDOW"
e2e_key ctrl+p
e2e_game wait-no-text || e2e_fail "no resume after the close box"
e2e_game wait-piece || e2e_fail "the game is gone after the close box"
xwininfo -id "$E2E_GAME_WINDOW" | grep -q 'IsViewable' || e2e_fail "the close box closed the window"
kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the close box ended a running game"
[ ! -e "$settings" ] || e2e_fail "the settings file was written before the end"

e2e_key ctrl+a
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
e2e_game_quit
e2e_prefs check "$settings" || e2e_fail "the settings file is not good"
[ "$(e2e_prefs get "$settings" left)" = 74 ] || e2e_fail "the file does not hold the default keys"

# The close box ends the program too once no game runs.
e2e_game_start
e2e_close_box "$E2E_GAME_WINDOW"
e2e_wait_exit "$E2E_GAME_PID"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "status $E2E_STATUS after the close box"
e2e_prefs check "$settings" || e2e_fail "the settings file is not good after the second run"
echo "PASS"
