#!/usr/bin/env bash
# A program whose window waits for input uses no processor time: its threads sleep until an
# event arrives instead of polling.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

e2e_start "$(e2e_program colour_window)"
pid=$E2E_PID
window=$(e2e_window "Pelmora E2E Colour") || exit 1
origin=$(e2e_origin "$window") || exit 1
read -r x y <<<"$origin"
e2e_wait_pixel $((x + 100)) $((y + 75)) 216,216,216
# A key press and a redraw first, so the loop has been through real work before it idles.
e2e_focus "$window"
e2e_key a
e2e_wait_pixel $((x + 100)) $((y + 75)) 97,0,40

idle_ticks() {	# idle_ticks <pid>: clock ticks used over 3 s
	local before after
	before=$(e2e_cpu_ticks "$1") || exit 1
	sleep 3
	after=$(e2e_cpu_ticks "$1") || exit 1
	echo $((after - before))
}

used=$(idle_ticks "$pid") || exit 1
[ "$used" -le 2 ] || e2e_fail "the idle program used $used clock ticks in 3 s"

# With every window closed the program still sleeps: there is no window left to wait on.
e2e_start "$(e2e_program colour_window)" second
pid=$E2E_PID
first=$(e2e_window "Pelmora E2E Colour") || exit 1
second=$(e2e_window "Pelmora E2E Second") || exit 1
e2e_close_box "$first"
e2e_close_box "$second"
e2e_wait_gone "$first"
e2e_wait_gone "$second"
unseen=$(idle_ticks "$pid") || exit 1
[ "$unseen" -le 2 ] || e2e_fail "the program with no window used $unseen clock ticks in 3 s"
echo "PASS ($used and $unseen ticks)"
