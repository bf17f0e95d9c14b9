#!/usr/bin/env bash
# The game with LANGUAGE=de: the menu bar, the panel and the Play menu as the reviewed pictures
# show them, the name window under its translated title, and Ctrl+N still starts a game.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/language.sh"
e2e_game_init "$@"
e2e_language_game de de_DE.UTF-8 "Bestenliste..."
echo "PASS"
