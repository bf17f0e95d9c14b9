#!/usr/bin/env bash
# Installs every Debian package Pelmora needs to build, run, test and benchmark.
set -euo pipefail

packages=(
	build-essential cmake pkg-config clang libclang-rt-dev
	libsdl2-dev libx11-dev libxkbcommon-dev xkb-data libfreetype-dev libfontconfig1-dev libsndfile1-dev libpng-dev
	fonts-dejavu-core
	libgtest-dev libgmock-dev libbenchmark-dev
	xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick python3 python3-pyflakes openbox
	dpkg-dev lintian strace desktop-file-utils
	sway wtype grim
)

missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
	sudo=()
else
	sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
