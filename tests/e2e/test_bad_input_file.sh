#!/usr/bin/env bash
# Damaged or odd settings files: high-score arrays of the wrong length, keys bound to odd bytes, a very long name, a file of 100 MB. Each time the game starts, plays,
# quits with status 0 and a silent stderr, and leaves a good settings file.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

check_file() {	# check_file <case>: the file loads and holds the fourteen keys
	e2e_prefs check "$(e2e_settings)" || e2e_fail "$1: the settings file is not good"
}

# name | changes to the fresh store | options of the short game
cases=(
	"no score and name arrays|score:DEL name:DEL|entry=yes scores=yes"
	"arrays of 3|score:LONG=[500,400,300] name:CSTR=[\"A\",\"B\",\"C\"]|entry=yes scores=yes"
	"arrays of 12|score:LONG=list(range(120,0,-10)) name:CSTR=[\"N\"]*12|entry=no scores=yes"
	"keys bound to 0, 200 and 255|left:BYTE=0 right:BYTE=-56 cw:BYTE=-1|entry=yes keys=yes"
	"a name of 600 characters|score:LONG=[1000]+[0]*9 name:CSTR=[\"A\"*600]+[\"--\"]*9|entry=yes scores=yes"
)
for entry in "${cases[@]}"; do
	IFS='|' read -r name changes options <<<"$entry"
	e2e_case "$name"
	# shellcheck disable=SC2086
	eval "e2e_prefs write \"\$(e2e_settings)\" $(printf "'%s' " $changes)"
	# shellcheck disable=SC2086
	e2e_smoke $options
	check_file "$name"
done
[ "$(e2e_prefs get "$(e2e_settings)" name 0)" = "$(printf 'A%.0s' $(seq 600))" ] \
	|| e2e_fail "the name of 600 characters was not kept whole"
mapfile -t scores < <(e2e_prefs get "$(e2e_case "arrays of 3" >/dev/null; e2e_settings)" score)
[ "${#scores[@]}" -eq 10 ] && [ "${scores[0]}" = 500 ] && [ "${scores[2]}" = 300 ] \
	&& [ "${scores[3]}" -gt 0 ] || e2e_fail "the short table was not filled up: ${scores[*]}"

# 100 MB that begin like a message and are none.
e2e_case "a file of 100 MB"
{ printf '1BOF'; head -c 104857600 /dev/urandom; } >"$(e2e_settings)"
e2e_smoke entry=yes
check_file "a file of 100 MB"
size=$(stat -c %s "$(e2e_settings)")
[ "$size" -lt 4096 ] || e2e_fail "the file written over 100 MB of junk is $size bytes"
echo "PASS"
