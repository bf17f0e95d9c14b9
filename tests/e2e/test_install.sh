#!/usr/bin/env bash
# cmake --install lays the game out as a desktop application: the executable and its cues in
# lib/pelmora, a link in bin, the desktop entry, the icons, the AppStream data and the manual
# page. The installed link starts the game, which finds its cues beside the real executable.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
prefix="$E2E_DIR/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 \
	|| { cat "$E2E_DIR/install.log" >&2; e2e_fail "cmake --install failed"; }

[ -x "$prefix/lib/pelmora/pelmora" ] || e2e_fail "no lib/pelmora/pelmora"
[ -L "$prefix/bin/pelmora" ] || e2e_fail "bin/pelmora is not a link"
[ "$(readlink -f "$prefix/bin/pelmora")" = "$(readlink -f "$prefix/lib/pelmora/pelmora")" ] \
	|| e2e_fail "bin/pelmora leads to $(readlink -f "$prefix/bin/pelmora")"
for cue in drop fullrow level woohoo; do
	[ -s "$prefix/lib/pelmora/sounds/$cue.aiff" ] || e2e_fail "no sounds/$cue.aiff"
	head -c 4 "$prefix/lib/pelmora/sounds/$cue.aiff" | grep -q FORM || e2e_fail "$cue.aiff is no AIFF"
done
desktop=$(ls "$prefix"/share/applications/*.desktop 2>/dev/null | head -n 1)
[ -n "$desktop" ] || e2e_fail "no desktop entry"
grep -qx 'Name=Pelmora' "$desktop" || e2e_fail "the desktop entry has no Name=Pelmora"
grep -qx 'Categories=Game;BlocksGame;' "$desktop" || e2e_fail "the desktop entry's categories"
grep -qx 'Type=Application' "$desktop" || e2e_fail "the desktop entry is no application"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "${exec_line%% *}" = pelmora ] || e2e_fail "the desktop entry runs \"$exec_line\""
if command -v desktop-file-validate >/dev/null; then
	desktop-file-validate "$desktop" || e2e_fail "the desktop entry does not validate"
fi
for size in 16 22 24 32 48 64 128 256; do
	icon="$prefix/share/icons/hicolor/${size}x${size}/apps/pelmora.png"
	[ -s "$icon" ] || e2e_fail "no ${size}x${size} icon"
	[ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] \
		|| e2e_fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$icon" 2>&1)"
done
metainfo=$(ls "$prefix"/share/metainfo/*.xml 2>/dev/null | head -n 1)
[ -n "$metainfo" ] || e2e_fail "no AppStream data"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$metainfo" \
	|| e2e_fail "the AppStream data is not well-formed XML"
[ -s "$prefix/share/man/man6/pelmora.6" ] || e2e_fail "no manual page"
man -l "$prefix/share/man/man6/pelmora.6" >/dev/null 2>&1 || ! command -v man >/dev/null \
	|| e2e_fail "the manual page does not format"

# The installed game, run through its link, from another folder.
command -v strace >/dev/null || { echo "SKIP: the cue check needs strace"; exit 0; }
cd "$E2E_DIR"
e2e_game_start strace -f -qq -e trace=openat -o "$E2E_DIR/trace" "$prefix/bin/pelmora"
e2e_key ctrl+n
e2e_game wait-piece || e2e_fail "the installed game plays no piece"
e2e_key space
e2e_game wait-landed 0 || e2e_fail "the piece does not land"
e2e_key ctrl+a
names=$(e2e_window "High Scores...") || exit 1
e2e_focus "$names"
e2e_key Return
e2e_wait_gone "$names"
e2e_game_quit
sounds=$(readlink -f "$prefix/lib/pelmora/sounds")
# At start-up for the player's format, and again for the landing's cue.
opened=$(grep -c "openat(.*\"$sounds/drop.aiff\", O_RDONLY.*= [0-9]" "$E2E_DIR/trace")
[ "$opened" -ge 2 ] || { grep aiff "$E2E_DIR/trace" >&2; e2e_fail "drop.aiff was opened $opened times"; }
grep -q "openat(.*\"$sounds/woohoo.aiff\", O_RDONLY.*= [0-9]" "$E2E_DIR/trace" \
	|| e2e_fail "no woohoo.aiff for the new high score"
echo "PASS"
