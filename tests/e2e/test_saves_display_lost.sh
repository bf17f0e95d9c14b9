#!/usr/bin/env bash
# The X server going away ends the run as Quit does: the game saves, says in one line on stderr
# that the display was lost, and ends by itself with a non-zero status. The file is taken away
# after the name reached it, so what is there afterwards is the save made at the loss. Also
# through a linked settings file. And with the settings folder's lock held by another process:
# the save at the loss fails and is told on stderr alone, nothing reaches for the display that
# is gone, and the run still ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

# Kills the X server (the first process started) and waits for the game to end, at most
# <seconds>.
kill_display() {	# kill_display <seconds>
	kill -KILL "${E2E_PIDS[0]}"
	wait "${E2E_PIDS[0]}" 2>/dev/null
	local deadline=$((SECONDS + $1))
	while kill -0 "$E2E_GAME_PID" 2>/dev/null \
		&& [ "$(cut -d' ' -f3 "/proc/$E2E_GAME_PID/stat" 2>/dev/null)" != Z ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the game still runs $1 s after the display went"
		sleep 0.1
	done
	e2e_wait_exit "$E2E_GAME_PID"
}

lose_display() {	# lose_display <settings file>
	local file=$1 deadline
	e2e_game_start
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key g o n e Return
	deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$file" name 0 2>/dev/null)" = GONE ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name never reached the file"
		sleep 0.1
	done
	e2e_wait_gone "$E2E_NAMES"
	rm "$file"
	kill_display 5
	[ "$E2E_STATUS" -ne 0 ] || e2e_fail "the game ended with status 0"
	e2e_stderr_says 'lost the connection to the display' "the display was lost"
	e2e_prefs check "$file" || e2e_fail "the settings file is not good after the loss"
	[ "$(e2e_prefs get "$file" name 0)" = GONE ] || e2e_fail "the name is not in the file"
	e2e_stop_all
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
}

e2e_case plain
lose_display "$(e2e_settings)"

e2e_case link
mkdir -p "$E2E_DIR/dotfiles"
ln -s "$E2E_DIR/dotfiles/pelmora" "$(e2e_settings)"
rm -f "$E2E_DIR/displayfd"
e2e_start_xvfb
lose_display "$E2E_DIR/dotfiles/pelmora"
[ -L "$(e2e_settings)" ] || e2e_fail "the link is gone"

e2e_case lock-held
file=$(e2e_settings)
e2e_prefs write "$file" start_level:LONG=3
cp "$file" "$E2E_DIR/before"
rm -f "$E2E_DIR/displayfd"
e2e_start_xvfb
e2e_game_start
# Another process holds the folder's lock, as a run stopped in its save does.
( exec 9<"$XDG_CONFIG_HOME" && flock 9 && exec sleep 600 ) &
e2e_track $!
deadline=$((SECONDS + E2E_TIMEOUT))
while flock -n "$XDG_CONFIG_HOME" true; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the lock is not taken"
	sleep 0.02
done
lost_at=$(date +%s%N)
# The save waits for the lock for 3 s before it gives up.
kill_display 10
echo "  the game ended $((($(date +%s%N) - lost_at) / 1000000)) ms after the display went"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the game ended with status $E2E_STATUS, not 1"
told=$(cat "$E2E_DIR"/stderr.*)
[ "$(printf '%s' "$told" | grep -c '')" -eq 2 ] || e2e_fail "stderr is not two lines: $told"
grep -q 'lost the connection to the display' <<<"$told" || e2e_fail "stderr does not say the display was lost: $told"
grep -q "could not save the settings to $file: Resource temporarily unavailable" <<<"$told" \
	|| e2e_fail "stderr does not say that the lock stayed taken: $told"
cmp -s "$file" "$E2E_DIR/before" || e2e_fail "the file changed"
echo "PASS"
