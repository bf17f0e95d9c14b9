#!/usr/bin/env bash
# A name stored in the table is in the settings file at once: a SIGKILL right after it loses
# nothing. Also through a linked settings file, and with the settings folder missing at start.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

# wait_stored <file> <name>: until the file's best entry has that name
wait_stored() {
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ "$(e2e_prefs get "$1" name 0 2>/dev/null)" = "$2" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "\"$2\" never reached $1"
		sleep 0.1
	done
}

kill_after_name() {	# kill_after_name <settings file> <name keys...>
	local file=$1 name
	shift
	name=$(echo "$*" | tr -d ' ' | tr a-z A-Z)
	e2e_game_start
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key "$@" Return
	wait_stored "$file" "$name"
	kill -KILL "$E2E_GAME_PID"
	e2e_wait_exit "$E2E_GAME_PID"
	e2e_prefs check "$file" || e2e_fail "the settings file is not good"
	[ "$(e2e_prefs get "$file" name 0)" = "$name" ] || e2e_fail "the name is not in the file"
}

e2e_case plain
kill_after_name "$(e2e_settings)" k i l l

e2e_case link
mkdir -p "$E2E_DIR/dotfiles"
ln -s "$E2E_DIR/dotfiles/pelmora" "$(e2e_settings)"
e2e_prefs write "$E2E_DIR/dotfiles/pelmora" start_level:LONG=2
kill_after_name "$E2E_DIR/dotfiles/pelmora" l i n k
[ -L "$(e2e_settings)" ] || e2e_fail "the link is gone"
[ "$(e2e_prefs get "$E2E_DIR/dotfiles/pelmora" start_level)" = 2 ] || e2e_fail "start_level lost"

e2e_case missing
rmdir "$XDG_CONFIG_HOME"
export XDG_CONFIG_HOME="$XDG_CONFIG_HOME/not/there"
kill_after_name "$(e2e_settings)" n e w
echo "PASS"
