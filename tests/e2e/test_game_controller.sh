#!/usr/bin/env bash
# A controller plays: plugged in while the game runs, Start begins a game, and the d-pad, A and B
# move, push down, drop and turn the falling piece, each checked by the piece's cells on the
# screen. The pad is SDL's own virtual one inside the game, driven through a FIFO (the
# program's test hook): the machines the suite runs on have no /dev/uinput to fake a real one.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

export E2E_PAD="$E2E_DIR/pad"
mkfifo "$E2E_PAD" || e2e_fail "cannot make a FIFO"
export PELMORA_TEST_CONTROLLER="$E2E_PAD"
e2e_game_start
unset PELMORA_TEST_CONTROLLER

# Plugged in after start-up; its first press waits until the game has picked it up.
printf 'attach\npress start\n' >"$E2E_PAD"
E2E_TIMEOUT=5 e2e_game wait-any-piece || e2e_fail "Start on the controller does not begin a game"
e2e_game keys pad:dpleft pad:dpright pad:dpdown pad:dpup pad:b pad:a \
	|| e2e_fail "the controller does not play the piece"

# Start pauses; pulled out and plugged in again, the pad still plays: Start resumes.
printf 'press start\n' >"$E2E_PAD"
e2e_game wait-text >/dev/null || e2e_fail "Start does not pause the game"
printf 'detach\nattach\npress start\n' >"$E2E_PAD"
e2e_game wait-no-text || e2e_fail "a pad plugged in again does not resume the game"
e2e_game wait-piece 14 || e2e_fail "no piece falls after the resume"
echo "PASS"
