#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build tree (build-fuzz,
# TAVREL_FUZZ=ON) and runs each for a bounded time:
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]     default: 30 seconds, every target
#
# Each target starts from its seed corpus (tests/fuzz/corpus/NAME) and its
# kept crash inputs (tests/fuzz/regressions/NAME); new inputs go to a scratch
# corpus under build-fuzz, not into the source tree. A crash stops with a
# failure and leaves its input in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
all=(config_file identify_reply read_reply write_reply port_exchange)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_FUZZ=ON >/dev/null
fi
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake --build "$dir" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/crashes"
status=0
for name in "${targets[@]}"; do
    scratch="$dir/corpus/$name"
    mkdir -p "$scratch"
    inputs=("tests/fuzz/corpus/$name")
    [ -d "tests/fuzz/regressions/$name" ] && inputs+=("tests/fuzz/regressions/$name")
    echo "== fuzz_$name: ${seconds}s"
    if ! "$dir/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" \
        "$scratch" "${inputs[@]}" >"$dir/fuzz_$name.log" 2>&1; then
        echo "fuzz_$name FAILED; see $dir/fuzz_$name.log and $dir/crashes/"
        tail -n 30 "$dir/fuzz_$name.log"
        status=1
    else
        grep -E '^stat::number_of_executed_units|^Done' "$dir/fuzz_$name.log" || true
    fi
done
exit $status
