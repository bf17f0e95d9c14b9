#!/usr/bin/env bash
# A game whose score enters the table opens the name window; the name typed there, Enter, is
# stored in upper case and shown by Show High Scores..., and reaches the settings file at the end.
# The game starts at level 15 on 14 rows of debris so that hard drops end it in seconds.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
settings=$(e2e_settings)
e2e_prefs write "$settings" start_level:LONG=15 rows_of_debris:LONG=14 \
	'score:LONG=[900, 800, 0, 0, 0, 0, 0, 0, 0, 0]' \
	'name:CSTR=["FIRST", "SECOND", "--", "--", "--", "--", "--", "--", "--", "--"]'
e2e_game_start
e2e_key ctrl+n
e2e_game wait-any-piece || e2e_fail "no piece"
deadline=$((SECONDS + 90))
names=""
while [ -z "$names" ]; do
	[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the game did not end"
	xdotool key space
	sleep 0.2
	names=$(xdotool search --onlyvisible --name '^High Scores...$' 2>/dev/null | head -n 1)
done
e2e_focus "$names"
# A drop pressed while the window was opening may have reached it as a space: clear the field.
e2e_key BackSpace BackSpace BackSpace
e2e_key p e l minus 7 space x Return
e2e_wait_gone "$names"
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
score=$(e2e_game score "$((E2E_GAME_X + 216))" "$((E2E_GAME_Y + E2E_MENU + 117))")
case "$score" in *[!0-9]*) e2e_fail "the score reads \"$score\"" ;; esac
score=$((10#$score))
[ "$score" -gt 0 ] || e2e_fail "the score is 0"

e2e_focus "$E2E_GAME_WINDOW"
e2e_menu Play "Show High Scores..."
table=$(e2e_window "High Scores...") || exit 1
read -r tx ty <<<"$(e2e_origin "$table")"
# Red names: the seven characters of the new name, the five and six of the two before it,
# two hyphens in every other row.
red() {	# red <row>: red pixels in that row's name view
	e2e_game count "$((tx + 5))" "$((ty + 5 + 32 * $1))" 226 31 255,0,0
}
rows=()
for row in 0 1 2 3; do
	rows+=("$(red "$row")")
done
[ "${rows[3]}" -gt 0 ] || e2e_fail "no red name in the table's fourth row"
if [ "$score" -gt 900 ]; then new=0; elif [ "$score" -gt 800 ]; then new=1; else new=2; fi
[ "${rows[$new]}" -gt $((2 * ${rows[3]})) ] \
	|| e2e_fail "row $new shows no long name (red pixels by row: ${rows[*]})"
e2e_close_box "$table"
e2e_wait_gone "$table"
e2e_game_quit

e2e_prefs check "$settings" || e2e_fail "the settings file is not good"
stored=$(e2e_prefs get "$settings" name "$new")
[ "$stored" = "PEL-7 X" ] || e2e_fail "the stored name is \"$stored\", not \"PEL-7 X\""
[ "$(e2e_prefs get "$settings" score "$new")" = "$score" ] \
	|| e2e_fail "the stored score is not the $score shown"
# The entries from the new one's place down moved one row down; the last one dropped out.
before=(FIRST SECOND -- -- -- -- -- -- -- --)
expected=("${before[@]:0:new}" "PEL-7 X" "${before[@]:new:9-new}")
mapfile -t names_now < <(e2e_prefs get "$settings" name)
[ "${#names_now[@]}" -eq 10 ] || e2e_fail "the table has ${#names_now[@]} names"
for i in $(seq 0 9); do
	[ "${names_now[i]}" = "${expected[i]}" ] \
		|| e2e_fail "entry $i is \"${names_now[i]}\", expected \"${expected[i]}\""
done
[ "$(e2e_prefs get "$settings" start_level)" = 15 ] || e2e_fail "start_level changed"
echo "PASS"
