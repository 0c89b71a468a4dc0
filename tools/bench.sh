#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all, in one report: the model
# build, the frame composition, painting and the window's whole redraw beside
# the floors of the same size; the PNG encoder and a GIF frame beside theirs;
# the GIF palette for frames with pictures, at 1920x1080, and what its
# dithering does; the exporter's throughput with one thread and with every
# core, one 16384x16384 PNG with its peak memory; the paper net; a GIF with
# pictures; a 6000x6000 photo read for a picture, on one core; and the
# window's running animation, and on a large screen with four pictures, at
# the window's zoom and filling the screen.
#
#   tools/bench.sh [BUILD_DIR]      (default build/bench; JOBS=N for the build)
#
# With --gif-against REV it times instead the GIF of a whole turn (360
# frames of 793x669, one degree apart) made by the exporter of REV and by
# the working tree's, built alike, side by side: the runs take turns, all
# pinned to the same processors (CPUS, 0-5 unless given), with one thread,
# two and one for each of them, and the medians of ROUNDS (7) each are set
# side by side; then both GIFs are compared byte for byte.
#
#   tools/bench.sh --gif-against REV [CPUS]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --gif-against ]; then
    rev=${2:?"--gif-against needs a commit"}
    cpus=${3:-0-5}
    rounds=${ROUNDS:-7}
    commit=$(git rev-parse --verify --quiet "$rev^{commit}") ||
        { echo "bench.sh: $rev names no commit" >&2; exit 2; }
    scratch=$(mktemp -d)
    trap 'git worktree remove --force "$scratch/tree" >/dev/null 2>&1 || true; rm -rf "$scratch"; git worktree prune' EXIT
    exporter() { # SOURCE BUILD: builds the release exporter and prints its path
        (cd "$1" && cmake --preset release -B "$2" -DBUILD_TESTING=OFF -DKALEIDO_BENCHMARKS=OFF \
            >"$scratch/configure.log" 2>&1) || { tail -20 "$scratch/configure.log" >&2; exit 2; }
        cmake --build "$2" -j "${JOBS:-2}" --target kaleidozyklus-export >"$scratch/build.log" 2>&1 ||
            { tail -20 "$scratch/build.log" >&2; exit 2; }
        find "$2" -name kaleidozyklus-export -type f -perm -u+x -print -quit
    }
    git worktree add --detach "$scratch/tree" "$commit" >/dev/null 2>&1
    before=$(exporter "$scratch/tree" "$scratch/build")
    after=$(exporter "$PWD" "$PWD/build/bench-release")
    count=$(taskset -c "$cpus" nproc)
    echo "GIF of 360 frames of 793x669, step 1, on processors $cpus ($count), $rounds rounds in turn"
    echo "  before: $(git log -1 --format='%h %s' "$commit" | cut -c1-60)"
    echo "  after:  the working tree ($(git log -1 --format=%h) and what is not committed)"
    echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
    printf '  %-22s %10s %10s %8s  %s\n' threads before after after/before bytes
    median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    for threads in $(printf '%s\n' 1 2 "$count" | sort -nu) 0; do
        : >"$scratch/before.times"
        : >"$scratch/after.times"
        for ((round = 0; round < rounds; ++round)); do
            for which in before after; do
                start=$(date +%s%N)
                taskset -c "$cpus" "${!which}" --frames 360 --step 1 --threads "$threads" --quiet \
                    -o "$scratch/$which.gif"
                echo "$(($(date +%s%N) - start))" >>"$scratch/$which.times"
            done
        done
        b=$(median <"$scratch/before.times")
        a=$(median <"$scratch/after.times")
        same=differ
        cmp -s "$scratch/before.gif" "$scratch/after.gif" && same=same
        label="$threads"
        [ "$threads" = 0 ] && label="0 (the default)"
        awk -v l="$label" -v b="$b" -v a="$a" -v s="$same" \
            'BEGIN { printf "  %-22s %8.3f s %8.3f s %7.2fx  %s\n", l, b / 1e9, a / 1e9, a / b, s }'
    done
    echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
    exit 0
fi

build=${1:-build/bench}
frames=360

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALEIDO_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target redraw_bench export_bench palette_bench net_bench \
    window_bench pictureload_bench gltf_bench kaleidozyklus-export >/dev/null

