#!/usr/bin/env bash
# Installs every Debian package Pelmora needs to build, run, test and benchmark.
set -euo pipefail

packages=(
	build-essential cmake pkg-config clang libclang-rt-dev
	libsdl2-dev libwayland-dev libdecor-0-plugin-1-cairo libx11-dev libxkbcommon-dev xkb-data libfreetype-dev libfontconfig1-dev libsndfile1-dev libpng-dev
	fonts-dejavu-core
	libgtest-dev libgmock-dev libbenchmark-dev
	xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick python3 python3-pyflakes openbox
	metacity i3-wm
	dpkg-dev lintian strace desktop-file-utils
	mutter gnome-settings-daemon pipewire-bin wireplumber gstreamer1.0-tools gstreamer1.0-pipewire
	gstreamer1.0-plugins-base kwin-wayland kwin-style-breeze libkf5service-bin dbus-daemon
	python3-dbus python3-gi
	gettext locales libc-l10n
	sway wtype grim xwayland
	debootstrap
)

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
generate_locales
