#!/usr/bin/env bash
# Two runs at once and their key windows: run B binds left to A and saves; run A then saves its
# key window without touching left. The file keeps B's binding: A's Save changed no key.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

save_keys() {	# save_keys [key for left]: the key window of the run in E2E_GAME_*, saved
	local keys kx ky
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+c
	keys=$(e2e_window "Configure Keys...") || exit 1
	read -r kx ky <<<"$(e2e_origin "$keys")"
	if [ $# -gt 0 ]; then
		# "left" is the first field of the box.
		e2e_hold_click "$((kx + 105))" "$((ky + 47))"
		e2e_key "$1"
	fi
	e2e_hold_click "$((kx + 145))" "$((ky + 265))"
	e2e_wait_gone "$keys"
}

file=$(e2e_settings)
e2e_game_start
a_pid=$E2E_GAME_PID
a_window=$E2E_GAME_WINDOW

e2e_game_start_another
save_keys a
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(e2e_prefs get "$file" left 2>/dev/null)" = 65 ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "B did not save left = A: $(e2e_prefs dump "$file")"
	sleep 0.1
done
e2e_game_quit

E2E_GAME_PID=$a_pid
E2E_GAME_WINDOW=$a_window
save_keys
e2e_game_quit
e2e_prefs check "$file" || e2e_fail "the settings file is not good"
[ "$(e2e_prefs get "$file" left)" = 65 ] \
	|| e2e_fail "A's Save undid B's binding: left is $(e2e_prefs get "$file" left)"
[ "$(e2e_prefs get "$file" right)" = 76 ] || e2e_fail "right changed"
echo "PASS"
