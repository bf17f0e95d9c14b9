#!/usr/bin/env bash
# Builds and runs every test: a plain tree (with the end-to-end tests under Xvfb), then the unit
# tests under AddressSanitizer with UBSan, and under ThreadSanitizer, each in a tree of its own
# (the presets of CMakePresets.json: build/, build-asan/, build-tsan/), then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PELMORA_JOBS:-$(nproc)}
here=$(pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp:${TSAN_OPTIONS:-}"

build() {	# build <preset>
	cmake --preset "$1" >/dev/null
	cmake --build --preset "$1" -j"$jobs"
}

echo "== the end-to-end tests' Python"
pyflakes3 tests/e2e/*.py

echo "== plain build"
build plain
ctest --preset plain -j"$jobs"
# The end-to-end tests each run a game under an X server of their own and watch it through
# screenshots; a few at a time, so that they do not starve each other, and a failed one runs once
# more, as a machine busy with other work can keep a poll from seeing the game in time. A fault
# of the game fails both runs.
# Every one on a bare X server, as a kiosk has it; then those a window manager can change (all but
# the label e2e-once: see tests/e2e/CMakeLists.txt) under openbox, metacity (the GNOME family's
# focus rules) and i3 (tiling), as desktops have it.
echo "== end-to-end tests"
ctest --preset e2e -j"$((jobs < 4 ? jobs : 4))"
for wm in openbox metacity i3; do
	echo "== end-to-end tests under $wm"
	PELMORA_E2E_WM=$wm ctest --preset e2e-wm -j"$((jobs < 4 ? jobs : 4))"
done

# Once: the package built here, the native Wayland case, and the source built with warnings as
# errors and its unit tests, on Debian 13 in roots that debootstrap makes in build/debian13/ (kept
# for the next runs).
echo "== Debian 13"
ctest --preset debian13 -j"$((jobs < 2 ? jobs : 2))"

echo "== AddressSanitizer + UBSan"
build asan
ctest --preset asan -j"$jobs"

echo "== ThreadSanitizer"
build tsan
ctest --preset tsan -j"$jobs"

echo "== fuzzing (60 s a target)"
./scripts/fuzz.sh 60
