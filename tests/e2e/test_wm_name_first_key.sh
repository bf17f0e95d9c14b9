#!/usr/bin/env bash
# The name window takes the first letter typed after the Ctrl+A that ended the game, even when it
# is the A of that shortcut: a key released anywhere is no longer held. Under a window manager the
# release reaches the main window, which is losing the focus.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
settings=$(e2e_settings)
for press in "ctrl+a" "held"; do
	e2e_case "the game ended by $press"
	settings=$(e2e_settings)
	e2e_game_start
	e2e_key ctrl+n
	e2e_game wait-any-piece || e2e_fail "no piece"
	e2e_key space
	e2e_game wait-landed 0 || e2e_fail "the piece does not land"
	if [ "$press" = held ]; then
		# As a hand does: the A comes up after the name window has opened.
		xdotool keydown ctrl keydown a sleep 0.4 keyup a keyup ctrl
	else
		e2e_key ctrl+a
	fi
	names=$(e2e_window "High Scores...") || exit 1
	e2e_wait_focus "$names"
	e2e_key a b c Return
	e2e_wait_gone "$names"
	e2e_wait_focus "$E2E_GAME_WINDOW"
	e2e_game_quit
	stored=$(e2e_prefs get "$settings" name 0)
	[ "$stored" = "ABC" ] || e2e_fail "the stored name is \"$stored\", not \"ABC\""
done
