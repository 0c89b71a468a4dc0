#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang-14) and runs each briefly
# from its corpus in the repository. Usage: tools/fuzz-smoke.sh [seconds per
# target, default 20] [build folder, default build/fuzz]. New inputs go to a
# scratch folder, so the kept corpus stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${2:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_export_options fuzz_drawing_pass fuzz_spin_text
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in export_options drawing_pass spin_text; do
    mkdir -p "$scratch/$name"
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    echo "fuzz_$name: ${seconds} s"
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$scratch/$name-" "${dict[@]}" "$scratch/$name" "fuzz/corpus/$name" \
        2>"$scratch/$name.log" || {
        tail -n 60 "$scratch/$name.log"
        echo "fuzz_$name found a fault; the input is shown above"
        exit 1
    }
    grep -E '^stat::number_of_executed_units' "$scratch/$name.log"
done
