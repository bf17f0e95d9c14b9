#!/usr/bin/env bash
# On German QWERTZ the Z key types "Z" and binds "Z", ß types nothing in a name, the minus key
# beside the right Shift types "-", and K, which "fast" holds, is refused in the key window:
# "Z1-Y" from Z, ß, 1, -, Y.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
e2e_layout -layout de
e2e_layout_game abort=38 quit=24 name="29 20 10 61 52" typed="Z1-Y" bind=29 bound=90 refuse=45
echo "PASS"
