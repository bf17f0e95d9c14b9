#!/usr/bin/env bash
# The default keys play the falling piece: J and L move it a column, K pushes it down a row, the
# space bar drops it onto the floor, U and O turn it either way. Each is checked by the piece's
# cells on the screen, allowing for the rows gravity adds meanwhile.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

e2e_game_start
e2e_key ctrl+n
e2e_game keys j l k space u o || e2e_fail "the default keys do not play the piece"
# Upper case is the same key.
e2e_game move shift+j -1 || e2e_fail "Shift+J does not move the piece left"
echo "PASS"
