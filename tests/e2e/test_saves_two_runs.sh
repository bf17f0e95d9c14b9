#!/usr/bin/env bash
# Two runs at once, a high score entered in each: whichever quits first, the file ends with both
# names, each once.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

enter_name() {	# enter_name <name keys...>: a high score in the run in E2E_GAME_*
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key "$@" Return
	e2e_wait_gone "$E2E_NAMES"
}

quit_run() {	# quit_run <pid> <window>
	E2E_GAME_PID=$1
	E2E_GAME_WINDOW=$2
	e2e_game_quit
}

both_runs() {	# both_runs <first|second>: which run quits first
	e2e_game_start
	local first_pid=$E2E_GAME_PID first_window=$E2E_GAME_WINDOW
	enter_name f i r s t
	# The second run's window opens over the first, at the same place.
	e2e_start "$E2E_BUILD/app/pelmora"
	local second_pid=$E2E_PID second_window
	second_window=$(e2e_game_window_of "$second_pid")
	E2E_GAME_PID=$second_pid
	E2E_GAME_WINDOW=$second_window
	e2e_wait_pixel "$((E2E_GAME_X + 5))" "$((E2E_GAME_Y + E2E_MENU + 5))" 216,216,216
	e2e_focus "$second_window"
	enter_name s e c o n d
	if [ "$1" = first ]; then
		quit_run "$first_pid" "$first_window"
		quit_run "$second_pid" "$second_window"
	else
		quit_run "$second_pid" "$second_window"
		quit_run "$first_pid" "$first_window"
	fi
	local file names
	file=$(e2e_settings)
	e2e_prefs check "$file" || e2e_fail "the settings file is not good"
	names=$(e2e_prefs get "$file" name | sort | tr '\n' ' ')
	[ "$(e2e_prefs get "$file" name | grep -c '^FIRST$')" -eq 1 ] \
		|| e2e_fail "FIRST is not in the table once: $names"
	[ "$(e2e_prefs get "$file" name | grep -c '^SECOND$')" -eq 1 ] \
		|| e2e_fail "SECOND is not in the table once: $names"
	[ "$(e2e_prefs get "$file" name | wc -l)" -eq 10 ] || e2e_fail "the table is not ten: $names"
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
}

e2e_case first-quits-first
both_runs first
e2e_case second-quits-first
both_runs second
echo "PASS"
