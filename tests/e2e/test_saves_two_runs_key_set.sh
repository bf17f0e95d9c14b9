#!/usr/bin/env bash
# Two runs at once and their key windows, on a fresh file and on a file of a few keys without
# bindings: run B binds left to A and saves; run A, whose window still shows J for left, binds
# right to A and saves. The file holds A's six whole, no key on two actions. Then, on a file of a
# few keys, run A saves its window as it showed it: B's left = A stays.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

save_keys() {	# save_keys [row key]: the key window of the run in E2E_GAME_*, saved
	local keys kx ky
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+c
	keys=$(e2e_window "Configure Keys...") || exit 1
	read -r kx ky <<<"$(e2e_origin "$keys")"
	if [ $# -gt 1 ]; then
		# The fields lie 35 pixels apart, "left" first.
		e2e_hold_click "$((kx + 105))" "$((ky + 47 + 35 * $1))"
		e2e_key "$2"
	fi
	e2e_hold_click "$((kx + 145))" "$((ky + 265))"
	e2e_wait_gone "$keys"
}

wait_left_a() {
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$file" left 2>/dev/null)" = 65 ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "B did not save left = A: $(e2e_prefs dump "$file")"
		sleep 0.1
	done
}

few_keys() {	# a file of a few keys: no bindings, no table
	e2e_prefs write "$file" score:DEL= name:DEL= left:DEL= right:DEL= drop:DEL= fast:DEL= \
		ccw:DEL= cw:DEL=
}

file=$(e2e_settings)
for start in fresh few; do
	rm -f "$file"
	[ "$start" = fresh ] || few_keys
	e2e_game_start
	a_pid=$E2E_GAME_PID
	a_window=$E2E_GAME_WINDOW
	e2e_game_start_another
	save_keys 0 a
	wait_left_a
	e2e_game_quit

	E2E_GAME_PID=$a_pid
	E2E_GAME_WINDOW=$a_window
	save_keys 1 a
	e2e_game_quit
	# A file of a few keys keeps lacking the table: no run made an entry.
	[ "$start" = few ] || e2e_prefs check "$file" || e2e_fail "the settings file is not good"
	keys=""
	for key in left right drop fast ccw cw; do
		keys+="$(e2e_prefs get "$file" $key 2>/dev/null || echo default) "
	done
	[ "$keys" = "74 65 32 75 85 79 " ] \
		|| e2e_fail "the file's keys are not A's set ($start): $keys"
done

rm -f "$file"
few_keys
e2e_game_start
a_pid=$E2E_GAME_PID
a_window=$E2E_GAME_WINDOW
e2e_game_start_another
save_keys 0 a
wait_left_a
e2e_game_quit
E2E_GAME_PID=$a_pid
E2E_GAME_WINDOW=$a_window
save_keys
e2e_game_quit
[ "$(e2e_prefs get "$file" left)" = 65 ] \
	|| e2e_fail "A's window, saved as shown, undid B's binding: left is $(e2e_prefs get "$file" left)"
echo "PASS"
