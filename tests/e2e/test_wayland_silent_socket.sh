#!/usr/bin/env bash
# An X session that names a Wayland socket where no working compositor answers (one stopped or
# hung, or a peer that sends bytes that are no message): the game asks it briefly, starts on X11
# as it would without it, and quits as usual.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

# fake_peer <socket> <silent|unending|junk>: accepts every connection and holds it open.
fake_peer() {
	python3 - "$1" "$2" <<'PY' &
import socket, struct, sys
path, kind = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(8)
held = []
while True:
    connection, _ = server.accept()
    if kind == "unending":
        # A message header for the registry that announces far more than ever comes.
        connection.sendall(struct.pack("=II", 2, 4096 << 16))
    elif kind == "junk":
        connection.sendall(b"\xa5" * 64)
    held.append(connection)
PY
	e2e_track $!
	local deadline=$((SECONDS + E2E_TIMEOUT))
	until [ -S "$1" ]; do
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the fake peer did not start"
		sleep 0.05
	done
}

export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for kind in silent unending junk; do
	e2e_case "$kind"
	fake_peer "$XDG_RUNTIME_DIR/wayland-$kind" "$kind"
	export WAYLAND_DISPLAY="wayland-$kind"
	# The window comes (within E2E_TIMEOUT), drawn on X11.
	e2e_game_start
	e2e_game_quit
	rm -f "$E2E_DIR"/stderr.* "$E2E_DIR"/stdout.*
done
echo "PASS"
