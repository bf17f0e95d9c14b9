#!/usr/bin/env bash
# A settings file that holds the six keys as int32 instead of int8: the game plays with the
# default keys, quits with status 0 and a silent stderr, and a key saved from the key window is
# used from then on and kept in the file.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

e2e_case "keys as int32"
e2e_prefs write "$(e2e_settings)" left:LONG=74 right:LONG=76 fast:LONG=75 drop:LONG=32 \
	ccw:LONG=85 cw:LONG=79
e2e_game_start
e2e_key ctrl+n
e2e_game move j -1 || e2e_fail "int32 keys: J does not move the piece left"
e2e_key ctrl+a
e2e_game wait-text >/dev/null || e2e_fail "int32 keys: no GAME OVER"
e2e_menu Options "Configure Keys..."
window=$(e2e_window "Configure Keys...") || exit 1
read -r kx ky <<<"$(e2e_origin "$window")"
e2e_hold_click "$((kx + 105))" "$((ky + 47))"
e2e_key a
e2e_hold_click "$((kx + 145))" "$((ky + 265))"
e2e_wait_gone "$window"
e2e_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+n
e2e_game move a -1 || e2e_fail "int32 keys: the key saved in the key window does not work"
e2e_key ctrl+a
e2e_game wait-text >/dev/null || e2e_fail "int32 keys: no GAME OVER after the second game"
e2e_game_quit
e2e_prefs check "$(e2e_settings)" || e2e_fail "int32 keys: the settings file is not good"
[ "$(e2e_prefs get "$(e2e_settings)" left)" = 65 ] \
	|| e2e_fail "int32 keys: the file does not hold the saved key: $(e2e_prefs dump "$(e2e_settings)")"

echo "PASS"
