#!/usr/bin/env bash
# A hostile environment: no settings folder, a read-only or full one, no audio device, cue files
# missing or damaged, no fonts at all. Each time the game starts, plays, quits with status 0 and a
# silent stderr, and writes a good settings file where it can; where it cannot, the old file is
# left as it was, the failed save is told once (an alert and a line on stderr) and the status is 1.
# The read-only and full-disk cases mount file systems: as root, in a mount namespace of the test's
# own, so that nothing it mounts shows outside or outlives it. Where nothing can be mounted they
# cannot run, and the test ends with status 77 once the other cases have passed.
if [ -z "${E2E_OWN_MOUNTS:-}" ] && [ "$(id -u)" -eq 0 ] \
		&& unshare --mount --propagation private true 2>/dev/null; then
	E2E_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
not_run=()
# small_disk <case> <size>: a tmpfs of that size on the settings folder; fails the test when the
# test has mounts of its own, otherwise notes the case as not run.
small_disk() {
	if [ -z "${E2E_OWN_MOUNTS:-}" ]; then
		not_run+=("$1")
		return 1
	fi
	e2e_mount -t tmpfs -o size="$2" tmpfs "$XDG_CONFIG_HOME" || e2e_fail "$1: cannot mount a tmpfs"
}
old_file() {	# old_file <path>: a settings file of an earlier run, start level 3
	e2e_prefs write "$1" start_level:LONG=3
}
good() {	# good <case>
	e2e_prefs check "$(e2e_settings)" || e2e_fail "$1: the settings file is not good"
}
# A game whose name cannot be saved: the alert, dismissed with Enter, GAME OVER, the quit with
# status 1 and one line on stderr.
unsaved_smoke() {
	e2e_game_start
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key Return
	local alert
	alert=$(e2e_window Pelmora) || exit 1
	e2e_wait_focus "$alert"
	e2e_key Return
	e2e_wait_gone "$alert"
	e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+q
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the failed save ended with status $E2E_STATUS"
	[ "$(cat "$E2E_DIR"/stderr.* | wc -l)" -eq 1 ] \
		|| e2e_fail "stderr is not one line: $(cat "$E2E_DIR"/stderr.*)"
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
}

e2e_case "no settings folder"
export XDG_CONFIG_HOME="$XDG_CONFIG_HOME/missing/deeper"
e2e_smoke
good "no settings folder"

e2e_case "a read-only settings folder"
folder=$XDG_CONFIG_HOME
if small_disk "a read-only settings folder" 1m; then
	old_file "$folder/Pelmora_data"
	cp "$folder/Pelmora_data" "$E2E_DIR/old"
	mount -o remount,ro "$folder" || e2e_fail "cannot make $folder read-only"
	unsaved_smoke
	cmp -s "$folder/Pelmora_data" "$E2E_DIR/old" || e2e_fail "the read-only file changed"
	e2e_unmount_all
fi

e2e_case "a full disk"
folder=$XDG_CONFIG_HOME
if small_disk "a full disk" 64k; then
	old_file "$folder/Pelmora_data"
	cp "$folder/Pelmora_data" "$E2E_DIR/old"
	dd if=/dev/zero of="$folder/filler" bs=1k count=1024 >/dev/null 2>&1
	[ "$(df --output=avail "$folder" | tail -n 1)" -eq 0 ] || e2e_fail "the small disk is not full"
	unsaved_smoke
	cmp -s "$folder/Pelmora_data" "$E2E_DIR/old" || e2e_fail "the full disk lost the old file"
	# The old file still loads: the game starts at level 3 from it.
	e2e_game_start
	e2e_key ctrl+n
	e2e_game wait-any-piece || e2e_fail "no game from the old file"
	e2e_key ctrl+a
	e2e_game wait-text >/dev/null
	e2e_focus "$E2E_GAME_WINDOW"
	e2e_key ctrl+q
	# The last save fails: its alert, and the run ends once it is dismissed.
	alert=$(e2e_window Pelmora) || exit 1
	e2e_wait_focus "$alert"
	e2e_key Return
	e2e_wait_exit "$E2E_GAME_PID"
	[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the last save on a full disk ended with status $E2E_STATUS"
	grep -q 'No space left on device' "$E2E_DIR"/stderr.* || e2e_fail "stderr does not say why"
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
	cmp -s "$folder/Pelmora_data" "$E2E_DIR/old" || e2e_fail "the full disk lost the old file"
	ls -A "$folder" | grep -qv '^Pelmora_data$\|^filler$' && e2e_fail "left behind: $(ls -A "$folder")"
	e2e_unmount_all
fi

e2e_case "no audio device"
SDL_AUDIODRIVER=nosuch e2e_smoke
good "no audio device"

if [ ! -e /dev/snd ]; then
	e2e_case "the usual audio drivers and no sound card"
	(unset SDL_AUDIODRIVER; e2e_smoke) || exit 1
	good "no sound card"
fi

# A copy of the game in a folder of its own, with its own sounds/.
copy="$E2E_DIR/copy"
mkdir -p "$copy"
cp "$E2E_BUILD/app/pelmora" "$copy/pelmora"

e2e_case "no cue files"
e2e_smoke program="$copy/pelmora"
good "no cue files"

e2e_case "damaged cue files"
mkdir -p "$copy/sounds"
head -c 5000 /dev/urandom >"$copy/sounds/drop.aiff"
: >"$copy/sounds/fullrow.aiff"
head -c 12 "$E2E_BUILD/app/sounds/level.aiff" >"$copy/sounds/level.aiff"
head -c 100 "$E2E_BUILD/app/sounds/woohoo.aiff" >"$copy/sounds/woohoo.aiff"
e2e_smoke program="$copy/pelmora"
good "damaged cue files"

e2e_case "cue files that are folders"
rm -f "$copy"/sounds/*.aiff
mkdir "$copy"/sounds/{drop,fullrow,level,woohoo}.aiff
e2e_smoke program="$copy/pelmora"
good "cue files that are folders"

e2e_case "no fonts"
cat >"$E2E_DIR/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$E2E_DIR/font-cache</cachedir></fontconfig>
CONF
# No text can be drawn, the menu bar has no titles to click: the shortcuts still work.
FONTCONFIG_FILE="$E2E_DIR/fonts.conf" e2e_smoke text=no keys=yes
good "no fonts"
if [ ${#not_run[@]} -gt 0 ]; then
	echo "SKIP: $(printf '"%s" ' "${not_run[@]}")not run: they mount file systems, which needs" \
		"root and a mount namespace of the test's own"
	exit 77
fi
echo "PASS"
