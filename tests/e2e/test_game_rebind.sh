#!/usr/bin/env bash
# A key rebound in the key window (Options > Configure Keys..., click the "left" field, press a
# free key, Save) moves the piece left from then on, the old key no longer does, and the settings
# file holds the new key at once and after the end.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
settings=$(e2e_settings)
e2e_game_start
e2e_menu Options "Configure Keys..."
keys=$(e2e_window "Configure Keys...") || exit 1
read -r kx ky <<<"$(e2e_origin "$keys")"
# The six fields lie 35 pixels apart in the box; "left" is the first.
e2e_hold_click "$((kx + 105))" "$((ky + 47))"
e2e_key a
# A key already bound (here L, "right") is refused and changes nothing.
e2e_key l
e2e_hold_click "$((kx + 145))" "$((ky + 265))"
e2e_wait_gone "$keys"
# Save writes the file at once.
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(e2e_prefs get "$settings" left 2>/dev/null)" = 65 ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "Save did not write left = A: $(e2e_prefs dump "$settings")"
	sleep 0.1
done
[ "$(e2e_prefs get "$settings" right)" = 76 ] || e2e_fail "right is no longer L"

e2e_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+n
e2e_game move a -1 || e2e_fail "A does not move the piece left"
e2e_game move j 0 || e2e_fail "J still moves the piece"
e2e_game move l 1 || e2e_fail "L no longer moves the piece right"
e2e_key ctrl+a
e2e_game wait-text >/dev/null
e2e_game_quit
e2e_prefs check "$settings" || e2e_fail "the settings file is not good"
[ "$(e2e_prefs get "$settings" left)" = 65 ] || e2e_fail "the file lost left = A at the end"
echo "PASS"
