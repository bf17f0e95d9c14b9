#!/usr/bin/env bash
# Input that reaches the main window while the name window blocks it gives the name window the
# focus back, raised; the name typed then is stored. Under a window manager the name window can
# also be minimised: being a dialog of the main window, it takes the main window down with it, and
# when the player brings the game back from the task bar the name window returns with the focus.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

viewable() {	# viewable <window>: mapped on the screen (not minimised)
	xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

cases="click key"
# i3 minimises nothing.
[ -n "$(e2e_wm)" ] && [ "$(e2e_wm)" != i3 ] && cases+=" restore"
for by in ${E2E_CASES:-$cases}; do
	e2e_case "brought back by a $by"
	settings=$(e2e_settings)
	e2e_game_start
	e2e_game_to_names
	names=$E2E_NAMES
	e2e_wait_focus "$names"
	case $by in
	click)
		# The well, out of the way of the name window.
		e2e_click "$((E2E_WELL_X + 5))" "$((E2E_WELL_Y + 370))"
		;;
	key)
		# The player turns to the main window; a key needs it to have the focus.
		e2e_focus "$E2E_GAME_WINDOW"
		e2e_key Left
		;;
	restore)
		xdotool windowminimize --sync "$names" || e2e_fail "cannot minimise the name window"
		# metacity gives the focus to the main window as its dialog goes down, and the blocked
		# window hands it on to the dialog at once: there it may be back already.
		if [ "$(e2e_wm)" != metacity ]; then
			viewable "$names" && e2e_fail "the name window is still on the screen"
		fi
		# A task bar asks the window manager to activate the main window.
		xdotool windowactivate "$E2E_GAME_WINDOW" \
			|| e2e_fail "cannot activate the main window"
		;;
	esac
	e2e_wait_focus "$names"
	viewable "$names" || e2e_fail "the name window did not come back"
	e2e_key b a c k Return
	e2e_wait_gone "$names"
	e2e_wait_focus "$E2E_GAME_WINDOW"
	e2e_game_quit
	[ "$(e2e_prefs get "$settings" name 0)" = "BACK" ] \
		|| e2e_fail "the stored name is \"$(e2e_prefs get "$settings" name 0)\""
done
