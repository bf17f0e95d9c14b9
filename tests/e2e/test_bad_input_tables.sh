#!/usr/bin/env bash
# High-score tables that the settings format allows but the game never writes: names stored as
# fixed-size items, scores of another type or item size, score and name arrays of lengths that
# disagree. Each game ends, offers the name window, and leaves a good file with ten scores and ten
# names.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"

# name | changes to the fresh store | what the first name must be afterwards
cases=(
	"three fixed-size names of 4 bytes|score:LONG=[500,400,300] name:CSTR/4=[\"ABC\",\"DEF\",\"GHI\"]|ABC"
	"three fixed-size names of 1 byte|score:LONG=[500,400,300] name:CSTR/1=[\"\"]*3|"
	"ten fixed-size names of 16 bytes|name:CSTR/16=[\"PLAYER\"]*10|"
	"scores of 8-byte items|score:LONG/8=[500,400,300]|"
	"scores of 2-byte items|score:SHRT=[5,4,3] name:CSTR=[\"X\",\"Y\",\"Z\"]|"
	"twelve scores and three fixed-size names|score:LONG=[500]*3+[0]*9 name:CSTR/4=[\"A\",\"B\",\"C\"]|A"
)
for entry in "${cases[@]}"; do
	IFS='|' read -r name changes first <<<"$entry"
	e2e_case "$name"
	# shellcheck disable=SC2086
	eval "e2e_prefs write \"\$(e2e_settings)\" $(printf "'%s' " $changes)"
	e2e_smoke entry=yes
	file=$(e2e_settings)
	e2e_prefs check "$file" || e2e_fail "$name: the settings file is not good"
	for array in score name; do
		count=$(e2e_prefs get "$file" "$array" | wc -l)
		[ "$count" -eq 10 ] || e2e_fail "$name: the file holds $count entries of $array"
	done
	if [ -n "$first" ]; then
		[ "$(e2e_prefs get "$file" name 0)" = "$first" ] \
			|| e2e_fail "$name: the best entry's name $first was not kept"
	fi
done
echo "PASS"
