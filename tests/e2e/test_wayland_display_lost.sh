#!/usr/bin/env bash
# Native Wayland under sway, headless: the compositor going away ends the run as Quit does: the
# game saves, says in one line on stderr that the display was lost, and ends by itself with a
# non-zero status. The compositor killed, then ending of its own accord. The file is taken away
# after the name reached it, so what is there afterwards is the save made at the loss. Exit
# status 77 (skipped) where sway.sh skips.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/sway.sh"
sway_init

lose_compositor() {	# lose_compositor kill|exit
	local errors="$W/stderr" deadline
	sway_empty_table
	sway_start
	sway_game_start "$errors"
	sway_to_names
	type_keys gone
	type_keys -k Return
	deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$SWAY_SETTINGS" name 0 2>/dev/null)" = GONE ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name never reached the file"
		sleep 0.1
	done
	deadline=$((SECONDS + E2E_TIMEOUT))
	while sway_window "High Scores..." >/dev/null; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name window stays"
		sleep 0.1
	done
	rm "$SWAY_SETTINGS"
	case $1 in
		kill) kill -KILL "$SWAY_PID" ;;
		# sway may end before it answers.
		exit) run_user swaymsg exit >/dev/null 2>&1 ;;
	esac
	wait "$SWAY_PID" 2>/dev/null
	deadline=$((SECONDS + 5))
	while kill -0 "$SWAY_GAME_PID" 2>/dev/null \
		&& [ "$(cut -d' ' -f3 "/proc/$SWAY_GAME_PID/stat" 2>/dev/null)" != Z ]; do
		[ "$SECONDS" -lt "$deadline" ] \
			|| e2e_fail "the game still runs 5 s after the compositor went: $(cat "$errors")"
		sleep 0.1
	done
	e2e_wait_exit "$SWAY_GAME_PID"
	[ "$E2E_STATUS" -ne 0 ] || e2e_fail "the game ended with status 0"
	e2e_stderr_says 'lost the connection to the display' "the display was lost" "$errors"
	[ -e "$SWAY_SETTINGS" ] || e2e_fail "no settings file after the loss"
	e2e_prefs check "$SWAY_SETTINGS" || e2e_fail "the settings file is not good after the loss"
	[ "$(e2e_prefs get "$SWAY_SETTINGS" name 0)" = GONE ] || e2e_fail "the name is not in the file"
	e2e_stop_all
	rm -f "$errors"
}

echo "case: killed"
lose_compositor kill
echo "case: exit"
lose_compositor exit
echo "PASS"
