#!/usr/bin/env bash
# Keys pressed on a real keyboard reach the focused view as Be key bytes and modifiers, and the
# window shows the frame the view draws in answer.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

e2e_start "$(e2e_program colour_window)"
window=$(e2e_window "Pelmora E2E Colour") || exit 1
origin=$(e2e_origin "$window") || exit 1
read -r x y <<<"$origin"
read -r px py <<<"$(e2e_placed "$window")"
[ "$px,$py" = "100,100" ] || e2e_fail "the window is at $px,$py, not at its frame's 100,100"

# Two corners of the 200 x 150 content, so the whole view is seen to change.
corners=("$((x + 1)) $((y + 1))" "$((x + 198)) $((y + 148))")
expect() {	# expect <r,g,b>
	local corner
	for corner in "${corners[@]}"; do
		e2e_wait_pixel $corner "$1"
	done
}

expect 216,216,216
e2e_focus "$window"

# The colour is (first key byte, low byte of the modifiers, 40 x presses).
e2e_key a
expect 97,0,40
e2e_key shift+a				# 'A', B_SHIFT_KEY | B_LEFT_SHIFT_KEY
expect 65,1,80
e2e_key ctrl+n				# a shortcut sees 'n' with B_COMMAND_KEY
expect 110,2,120
e2e_key Left				# B_LEFT_ARROW
expect 28,0,160
e2e_key Return				# B_ENTER
expect 10,0,200
e2e_key F5				# B_FUNCTION_KEY
expect 16,0,240

# A held key repeats as further key-downs marked as repeats.
xdotool keydown Right || e2e_fail "cannot hold Right"
expect 29,0,255
xdotool keyup Right || e2e_fail "cannot release Right"
echo "PASS"
