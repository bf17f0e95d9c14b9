#!/usr/bin/env bash
# Builds the fuzz targets with clang (the preset "fuzz", in build-fuzz/) and runs each for a bounded
# time (default 60 s), seeded with the settings-format test vectors and real saved settings files.
# Any finding fails the run and leaves its input in build-fuzz/findings/, whose name is printed. An
# input that runs longer than FUZZ_TIMEOUT seconds (default 5) is a finding, a hang; the first
# finding stops every target.
#   scripts/fuzz.sh [seconds]          all targets, in parallel
#   FUZZ_RUNS=10000000 scripts/fuzz.sh a fixed number of executions instead of a time bound
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tree=build-fuzz
targets=(fuzz_unflatten fuzz_preferences)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${PELMORA_JOBS:-$(nproc)}" --target "${targets[@]}"

vectors=../shared/vectors
seeds=(tests/fuzz/corpus)
[ -d "$vectors" ] && seeds+=("$vectors")
mkdir -p $tree/findings
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
limit=(-max_total_time="$seconds")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
started=$tree/findings/.run-started
touch "$started"

declare -A target_of
for target in "${targets[@]}"; do
	mkdir -p $tree/corpus-$target
	./$tree/tests/fuzz/$target "${limit[@]}" -timeout="${FUZZ_TIMEOUT:-5}" -max_len=4096 \
		-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$tree/findings/$target- \
		$tree/corpus-$target "${seeds[@]}" >$tree/$target.log 2>&1 &
	target_of[$!]=$target
done
status=0
failed=()
while [ ${#target_of[@]} -gt 0 ]; do
	ended=""
	if wait -n -p ended "${!target_of[@]}"; then
		unset "target_of[$ended]"
		continue
	fi
	[ -n "$ended" ] || break
	status=1
	failed+=("${target_of[$ended]}")
	unset "target_of[$ended]"
	# One finding fails the run: the others need not run out their time.
	for pid in "${!target_of[@]}"; do
		kill "$pid" 2>/dev/null || true
		wait "$pid" 2>/dev/null || true
	done
	target_of=()
done
for target in "${targets[@]}"; do
	runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' $tree/$target.log | grep -o '[0-9]*$' || echo '?')
	echo "$target: $runs executions"
done
if [ $status -ne 0 ]; then
	for target in "${failed[@]}"; do
		echo "fuzzing found a fault in $target:" >&2
		grep -m1 -E '^==[0-9]+== ?ERROR|ALARM|^==[0-9]+==.*(deadly signal|out-of-memory)' \
			$tree/$target.log >&2 || true
		tail -40 $tree/$target.log >&2
	done
	found=$(find $tree/findings -type f -newer "$started" ! -name '.*' | sort)
	echo "the inputs are saved as:" >&2
	echo "${found:-  (none saved; see $tree/*.log)}" | sed 's/^/  /' >&2
fi
exit $status
