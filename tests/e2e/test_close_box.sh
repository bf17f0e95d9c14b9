#!/usr/bin/env bash
# The window manager's close box asks the window to quit: a window that ends the program on close
# does so with status 0, and closing one of two windows leaves the other and the program running.
# A request from the session to end (SIGTERM) still ends the program.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
program=$(e2e_program colour_window)

e2e_start "$program"
pid=$E2E_PID
window=$(e2e_window "Pelmora E2E Colour") || exit 1
e2e_close_box "$window"
e2e_wait_exit "$pid"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after the close box, expected 0"

e2e_start "$program" second
pid=$E2E_PID
first=$(e2e_window "Pelmora E2E Colour") || exit 1
second=$(e2e_window "Pelmora E2E Second") || exit 1
e2e_close_box "$first"
e2e_wait_gone "$first"
# Still drawing, still answering: the second window takes a click and shows it.
e2e_wait_pixel 500 175 216,216,216
e2e_click 500 175 1
e2e_wait_pixel 500 175 250,60,50
kill -0 "$pid" 2>/dev/null || e2e_fail "closing one window ended the program"
xwininfo -id "$second" | grep -q 'Map State: IsViewable' || e2e_fail "the second window went away"

kill -TERM "$pid"
e2e_wait_exit "$pid"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after SIGTERM, expected 0"
echo "PASS"
