#!/usr/bin/env bash
# On the US layout the keys play, bind and type as their keycaps say: Q, 1, - and Z type "Q1-Z"
# and Shift+1 (!) types nothing; the key window binds Q and refuses L, which "right" holds.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_layout -layout us
e2e_layout_game abort=38 quit=24 name="24 shift+10 10 20 52" typed="Q1-Z" bind=24 bound=81 \
	refuse=46
echo "PASS"