# A screen that holds the window at its design size.
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/offscreen-screen.json"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 0700 "$XDG_RUNTIME_DIR"
# Files go to memory where there is a tmpfs, so that the figures are the
# exporter's and not the disk's; one run to the disk shows what that costs.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
disk=$(mktemp -d)
trap 'rm -rf "$scratch" "$disk"' EXIT

cores=$(nproc)
echo "Machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The offscreen platform complains about window hints it cannot honour.
# Nine rounds of each, shuffled, and their medians: on a shared machine a slow
# spell would otherwise fall on one benchmark and skew its ratios.
"$build/bench/redraw_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true 2>&1 | grep -v propagateSizeHints
echo
"$build/bench/export_bench" 2>&1 | grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR
echo
"$build/bench/palette_bench" 2>&1 | grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR
echo
"$build/bench/net_bench"
echo
"$build/bench/gltf_bench"
echo "  the whole exporter, 22 links, 360 frames, first use of the count included:"
for ring in classic rigid moebius; do
    /usr/bin/time -f "  $ring: %e s, peak memory %M KiB" "$build/cli/kaleidozyklus-export" \
        --ring "$ring" --count 22 --frames 360 --quiet -o "$scratch/run.glb"
done
rm -f "$scratch/run.glb"

echo
echo "Exporter, $frames frames of 793x669, one degree apart, into $(df --output=fstype "$scratch" | tail -1):"
now() { date +%s%N; }
run() { # format threads directory [label]
    local out="$3/turn-%03d.png"
    [ "$1" = gif ] && out="$3/turn.gif"
    local start end
    start=$(now)
    "$build/cli/kaleidozyklus-export" --frames "$frames" --step 1 --threads "$2" --quiet -o "$out"
    end=$(now)
    awk -v f="$1" -v t="$2" -v n="$frames" -v ns="$((end - start))" -v label="${4:-}" \
        'BEGIN { printf "  %-4s %d thread%s %8.1f frames/s  (%.2f s)%s\n", f, t, t == 1 ? " " : "s", n / (ns / 1e9), ns / 1e9, label }'
    rm -f "$3"/turn*
}
for format in gif png; do
    for threads in 1 "$cores"; do
        run "$format" "$threads" "$scratch"
    done
done
run png "$cores" "$disk" "  to the disk, each file synced"

echo
echo "One PNG of 16384x16384 (the picture alone is 1024 MiB):"
/usr/bin/time -f "  %e s, %U s user, %S s system, peak memory %M KiB" \
    "$build/cli/kaleidozyklus-export" --size 16384x16384 --quiet -o "$scratch/big.png"
echo "  file: $(stat -c %s "$scratch/big.png") bytes"
rm -f "$scratch/big.png"

echo
echo "A GIF of 36 frames of 793x669 with the four pictures of docs/pictures, dithered:"
for threads in 1 "$cores"; do
    /usr/bin/time -f "  $threads thread(s): %e s, peak memory %M KiB" \
        "$build/cli/kaleidozyklus-export" --frames 36 --threads "$threads" --quiet \
        --picture docs/pictures/sun.png --picture docs/pictures/check.png \
        --picture docs/pictures/swirl.png --picture docs/pictures/plasma.jpg -o "$scratch/pictures.gif"
done
echo "  file: $(stat -c %s "$scratch/pictures.gif") bytes"
rm -f "$scratch/pictures.gif"

echo
# It holds each of its runs but one to the first core it may use.
"$build/bench/pictureload_bench" "$build/cli/kaleidozyklus-export"

echo
"$build/bench/window_bench" --seconds 5 2>&1 | grep -v propagateSizeHints
echo
"$build/bench/window_bench" --seconds 5 --pictures 4 --zooms 5 2>&1 | grep -v propagateSizeHints
echo
"$build/bench/window_bench" --seconds 5 --size 3840x2160 --pictures 4 --zooms 5 2>&1 | grep -v propagateSizeHints
echo
# And zoomed so that the ring fills the large screen as it fills the window.
"$build/bench/window_bench" --seconds 5 --size 3840x2160 --scale 0.2 --pictures 4 2>&1 |
    grep -v propagateSizeHints
echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
