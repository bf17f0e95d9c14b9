#!/usr/bin/env bash
# A save that fails is told: on a full disk (a tmpfs of 64 KiB filled up) and on a read-only
# folder (a bind mount made read-only), storing a name shows the alert, which Enter dismisses, and
# stderr says it in one line; the last save fails for the same cause, is not told again, and the
# status is 1. The old file stays byte for byte and no temporary is left. Needs root (mounts).
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to mount"; exit 77; }
e2e_game_init "$@"

fail_to_save() {	# fail_to_save <case> <reason>: with the settings folder made unwritable
	local file alert deadline
	file=$(e2e_settings)
	e2e_game_start
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key l o s t Return
	alert=$(e2e_window Pelmora) || exit 1
	e2e_wait_focus "$alert"
	e2e_key Return
	e2e_wait_gone "$alert"
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+q
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the game ended with status $E2E_STATUS, not 1"
	e2e_stderr_says "could not save the settings to $file: $2" "the file and \"$2\""
	cmp -s "$file" "$E2E_DIR/before" || e2e_fail "the old file changed"
	local left
	left=$(find "$XDG_CONFIG_HOME" -name '.Pelmora_data.*')
	[ -z "$left" ] || e2e_fail "temporaries left: $left"
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
}

e2e_case full
e2e_mount -t tmpfs -o size=64k tmpfs "$XDG_CONFIG_HOME" || e2e_fail "cannot mount a tmpfs"
e2e_prefs write "$(e2e_settings)" start_level:LONG=3
cp "$(e2e_settings)" "$E2E_DIR/before"
dd if=/dev/zero of="$XDG_CONFIG_HOME/filler" bs=4k 2>/dev/null
fail_to_save full "No space left on device"

e2e_case read-only
e2e_prefs write "$(e2e_settings)" start_level:LONG=4
cp "$(e2e_settings)" "$E2E_DIR/before"
e2e_mount --bind "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME" || e2e_fail "cannot bind-mount"
mount -o remount,bind,ro "$XDG_CONFIG_HOME" || e2e_fail "cannot make the mount read-only"
fail_to_save read-only "Read-only file system"
echo "PASS"
