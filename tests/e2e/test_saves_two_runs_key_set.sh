#!/usr/bin/env bash
# Two runs at once and their key windows, on a fresh file and on a file of a few keys without
# bindings: run B binds left to A and saves; run A, whose window still shows J for left, binds
# right to A and saves. The file holds A's six whole, no key on two actions. Then, on a file of a
# few keys, run A saves its window as it showed it: B's left = A stays.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

few_keys() {	# a file of a few keys: no bindings, no table
	e2e_prefs write "$file" score:DEL= name:DEL= left:DEL= right:DEL= drop:DEL= fast:DEL= \
		ccw:DEL= cw:DEL=
}

file=$(e2e_settings)
for start in fresh few; do
	rm -f "$file"
	[ "$start" = fresh ] || few_keys
	e2e_two_runs_b_binds_left "$file"
	e2e_save_keys 1 a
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
e2e_two_runs_b_binds_left "$file"
e2e_save_keys
e2e_game_quit
[ "$(e2e_prefs get "$file" left)" = 65 ] \
	|| e2e_fail "A's window, saved as shown, undid B's binding: left is $(e2e_prefs get "$file" left)"
echo "PASS"
