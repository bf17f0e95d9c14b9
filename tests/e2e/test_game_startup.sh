#!/usr/bin/env bash
# The game starts with its main window centred on the screen and its displays at rest: a black
# well in a grey frame, the score "000000" in the segment font, the seven shapes in the statistics
# panel, and nothing falling.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
[ ! -e "$(e2e_settings)" ] || e2e_fail "a settings file exists before the first start"

e2e_game_start
x=$E2E_GAME_X y=$E2E_GAME_Y m=$E2E_MENU
width=$(xwininfo -id "$E2E_GAME_WINDOW" | sed -n 's/^ *Width: *//p')
[ "$width" -eq 324 ] || e2e_fail "the main window is $width pixels wide, not 324"
[ "$m" -ge 16 ] && [ "$m" -le 40 ] || e2e_fail "a menu bar $m pixels high"
# The frame (0, 0, 323, 420) centred on 1024 x 768 lies at 350, 173.5 (a window manager puts
# its own frame there).
read -r px py <<<"$(e2e_placed "$E2E_GAME_WINDOW")"
[ "$px" -eq 350 ] || e2e_fail "the main window's left is $px, not 350"
[ "$py" -eq 173 ] || [ "$py" -eq 174 ] || e2e_fail "the main window's top is $py, not 173.5"

e2e_game wait-black || e2e_fail "the well is not black"
grid=$(e2e_game well)
[ "$grid" = "$(printf '..........\n%.0s' $(seq 20) | head -c -1)" ] \
	|| e2e_fail "the well holds something: $grid"
# Grey around the well and in the side column, the bevelled frames of the boxes.
for point in "5 $((m + 5))" "206 $((m + 200))" "320 $((m + 250))" "214 $((m + 240))" \
	"100 $((m + 400))"; do
	read -r px py <<<"$point"
	e2e_wait_pixel "$((x + px))" "$((y + py))" 216,216,216
done
# The preview is empty and black.
e2e_wait_pixel "$((x + 264))" "$((y + m + 60))" 0,0,0
score=$(e2e_game score "$((x + 216))" "$((y + m + 117))")
[ "$score" = "000000" ] || e2e_fail "the score reads \"$score\", not 000000"
shapes=$(e2e_game colours "$((x + 216))" "$((y + m + 270))" 96 123)
[ "$shapes" = "0123456" ] || e2e_fail "the statistics panel shows the shapes \"$shapes\""

# Nothing falls: no game runs before one is asked for.
e2e_game frozen 2 || e2e_fail "the well changed with no game running"
e2e_game_quit
e2e_prefs check "$(e2e_settings)" || e2e_fail "the settings file written at the end is not good"
echo "PASS"
