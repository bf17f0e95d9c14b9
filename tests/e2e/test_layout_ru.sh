#!/usr/bin/env bash
# With US and Russian layouts, switched to Russian: Ctrl+N, Ctrl+A, Ctrl+Q and the default game
# keys work as the same keys do in English; a name takes the digits and the hyphen but no
# Cyrillic letter (ф, 1, -, 2 type "1-2"); the key window binds the key of ф as "A", as the
# game will match it, and refuses the key of д, which is L, the key of "right".
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_layout -layout us,ru
e2e_layout_group 1
e2e_layout_game abort=38 quit=24 name="38 10 20 11" typed="1-2" bind=38 bound=65 refuse=46
echo "PASS"
