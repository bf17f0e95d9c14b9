#!/usr/bin/env bash
# Installs the Debian packages Pelmora needs: to build and play it (and make its package), or with
# --tests also everything its tests and benchmarks use (sanitizers, fuzzing, X servers, window
# managers, Wayland compositors, the Debian 13 pass) and the locales the translation tests run in.
set -euo pipefail

usage() {
	echo "usage: $0 [--tests]" >&2
	exit 2
}
tests=false
case $# in
	0) ;;
	1) [ "$1" = --tests ] || usage; tests=true ;;
	*) usage ;;
esac

# Building and playing; build-essential brings dpkg-dev, which the package's build needs.
packages=(
	build-essential cmake pkg-config gettext python3
	libsdl2-dev libwayland-dev libdecor-0-plugin-1-cairo libx11-dev libxkbcommon-dev xkb-data libfreetype-dev libfontconfig1-dev libsndfile1-dev libpng-dev
	fonts-dejavu-core
)
test_packages=(
	clang libclang-rt-dev
	libgtest-dev libgmock-dev libbenchmark-dev
	xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick python3-pyflakes openbox
	metacity i3-wm
	lintian strace desktop-file-utils
	mutter gnome-settings-daemon pipewire-bin wireplumber gstreamer1.0-tools gstreamer1.0-pipewire
	gstreamer1.0-plugins-base kwin-wayland kwin-style-breeze libkf5service-bin dbus-daemon
	python3-dbus python3-gi
	locales libc-l10n
	sway wtype grim xwayland
	debootstrap
)
if $tests; then
	packages+=("${test_packages[@]}")
fi

# The locales the translation tests run in: gettext ignores LANGUAGE under the C locale.
locales=(de_DE fr_FR es_ES it_IT pt_BR pl_PL ru_RU en_US)

generate_locales() {
	local have name
	have=$(locale -a 2>/dev/null)
	for name in "${locales[@]}"; do
		grep -qix "$name.utf-\?8" <<<"$have" && continue
		"${sudo[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8"
	done
}

if [ "$(id -u)" -eq 0 ]; then
	sudo=()
else
	sudo=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
	"${sudo[@]}" apt-get update
	DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
fi
if $tests; then
	generate_locales
fi
