# The game in another language under Xvfb: sourced by test_language_<lang>.sh after lib.sh.
#
#   e2e_language_game <language> <locale> <name window's title>
#
# starts the game with LANGUAGE and LC_ALL set, compares the main window and its open Play menu
# with the pictures reviewed by eye in tests/e2e/pictures/language-<language>-*.png, finds the
# name window by its translated title, and plays: Ctrl+N starts a game in any language. Exits 77
# (skipped) when the system lacks the locale. PELMORA_E2E_REVIEW=<folder> saves the pictures there
# instead of comparing, for a new review.
e2e_language_game() {	# e2e_language_game <language> <locale> <title>
	local language=$1 locale=$2 title=$3 pictures
	pictures=$(cd "$(dirname "${BASH_SOURCE[0]}")/pictures" && pwd)
	if ! locale -a 2>/dev/null | grep -qix "${locale%.*}\.utf-\?8"; then
		echo "SKIP: the locale $locale is not installed (scripts/install-deps.sh makes it)"
		exit 77
	fi
	export LANGUAGE=$language LC_ALL=$locale
	e2e_game_start
	local width height
	width=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Width: *//p')
	height=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Height: *//p')
	e2e_language_picture "$E2E_GAME_X" "$E2E_GAME_Y" "$width" "$height" \
		"language-$language-main.png" "the main window"

	# The Play menu, opened with the mouse on its title, which is at least this wide in
	# every language.
	e2e_hold_click "$((E2E_GAME_X + 14))" "$((E2E_GAME_Y + E2E_MENU / 2))"
	e2e_language_picture "$E2E_GAME_X" "$E2E_GAME_Y" "$width" "$height" \
		"language-$language-menu.png" "the open Play menu"
	e2e_key Escape

	e2e_key ctrl+n
	e2e_game wait-any-piece || e2e_fail "no piece after Ctrl+N in $language"
	e2e_key space
	e2e_game wait-landed 0 || e2e_fail "the piece does not land"
	e2e_key ctrl+a
	local names
	names=$(e2e_language_window "$title") || e2e_fail "no name window titled \"$title\""
	e2e_focus "$names"
	e2e_key Return
	e2e_wait_gone "$names"
	e2e_game wait-text >/dev/null || e2e_fail "nothing over the well after the game in $language"
	e2e_game_quit
}

# xdotool's search matches a window's name as its WM_NAME gives it, which is Latin-1 and cannot
# hold these titles; the UTF-8 name (_NET_WM_NAME) is what desktops show.
e2e_language_window() {	# e2e_language_window <title>: prints the id of the visible window
	local deadline=$((SECONDS + E2E_TIMEOUT)) window
	while [ "$SECONDS" -le "$deadline" ]; do
		for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
			if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; then
				echo "$window"
				return 0
			fi
		done
		sleep 0.1
	done
	return 1
}

e2e_language_picture() {	# e2e_language_picture <x> <y> <w> <h> <picture> <what>
	if [ -n "${PELMORA_E2E_REVIEW:-}" ]; then
		sleep 1
		python3 "$E2E_LIB_DIR/picture.py" save "$1" "$2" "$3" "$4" "$PELMORA_E2E_REVIEW/$5" \
			|| e2e_fail "cannot save $5"
		return
	fi
	DISPLAY="$DISPLAY" E2E_SCREEN="$E2E_SCREEN" E2E_TIMEOUT="$E2E_TIMEOUT" \
		E2E_SEEN="$E2E_DIR/seen-$5" python3 "$E2E_LIB_DIR/picture.py" wait-match \
		"$1" "$2" "$3" "$4" "$pictures/$5" || e2e_fail "$6 is not the reviewed picture $5"
}

# An installed game's translations: a catalogue in <share>/locale for every language of
# po/LINGUAS, the desktop entry and the AppStream data translated, and the game started through
# <link> in German shows the reviewed German main window (when the system has the locale).
e2e_installed_translations() {	# e2e_installed_translations <share> <link>
	local share=$1 link=$2 language sources
	sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
	while read -r language; do
		[ -n "$language" ] && [ "${language:0:1}" != "#" ] || continue
		[ -s "$share/locale/$language/LC_MESSAGES/pelmora.mo" ] \
			|| e2e_fail "no catalogue for $language in $share/locale"
		grep -q "^GenericName\[$language\]=" "$share/applications/com.vorlund.Pelmora.desktop" \
			|| e2e_fail "the desktop entry has no GenericName in $language"
		grep -q "<summary xml:lang=\"$language\">" "$share/metainfo/com.vorlund.Pelmora.metainfo.xml" \
			|| e2e_fail "the AppStream data has no summary in $language"
	done <"$sources/po/LINGUAS"
	if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
		echo "the locale de_DE.UTF-8 is not installed: the installed game is not tried in German"
		return 0
	fi
	local pictures width height
	pictures=$(cd "$(dirname "${BASH_SOURCE[0]}")/pictures" && pwd)
	(
		export LANGUAGE=de LC_ALL=de_DE.UTF-8
		e2e_game_start "$link"
		width=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Width: *//p')
		height=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Height: *//p')
		DISPLAY="$DISPLAY" E2E_SCREEN="$E2E_SCREEN" E2E_TIMEOUT="$E2E_TIMEOUT" \
			E2E_SEEN="$E2E_DIR/seen-installed-de.png" python3 "$E2E_LIB_DIR/picture.py" \
			wait-match "$E2E_GAME_X" "$E2E_GAME_Y" "$width" "$height" \
			"$pictures/language-de-main.png" \
			|| e2e_fail "the installed game in German is not the reviewed picture"
		e2e_game_quit
	) || exit 1
}
