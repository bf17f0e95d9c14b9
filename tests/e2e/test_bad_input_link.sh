#!/usr/bin/env bash
# A settings file kept elsewhere and linked into the settings folder, as a dotfiles repository
# does, with its own permissions and a temporary that a killed save left: the game saves through
# the link, the link stays, the file keeps its mode and the temporary goes. A dangling link gets
# its file.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

check_linked() {	# check_linked <case> <link text> <real file> <mode>
	local file
	file=$(e2e_settings)
	[ -L "$file" ] || e2e_fail "$1: the link was replaced"
	[ "$(readlink "$file")" = "$2" ] || e2e_fail "$1: the link now leads to $(readlink "$file")"
	[ -f "$3" ] && [ ! -L "$3" ] || e2e_fail "$1: $3 is not a plain file"
	[ "$(stat -c %a "$3")" = "$4" ] || e2e_fail "$1: $3 has mode $(stat -c %a "$3"), not $4"
	e2e_prefs check "$3" || e2e_fail "$1: the linked file is not good"
}

e2e_case "a link into a dotfiles folder"
dotfiles=$E2E_DIR/dotfiles
mkdir -p "$dotfiles"
e2e_prefs write "$dotfiles/pelmora" 'score:LONG=[500,400,300]' 'name:CSTR=["ANN","BOB","CAT"]' \
	'start_level:LONG=3'
chmod 644 "$dotfiles/pelmora"
ln -s "$dotfiles/pelmora" "$(e2e_settings)"
printf 'half a save' >"$dotfiles/.pelmora.Kild01"
e2e_smoke entry=yes
check_linked "a link" "$dotfiles/pelmora" "$dotfiles/pelmora" 644
[ "$(e2e_prefs get "$dotfiles/pelmora" start_level)" = 3 ] \
	|| e2e_fail "the linked file's settings were not read"
[ "$(e2e_prefs get "$dotfiles/pelmora" name 0)" = ANN ] || e2e_fail "the linked table was not kept"
[ ! -e "$dotfiles/.pelmora.Kild01" ] || e2e_fail "the killed save's temporary is still there"
[ -z "$(find "$dotfiles" "$XDG_CONFIG_HOME" -name '.*.??????')" ] \
	|| e2e_fail "temporaries left: $(find "$dotfiles" "$XDG_CONFIG_HOME" -name '.*.??????')"

e2e_case "a dangling relative link"
mkdir -p "$XDG_CONFIG_HOME/../kept"
ln -s ../kept/pelmora "$(e2e_settings)"
e2e_smoke entry=yes
check_linked "a dangling link" ../kept/pelmora "$XDG_CONFIG_HOME/../kept/pelmora" 600
echo "PASS"
