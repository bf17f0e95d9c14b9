#!/usr/bin/env bash
# Play > About Pelmora... opens the about box centred on the screen over the main window; Enter
# closes it as its OK button does, and the main window takes commands again.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_game_start
e2e_menu Play "About Pelmora..."
about=$(e2e_window "About Pelmora...") || exit 1
read -r x y <<<"$(e2e_placed "$about")"
geometry=$(xwininfo -id "$about" | sed -n 's/^ *\(Width\|Height\): *//p' | tr '\n' ' ')
[ "$geometry" = "400 265 " ] || e2e_fail "the about box is $geometry, not 400 x 265"
# (0, 0, 399, 264) centred on 1024 x 768: left 312, top 251.5.
[ "$x" -eq 312 ] && { [ "$y" -eq 251 ] || [ "$y" -eq 252 ]; } \
	|| e2e_fail "the about box is at $x,$y, not 312,251.5"
# While it is open the main window takes no command.
e2e_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+n
e2e_focus "$about"
e2e_key Return
e2e_wait_gone "$about"
e2e_game frozen 1 || e2e_fail "a game started from the main window while the about box was open"
e2e_game wait-black || e2e_fail "the well is not black"
e2e_focus "$E2E_GAME_WINDOW"
e2e_key ctrl+n
e2e_game wait-piece || e2e_fail "no game after the about box closed"
e2e_key ctrl+a
e2e_game wait-text >/dev/null
e2e_game_quit
echo "PASS"
