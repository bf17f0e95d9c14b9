#!/usr/bin/env bash
# Mouse buttons reach the view under the pointer with the Be button bits and the click count.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

e2e_start "$(e2e_program colour_window)"
window=$(e2e_window "Pelmora E2E Colour") || exit 1
origin=$(e2e_origin "$window") || exit 1
read -r x y <<<"$origin"
cx=$((x + 100))
cy=$((y + 75))
e2e_wait_pixel "$cx" "$cy" 216,216,216

# The colour is (250, 60 x buttons, 50 x clicks).
e2e_click "$cx" "$cy" 3			# B_SECONDARY_MOUSE_BUTTON
e2e_wait_pixel "$cx" "$cy" 250,120,50
e2e_click "$cx" "$cy" 2			# B_TERTIARY_MOUSE_BUTTON
e2e_wait_pixel "$cx" "$cy" 250,240,50
xdotool click --repeat 2 --delay 80 1 || e2e_fail "cannot double-click"
e2e_wait_pixel "$cx" "$cy" 250,60,100	# B_PRIMARY_MOUSE_BUTTON, second click
echo "PASS"
