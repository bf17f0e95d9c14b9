#!/usr/bin/env bash
# On French AZERTY a key that types no ASCII character is bound and matched by its first byte:
# with a settings file that binds left to 0xC3, é moves the piece left, and so does è, which
# starts with the same byte. In the key window é binds right as 0xC3 and the dead circumflex
# binds fast as its accent, ^; then é and è move the piece right. Keys go as X key codes, as the
# layout's keys send them: é 11, è 16, the circumflex 34, J 44, N 57, A 24.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_layout -layout fr
settings=$(e2e_settings)
e2e_prefs write "$settings" 'left:BYTE=-61'

# Ends the game; a name window, should the score enter the table, closes with Enter.
end_game() {
	e2e_key --clearmodifiers ctrl+24
	e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
	e2e_close_names
	e2e_focus "$E2E_GAME_WINDOW"
}

e2e_game_start
e2e_key --clearmodifiers ctrl+57
e2e_game move 11 -1 || e2e_fail "é does not move the piece left"
e2e_game move 16 -1 || e2e_fail "è does not move the piece left"
e2e_game move 44 0 || e2e_fail "J still moves the piece"
end_game

e2e_menu Options "Configure Keys..."
keys=$(e2e_window "Configure Keys...") || exit 1
read -r kx ky <<<"$(e2e_origin "$keys")"
# The six fields lie 35 pixels apart: left, right, cw, ccw, fast, drop.
e2e_hold_click "$((kx + 105))" "$((ky + 47))"
e2e_key 44
e2e_hold_click "$((kx + 105))" "$((ky + 82))"
e2e_key 11
e2e_hold_click "$((kx + 105))" "$((ky + 187))"
e2e_key 34
e2e_hold_click "$((kx + 145))" "$((ky + 265))"
e2e_wait_gone "$keys"
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(e2e_prefs get "$settings" right 2>/dev/null)" = -61 ]; do
	[ "$SECONDS" -lt "$deadline" ] \
		|| e2e_fail "Save did not write right = 0xC3: $(e2e_prefs dump "$settings")"
	sleep 0.1
done
[ "$(e2e_prefs get "$settings" left)" = 74 ] || e2e_fail "left is not J"
[ "$(e2e_prefs get "$settings" fast)" = 94 ] \
	|| e2e_fail "the dead circumflex did not bind fast as ^: $(e2e_prefs get "$settings" fast)"

e2e_focus "$E2E_GAME_WINDOW"
e2e_key --clearmodifiers ctrl+57
e2e_game move 11 1 || e2e_fail "é does not move the piece right"
e2e_game move 16 1 || e2e_fail "è does not move the piece right"
e2e_game move 44 -1 || e2e_fail "J does not move the piece left"
end_game
e2e_game_quit
echo "PASS"
