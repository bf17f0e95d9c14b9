#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PELMORA_JOBS:-$(nproc)}
# The tree the tests use too. A new one is made without the tests, which need packages that
# `install-deps.sh --tests` installs; one the tests made keeps their options.
if [ -f build/CMakeCache.txt ]; then
	cmake -S . -B build >/dev/null
else
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TESTS=OFF >/dev/null
fi
cmake --build build -j"$jobs" --target pelmora
exec ./build/app/pelmora "$@"
