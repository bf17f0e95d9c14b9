#!/usr/bin/env bash
# Native Wayland under sway, headless: the game plays, and its two fixed-size windows, the main
# window and the name window (its child), float at their own sizes instead of being tiled; the
# name typed is stored whole. Exit status 77 (skipped) where sway.sh skips.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$E2E_LIB_DIR/sway.sh"
sway_init
sway_empty_table
sway_start

# The protocol's trace, kept apart: it shows the requests that make the name window a child.
trace="$W/trace"
sway_game_start "$trace" WAYLAND_DEBUG=client
game=$SWAY_GAME_PID
check_floats "Pelmora v2.0"
sway_to_names
check_floats "High Scores..."
# The game's first window is the parent of the name window. Objects are "@12" in the trace of
# libwayland 1.21, "#12" in that of 1.23 (Debian 13).
grep -Eq 'xdg_toplevel[@#][0-9]+\.set_parent\(xdg_toplevel[@#][0-9]+\)' "$trace" \
	|| e2e_fail "the name window has no parent"
type_keys wl
type_keys -k Return
deadline=$((SECONDS + E2E_TIMEOUT))
while sway_window "High Scores..." >/dev/null; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the name window stays"
	sleep 0.1
done
wait_window "Pelmora v2.0"
type_keys -M ctrl q -m ctrl
e2e_wait_exit "$game"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
# Nothing but the protocol's own trace.
if grep -v '^\[ *[0-9.]*\] ' "$trace" | grep -q .; then
	e2e_fail "the game wrote on stderr: $(grep -v '^\[ *[0-9.]*\] ' "$trace" | head -c 2000)"
fi
stored=$(e2e_prefs get "$SWAY_SETTINGS" name 0)
[ "$stored" = WL ] || e2e_fail "the name stored is \"$stored\", not \"WL\""
echo "PASS"
