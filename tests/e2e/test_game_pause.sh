#!/usr/bin/env bash
# Ctrl+P pauses: "PAUSED" in white over the well, which then stands still, keys included; Ctrl+P
# again resumes with the well as it was and the piece falling on.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
e2e_key ctrl+n
e2e_game wait-piece || e2e_fail "no piece"
e2e_key ctrl+p
read -r left right top bottom <<<"$(e2e_game wait-text)" || e2e_fail "no PAUSED over the well"
# Centred in the 190 x 380 well, one line of 24-pixel bold text about its middle.
[ $((left + right)) -ge 180 ] && [ $((left + right)) -le 200 ] \
	|| e2e_fail "the text spans $left to $right, not centred"
[ "$top" -ge 160 ] && [ "$bottom" -le 195 ] || e2e_fail "the text spans rows $top to $bottom"
paused=$(e2e_game well)
echo "$paused" >"$E2E_DIR/paused"
# Two gravity steps and the move keys change nothing.
e2e_key j l k u o
e2e_game frozen 2 || e2e_fail "the well moved while paused"
[ "$(e2e_game well)" = "$paused" ] || e2e_fail "the well changed while paused"

resumed=$(date +%s.%N)
e2e_key ctrl+p
e2e_game wait-no-text || e2e_fail "PAUSED stays after resuming"
# The piece stands where it stood, or lower by the gravity steps since the resume: one at once
# at most, then one a gravity period (a loaded machine can take more than one to look).
e2e_game wait-grid "$E2E_DIR/paused" "$resumed" || e2e_fail "the well is not as it was before the pause"
e2e_game move j -1 || e2e_fail "the keys do not work after resuming"
e2e_key ctrl+a
e2e_game wait-text >/dev/null
e2e_game_quit
echo "PASS"
