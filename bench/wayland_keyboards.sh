#!/usr/bin/env bash
# The keyboards-that-come-and-go rig at full size: 100 runs of each case of
# tests/e2e/test_wayland_keyboards.sh (the game's plain start, the game natively, a bare SDL
# program natively). Pass the build folder (default build/). Takes about 4 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
KEYBOARD_RUNS=${KEYBOARD_RUNS:-100} E2E_TIMEOUT=${E2E_TIMEOUT:-20} \
	bash tests/e2e/test_wayland_keyboards.sh "$(realpath "${1:-build}")"
