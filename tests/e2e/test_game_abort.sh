#!/usr/bin/env bash
# Ctrl+A ends the running game: "GAME OVER" over the well, which keeps the pieces that came to
# rest (the falling one goes with the game) and no longer moves; the keys do nothing, and Ctrl+N is a new game again.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
e2e_key ctrl+n
e2e_game wait-piece || e2e_fail "no piece"
e2e_key ctrl+p
read -r pleft pright _ <<<"$(e2e_game wait-text)" || e2e_fail "no PAUSED"
e2e_key ctrl+p
e2e_game wait-no-text || e2e_fail "PAUSED stays"

# Aborted with nothing landed: the score of 0 takes no place in the table.
e2e_key ctrl+a
read -r left right top bottom <<<"$(e2e_game wait-text)" || e2e_fail "no GAME OVER after Ctrl+A"
[ $((left + right)) -ge 180 ] && [ $((left + right)) -le 200 ] \
	|| e2e_fail "GAME OVER spans $left to $right, not centred"
[ $((right - left)) -gt $((pright - pleft + 30)) ] \
	|| e2e_fail "the text after Ctrl+A ($left-$right) is no wider than PAUSED ($pleft-$pright)"
over=$(e2e_game well)
e2e_key j l k u o space
e2e_game frozen 2 || e2e_fail "the well moved after the game ended"
[ "$(e2e_game well)" = "$over" ] || e2e_fail "the well changed after the game ended"
[ -z "$(xdotool search --onlyvisible --name '^High Scores...$' 2>/dev/null)" ] \
	|| e2e_fail "a score of 0 opened the name window"

e2e_key ctrl+n
e2e_game wait-no-text || e2e_fail "Ctrl+N after the end did not start a game"
e2e_game wait-new || e2e_fail "the new game's well is not empty"
e2e_game wait-piece || e2e_fail "no piece in the new game"
e2e_key ctrl+a
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER after the second Ctrl+A"
e2e_game_quit
echo "PASS"
