#!/usr/bin/env bash
# A new game starts from the menu shortcut Ctrl+N and from the Play menu opened with the mouse;
# pieces then fall into the well, and the score, rows and level displays are reset.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
score_at=("$((E2E_GAME_X + 216))" "$((E2E_GAME_Y + E2E_MENU + 117))")

e2e_key ctrl+n
e2e_game wait-any-piece || e2e_fail "no piece after Ctrl+N"
e2e_game wait-piece || e2e_fail "the piece does not fall whole into the well"
e2e_key space
e2e_game wait-landed 0 || e2e_fail "the piece does not land"
# A landing at level 1 with no row cleared is worth 5 points.
e2e_game wait-score "${score_at[@]}" 000005 || e2e_fail "a landing does not score 5"
e2e_key ctrl+a
# The score entered the table: the name window opens over the well and takes the keyboard
# until it closes; "GAME OVER" lies under it.
names=$(e2e_window "High Scores...") || exit 1
e2e_focus "$names"
e2e_key Return
e2e_wait_gone "$names"
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER after Ctrl+A"
e2e_focus "$E2E_GAME_WINDOW"

e2e_menu Play "New Game"
e2e_game wait-no-text || e2e_fail "the menu's New Game did not clear the well"
e2e_game wait-score "${score_at[@]}" 000000 || e2e_fail "the new game did not reset the score"
e2e_game wait-any-piece || e2e_fail "no piece after Play > New Game"
e2e_game wait-piece || e2e_fail "the second game's piece does not fall whole into the well"
e2e_key ctrl+a
e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER after the second Ctrl+A"
e2e_game_quit
echo "PASS"
