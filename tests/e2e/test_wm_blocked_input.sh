#!/usr/bin/env bash
# Input that reaches the main window while the name window blocks it gives the name window the
# focus back (restored when it was minimised, raised); the name typed then is stored.
# Minimising (PELMORA_E2E_MINIMISE=1, under openbox) does not pass yet: openbox lets neither the
# click nor the focus reach the main window while its dialog is minimised.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

viewable() {	# viewable <window>: mapped on the screen (not minimised)
	xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

for by in ${E2E_CASES:-click key}; do
	e2e_case "brought back by a $by"
	settings=$(e2e_settings)
	e2e_game_start
	e2e_key ctrl+n
	e2e_game wait-any-piece || e2e_fail "no piece"
	e2e_key space
	e2e_game wait-landed 0 || e2e_fail "the piece does not land"
	e2e_key ctrl+a
	names=$(e2e_window "High Scores...") || exit 1
	e2e_wait_focus "$names"
	if [ -n "${PELMORA_E2E_MINIMISE:-}" ]; then
		xdotool windowminimize --sync "$names" || e2e_fail "cannot minimise the name window"
		viewable "$names" && e2e_fail "the name window is still on the screen"
	fi
	# The player turns to the main window; a key needs it to have the focus.
	[ "$by" = click ] || e2e_focus "$E2E_GAME_WINDOW"
	if [ "$by" = click ]; then
		# The well, out of the way of the name window.
		e2e_click "$((E2E_WELL_X + 5))" "$((E2E_WELL_Y + 370))"
	else
		e2e_key Left
	fi
	e2e_wait_focus "$names"
	viewable "$names" || e2e_fail "the name window did not come back"
	e2e_key b a c k Return
	e2e_wait_gone "$names"
	e2e_wait_focus "$E2E_GAME_WINDOW"
	e2e_game_quit
	[ "$(e2e_prefs get "$settings" name 0)" = "BACK" ] \
		|| e2e_fail "the stored name is \"$(e2e_prefs get "$settings" name 0)\""
done
