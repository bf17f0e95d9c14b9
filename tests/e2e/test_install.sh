#!/usr/bin/env bash
# cmake --install lays the game out as a desktop application: the executable and its cues in
# lib/pelmora, a link in bin, the desktop entry, the icons, the AppStream data, the manual page,
# the copyright file and the translations' catalogues. The installed link starts the game, which
# finds its cues beside the real executable and its catalogues in share/locale.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
prefix="$E2E_DIR/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 \
	|| { cat "$E2E_DIR/install.log" >&2; e2e_fail "cmake --install failed"; }

e2e_installed_program "$prefix/bin/pelmora" "$prefix/lib/pelmora"
# Debian's layout is the package's alone.
for debian in games share/man/man6/pelmora.6.gz share/doc/pelmora/changelog.gz; do
	[ ! -e "$prefix/$debian" ] || e2e_fail "cmake --install made $debian"
done
e2e_installed_data "$prefix/share" "$prefix/share/man/man6/pelmora.6"
source "$(dirname "$0")/language.sh"
e2e_installed_translations "$prefix/share" "$prefix/bin/pelmora"

# The installed game, run through its link, from another folder.
command -v strace >/dev/null \
	|| { echo "SKIP: the cue check of the installed game needs strace"; exit 77; }
e2e_installed_cues "$prefix/bin/pelmora" "$prefix/lib/pelmora/sounds"
echo "PASS"
