#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a terminal closing, a session ending) each end the game as its Quit
# does: the name just entered is in the settings file and the status is 0. A second signal while
# the first quit is under way loses nothing either.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

for signals in TERM INT HUP "HUP HUP"; do
	e2e_case "SIG${signals// /+SIG}"
	settings=$(e2e_settings)
	e2e_game_start
	e2e_game_to_names
	names=$E2E_NAMES
	e2e_focus "$names"
	e2e_key s i g Return
	e2e_wait_gone "$names"
	for signal in $signals; do
		kill -s "$signal" "$E2E_GAME_PID"
	done
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "SIG$signals ended the game with status $E2E_STATUS"
	[ "$(e2e_prefs get "$settings" name 0)" = "SIG" ] \
		|| e2e_fail "after SIG$signals the stored name is \"$(e2e_prefs get "$settings" name 0)\""
done
