#!/usr/bin/env bash
# On French AZERTY the keys type the layout's own characters: A, Shift+& (1), Shift+é (2), the
# minus key (the 6 of a US keyboard) and Z type "A12-Z". The key left of Z binds "A", and K,
# which "fast" holds, is refused. Ctrl+A and Ctrl+Q are the keys that say A and Q. (é and the
# other keys without an ASCII character: test_layout_fr_accents.sh.)
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_layout -layout fr
e2e_layout_game abort=24 quit=38 name="24 shift+10 shift+11 15 25" typed="A12-Z" bind=24 \
	bound=65 refuse=45
echo "PASS"
