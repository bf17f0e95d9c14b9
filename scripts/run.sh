#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target pelmora
exec ./build/app/pelmora
