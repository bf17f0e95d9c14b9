#!/usr/bin/env bash
# The name window keeps the first letter typed when the player comes back to the game from another
# program while the name window waits: from the task bar under a window manager (the name window
# minimised, the main window activated), or by the focus set on the main window on a bare server.
# The keys come as soon as the game has the focus, so that a key still reaching the blocked main
# window is seen.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

focus_is_ours() {	# the keyboard is on the main window or on the name window
	local focus
	focus=$(xdotool getwindowfocus 2>/dev/null)
	[ "$focus" = "$E2E_GAME_WINDOW" ] || [ "$focus" = "$names" ]
}

settings=$(e2e_settings)
e2e_game_start
e2e_game_to_names
names=$E2E_NAMES
e2e_wait_focus "$names"
# The player turns to another program.
xmessage -name pelmora-e2e-other -title pelmora-e2e-other other >/dev/null 2>&1 &
e2e_track $!
other=$(e2e_window pelmora-e2e-other) || exit 1
if [ -n "$(e2e_wm)" ]; then
	timeout "$E2E_TIMEOUT" xdotool windowminimize "$names" \
		|| e2e_fail "cannot minimise the name window"
	timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$other" \
		|| e2e_fail "cannot activate the other program's window"
	e2e_wait_focus "$other"
	xdotool windowactivate "$E2E_GAME_WINDOW" || e2e_fail "cannot activate the main window"
else
	e2e_focus "$other"
	xdotool windowfocus "$E2E_GAME_WINDOW" || e2e_fail "cannot focus the main window"
fi
deadline=$((SECONDS + E2E_TIMEOUT))
until focus_is_ours; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the game does not get the focus back"
	sleep 0.01
done
e2e_key m i n Return
e2e_wait_gone "$names"
e2e_wait_focus "$E2E_GAME_WINDOW"
e2e_game_quit
stored=$(e2e_prefs get "$settings" name 0)
[ "$stored" = "MIN" ] || e2e_fail "the stored name is \"$stored\", not \"MIN\""
