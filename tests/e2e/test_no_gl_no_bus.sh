#!/usr/bin/env bash
# A window shows without loading an OpenGL or EGL library, and start-up joins no D-Bus session
# bus even when one is announced.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

# A stand-in session bus that notes whether anybody connects, and hangs up on them.
command -v python3 >/dev/null || e2e_fail "python3 is needed for the stand-in bus"
bus="$E2E_DIR/bus"
python3 - "$bus" "$E2E_DIR/bus.log" <<'PY' &
import os, socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(8)
open(sys.argv[2] + ".ready", "w").close()
while True:
    connection, _ = server.accept()
    with open(sys.argv[2], "a") as log:
        log.write("connected\n")
    connection.close()
PY
e2e_track $!
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -e "$E2E_DIR/bus.log.ready" ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the stand-in bus did not start"
	sleep 0.1
done

DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" e2e_start "$(e2e_program colour_window)"
pid=$E2E_PID
window=$(e2e_window "Pelmora E2E Colour") || exit 1
origin=$(e2e_origin "$window") || exit 1
read -r x y <<<"$origin"
e2e_wait_pixel $((x + 100)) $((y + 75)) 216,216,216

libraries=$(grep -E -o '/[^ ]*lib(GL|GLX|EGL|GLES)[^ /]*\.so[^ /]*' "/proc/$pid/maps" | sort -u)
[ -z "$libraries" ] || e2e_fail "OpenGL libraries loaded: $libraries"
[ ! -s "$E2E_DIR/bus.log" ] || e2e_fail "the program connected to the session bus"
echo "PASS"
