#!/usr/bin/env bash
# Two runs at once and their key windows: run B binds left to A and saves; run A then saves its
# key window without touching left. The file keeps B's binding: A's Save changed no key.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

file=$(e2e_settings)
e2e_two_runs_b_binds_left "$file"
e2e_save_keys
e2e_game_quit
e2e_prefs check "$file" || e2e_fail "the settings file is not good"
[ "$(e2e_prefs get "$file" left)" = 65 ] \
	|| e2e_fail "A's Save undid B's binding: left is $(e2e_prefs get "$file" left)"
[ "$(e2e_prefs get "$file" right)" = 76 ] || e2e_fail "right changed"
echo "PASS"
