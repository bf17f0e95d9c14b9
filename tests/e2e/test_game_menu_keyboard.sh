#!/usr/bin/env bash
# The menus work from the keyboard: F10 opens the bar, Enter chooses, Escape closes. An open menu
# stays above the well while gravity redraws it.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
menu_x=$((E2E_GAME_X + 20))
# The second row ("Pause"): the first row is highlighted when the keyboard opens the menu.
menu_y=$((E2E_GAME_Y + E2E_MENU + 26))

# F10 opens "Play" with its first item, "New Game"; Enter chooses it.
e2e_key F10
e2e_game wait-menu "$menu_x" "$menu_y" 100 12 || e2e_fail "F10 opened no menu"
e2e_key Return
e2e_game wait-any-piece || e2e_fail "F10 and Enter did not start a game"

# While the menu is open the well goes on falling and redrawing; the menu's pixels stay.
e2e_key F10
e2e_game wait-menu "$menu_x" "$menu_y" 100 12 || e2e_fail "F10 opened no menu during the game"
probe_x=$((E2E_GAME_X + 30))
probe_y=$((E2E_GAME_Y + E2E_MENU + 50))
before=$(e2e_pixel "$probe_x" "$probe_y")
[ "$before" != "0,0,0" ] || e2e_fail "the open menu does not cover the well at $probe_x,$probe_y"
# Two gravity steps at level 1 take 1.8 s; the piece moves and the well is repainted each time.
sleep 2.5
after=$(e2e_pixel "$probe_x" "$probe_y")
[ "$after" = "$before" ] || e2e_fail "the well painted over the open menu ($before became $after)"

# Escape closes it and the well shows again there.
e2e_key Escape
e2e_wait_pixel "$probe_x" "$probe_y" 0,0,0 || e2e_fail "Escape did not close the menu"

# The first item now reads "Abort Game": F10 and Enter end the game.
e2e_key F10
e2e_game wait-menu "$menu_x" "$menu_y" 100 12 || e2e_fail "F10 opened no menu for the abort"
e2e_key Return
e2e_game wait-text >/dev/null || e2e_fail "F10 and Enter on Abort Game did not end the game"
e2e_game_quit
echo "PASS"
