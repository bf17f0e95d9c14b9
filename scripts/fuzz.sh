#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (default 60 s), seeded with the
# settings-format test vectors and real saved settings files. Any finding fails the run and leaves
# its input in build-fuzz/findings/.
#   scripts/fuzz.sh [seconds]          all targets, in parallel
#   FUZZ_RUNS=10000000 scripts/fuzz.sh a fixed number of executions instead of a time bound
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tree=build-fuzz
cmake -S . -B $tree -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	-DPELMORA_FUZZ=ON -DPELMORA_TESTS=OFF >/dev/null
cmake --build $tree -j"$(nproc)" --target fuzz_unflatten fuzz_preferences

vectors=../shared/vectors
seeds=(tests/fuzz/corpus)
[ -d "$vectors" ] && seeds+=("$vectors")
mkdir -p $tree/findings
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
limit=(-max_total_time="$seconds")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")

pids=()
for target in fuzz_unflatten fuzz_preferences; do
	mkdir -p $tree/corpus-$target
	./$tree/tests/fuzz/$target "${limit[@]}" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
		-artifact_prefix=$tree/findings/$target- $tree/corpus-$target "${seeds[@]}" \
		>$tree/$target.log 2>&1 &
	pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
	if ! wait "${pids[$i]}"; then
		status=1
	fi
done
for target in fuzz_unflatten fuzz_preferences; do
	runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' $tree/$target.log | grep -o '[0-9]*$' || echo '?')
	echo "$target: $runs executions"
done
if [ $status -ne 0 ]; then
	echo "fuzzing found a fault: see $tree/findings/ and $tree/*.log" >&2
	tail -40 $tree/*.log >&2
fi
exit $status
