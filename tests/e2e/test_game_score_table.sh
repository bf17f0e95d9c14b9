#!/usr/bin/env bash
# Show High Scores... shows each stored score in the segment font, right-aligned with blanks
# where leading zeros would be. The scores hold every digit, so the test's reader of the font
# is checked against every one as well.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
scores=(987654 543210 76543 8109 222 36 7 1 0 0)
e2e_prefs write "$(e2e_settings)" "score:LONG=[$(IFS=,; echo "${scores[*]}")]"
e2e_game_start
e2e_menu Play "Show High Scores..."
table=$(e2e_window "High Scores...") || exit 1
read -r tx ty <<<"$(e2e_origin "$table")"
for row in "${!scores[@]}"; do
	expected=$(printf "%6d" "${scores[row]}")
	seen=$(e2e_game digits "$((tx + 235))" "$((ty + 5 + 32 * row))" 6 0,0,0)
	[ "$seen" = "$expected" ] || e2e_fail "row $row reads \"$seen\", not \"$expected\""
done
e2e_close_box "$table"
e2e_wait_gone "$table"
e2e_game_quit
echo "PASS"
