#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all, in one report: the model
# build, the frame composition, painting and the window's whole redraw beside
# the floors of the same size; the exporter's throughput with one thread and
# with every core; and the window's running animation.
#
#   tools/bench.sh [BUILD_DIR]      (default build/bench; JOBS=N for the build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
frames=360

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALEIDO_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target redraw_bench window_bench kaleidozyklus-export \
    >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 0700 "$XDG_RUNTIME_DIR"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cores=$(nproc)
echo "Machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The offscreen platform complains about window hints it cannot honour.
"$build/bench/redraw_bench" 2>&1 | grep -v propagateSizeHints

echo
echo "Exporter, $frames frames of 793x669, one degree apart:"
now() { date +%s%N; }
for format in gif png; do
    for threads in 1 "$cores"; do
        if [ "$format" = gif ]; then out="$scratch/turn.gif"; else out="$scratch/turn-%03d.png"; fi
        start=$(now)
        "$build/export/kaleidozyklus-export" --frames "$frames" --step 1 --threads "$threads" \
            --quiet -o "$out"
        end=$(now)
        awk -v f="$format" -v t="$threads" -v n="$frames" -v ns="$((end - start))" \
            'BEGIN { printf "  %-4s %d thread%s %8.1f frames/s  (%.2f s)\n", f, t, t == 1 ? " " : "s", n / (ns / 1e9), ns / 1e9 }'
        rm -f "$scratch"/turn*
    done
done

echo
"$build/bench/window_bench" --seconds 5 2>&1 | grep -v propagateSizeHints
echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
