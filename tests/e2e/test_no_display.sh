#!/usr/bin/env bash
# Without an X11 or Wayland session a program says so in one line and exits with status 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

program=$(e2e_program colour_window)
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout "$E2E_TIMEOUT" "$program" \
	>"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "exit status $status, expected 1"
lines=$(wc -l <"$E2E_DIR/err")
[ "$lines" -eq 1 ] || { cat "$E2E_DIR/err" >&2; e2e_fail "$lines lines on stderr, expected one"; }
grep -q "cannot open a display: an X11 or Wayland session is needed" "$E2E_DIR/err" \
	|| e2e_fail "unexpected message: $(cat "$E2E_DIR/err")"
[ ! -s "$E2E_DIR/out" ] || e2e_fail "unexpected output: $(cat "$E2E_DIR/out")"

# The same when the variables are there but empty.
status=0
DISPLAY= WAYLAND_DISPLAY= timeout "$E2E_TIMEOUT" "$program" >/dev/null 2>"$E2E_DIR/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "exit status $status with empty variables, expected 1"
[ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || e2e_fail "stderr: $(cat "$E2E_DIR/err")"

# And when the session named is not there: no X server on the display, no Wayland socket.
free=4999
while [ -e "/tmp/.X$free-lock" ] || [ -e "/tmp/.X11-unix/X$free" ]; do
	free=$((free + 1))
done
status=0
env -u WAYLAND_DISPLAY DISPLAY=":$free" timeout "$E2E_TIMEOUT" "$program" >/dev/null \
	2>"$E2E_DIR/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "exit status $status with no server on :$free, expected 1"
[ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || e2e_fail "stderr: $(cat "$E2E_DIR/err")"
status=0
env -u DISPLAY WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR="$E2E_DIR" timeout "$E2E_TIMEOUT" \
	"$program" >/dev/null 2>"$E2E_DIR/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "exit status $status with no Wayland compositor, expected 1"
[ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || e2e_fail "stderr: $(cat "$E2E_DIR/err")"
echo "PASS"
