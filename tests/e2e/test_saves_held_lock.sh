#!/usr/bin/env bash
# Another holder of the settings folder's lock (a run stopped in its save, as Ctrl+Z stops it).
# Held for a while, with two runs at once: run B stores BOB, run A changes an option in a game
# (its save waits for the lock), ends the game into the table and types ANN once the lock is free;
# the file ends with BOB and ANN on their own scores, equal or not. Held past the game's wait: the
# game plays on and saves once the lock is free; held to the end of the run, with a save already
# waiting for it: the end waits for the lock once, not once for each save, says that it could not
# save in one line and in the alert, and once the alert is dismissed the run ends with status 1;
# the file stays as it was.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

score_at() {
	echo "$((E2E_GAME_X + 216)) $((E2E_GAME_Y + E2E_MENU + 117))"
}

land() {	# land <pieces>: a new game, that many pieces dropped, 5 points each
	local n
	e2e_key ctrl+n
	for ((n = 1; n <= $1; n++)); do
		e2e_game wait-piece 4 || e2e_fail "no piece $n"
		e2e_key space
		# shellcheck disable=SC2046
		e2e_game wait-score $(score_at) "$(printf '%06d' $((5 * n)))" \
			|| e2e_fail "piece $n does not score"
	done
}

# hold <seconds>: the folder's lock, taken by another process for that long; its pid in HOLDER
hold() {
	( exec 9<"$XDG_CONFIG_HOME" && flock 9 && exec sleep "$1" ) &
	HOLDER=$!
	e2e_track "$HOLDER"
	local deadline=$((SECONDS + E2E_TIMEOUT))
	while flock -n "$XDG_CONFIG_HOME" true; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the lock is not taken"
		sleep 0.02
	done
}

table() {	# the file's entries with a score: "score name" a line
	paste -d' ' <(e2e_prefs get "$1" score) <(e2e_prefs get "$1" name) | grep -v '^0 '
}

names_after_a_held_save() {	# names_after_a_held_save <pieces of run B>
	local file a_pid a_window names
	file=$(e2e_settings)
	e2e_game_start
	a_pid=$E2E_GAME_PID
	a_window=$E2E_GAME_WINDOW

	# Run B, started after A read the settings, stores BOB and quits.
	e2e_game_start_another
	e2e_focus "$E2E_GAME_WINDOW"
	land "$1"
	e2e_key ctrl+a
	names=$(e2e_window "High Scores...") || exit 1
	e2e_focus "$names"
	e2e_key b o b Return
	e2e_wait_gone "$names"
	e2e_game_quit
	table "$file" | grep -qx "$((5 * $1)) BOB" || e2e_fail "B did not save BOB: $(table "$file")"

	# Run A: an option changed while the lock is held, the game ended into the table.
	E2E_GAME_PID=$a_pid
	E2E_GAME_WINDOW=$a_window
	e2e_focus "$E2E_GAME_WINDOW"
	land 1
	hold 2
	e2e_key ctrl+h
	e2e_key ctrl+a
	names=$(e2e_window "High Scores...") || exit 1
	# The lock free, A's save merges B's table: A's entry moves below BOB, still without a name.
	wait "$HOLDER"
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until table "$file" | grep -qx '5 '; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "A's entry was not saved: $(table "$file")"
		sleep 0.1
	done
	e2e_focus "$names"
	e2e_key a n n Return
	e2e_wait_gone "$names"
	e2e_game_quit
	local expected
	expected=$(printf '%s\n' "$((5 * $1)) BOB" "5 ANN")
	[ "$(table "$file")" = "$expected" ] || e2e_fail "the table is $(table "$file" | tr '\n' ',')"
	[ "$(e2e_prefs get "$file" show_next)" = 0 ] || e2e_fail "the option A changed is not saved"
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
}

e2e_case equal-scores
names_after_a_held_save 1
e2e_case higher-score-of-the-other-run
names_after_a_held_save 2

e2e_case held-past-the-wait
file=$(e2e_settings)
e2e_game_start
land 1
hold 12
e2e_key ctrl+h
# The game goes on meanwhile: another piece lands and scores.
e2e_game wait-piece 4 || e2e_fail "no piece while the lock is held"
e2e_key space
# shellcheck disable=SC2046
e2e_game wait-score $(score_at) 000010 || e2e_fail "the game stopped while the lock was held"
[ ! -e "$file" ] || e2e_fail "a save went past the lock"
wait "$HOLDER"
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(e2e_prefs get "$file" show_next 2>/dev/null)" = 0 ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the option is not saved once the lock is free"
	sleep 0.1
done
e2e_key ctrl+a
e2e_close_names
e2e_game_quit
rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*

e2e_case held-to-the-end
file=$(e2e_settings)
e2e_prefs write "$file" start_level:LONG=3
cp "$file" "$E2E_DIR/before"
e2e_game_start
hold 600
e2e_key ctrl+h
e2e_key ctrl+q
quit_at=$(date +%s%N)
# The failed save is told on stderr just before its alert opens; timed from there, so that the
# wait for the alert's window is not counted.
until grep -qs "could not save" "$E2E_DIR"/stderr.*; do
	[ $((($(date +%s%N) - quit_at) / 1000000)) -lt $((E2E_TIMEOUT * 1000)) ] \
		|| e2e_fail "no failed save told after the quit"
	sleep 0.05
done
waited=$((($(date +%s%N) - quit_at) / 1000000))
echo "  the failed save was told $waited ms after the quit"
# One wait of 3 s for the whole end; the save already waiting and the last one each waiting their
# own would take 6.
[ "$waited" -lt 5500 ] || e2e_fail "the failed save was told $waited ms after the quit"
alert=$(e2e_window Pelmora) || exit 1
kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended before its alert was dismissed"
e2e_wait_focus "$alert"
e2e_key Return
e2e_wait_exit "$E2E_GAME_PID"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the game ended with status $E2E_STATUS, not 1"
e2e_stderr_says "could not save the settings to $file: Resource temporarily unavailable" \
	"the file and that the lock stayed taken"
cmp -s "$file" "$E2E_DIR/before" || e2e_fail "the file changed"
echo "PASS"
