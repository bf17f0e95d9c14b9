#!/usr/bin/env bash
# Settings whose start level or debris rows lie outside what the menus offer: the game starts,
# plays, quits with status 0 and a silent stderr, and writes a good settings file.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

# name | the changed keys | options of the short game. Level 0 scores nothing. 20 rows of debris
# or more end the game within a few pieces, which may yet fall into the debris's holes and score:
# a table of high scores keeps such a score out of it.
cases=(
	"start level 0|start_level:LONG=0|entry=no"
	"start level 16|start_level:LONG=16|entry=yes"
	"start level 999|start_level:LONG=999|entry=yes"
	"start level -1|start_level:LONG=-1|entry=no"
	"debris -5|rows_of_debris:LONG=-5|entry=yes"
	"debris 15|rows_of_debris:LONG=15|debris=15 entry=yes"
	"debris 21|rows_of_debris:LONG=21 score:LONG=[999999]*10|debris=21 entry=no"
	"debris 1000|rows_of_debris:LONG=1000 score:LONG=[999999]*10|debris=1000 entry=no"
)
for entry in "${cases[@]}"; do
	IFS='|' read -r name changes options <<<"$entry"
	e2e_case "$name"
	read -r -a change_list <<<"$changes"
	e2e_prefs write "$(e2e_settings)" "${change_list[@]}"
	# shellcheck disable=SC2086
	e2e_smoke $options
	e2e_prefs check "$(e2e_settings)" || e2e_fail "$name: the settings file is not good"
done
echo "PASS"
