#!/usr/bin/env bash
# Builds the exporter of an earlier commit (HEAD~ unless one is named) and of
# the working tree, runs both over the README's examples and a table of
# settings in every format, and compares what they leave byte for byte:
# every file written, standard output, the messages and the exit status.
# Progress lines carry times and are left out of the messages compared.
#
#   tools/compare-outputs.sh [REV]
#
# KALEIDO_COMPARE_PRESET picks the build (release, the default, or dev). The
# earlier commit is checked out and built in a temporary folder that goes
# when the script ends; the working tree's exporter is built in
# build/compare-PRESET, so a second run only builds what changed.
# KALEIDO_COMPARE_KEEP=FOLDER keeps both sets of outputs there, to look at.
# KALEIDO_COMPARE_OLD=EXPORTER compares against an exporter built before
# (kept outside any build folder) instead of building REV.
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-HEAD~}
preset=${KALEIDO_COMPARE_PRESET:-release}
jobs=${JOBS:-2}
started=$SECONDS

commit=$(git rev-parse --verify --quiet "$rev^{commit}") ||
    { echo "compare-outputs.sh: $rev names no commit" >&2; exit 2; }
scratch=$(mktemp -d)
earlier=$scratch/tree
cleanup() {
    git worktree remove --force "$earlier" >/dev/null 2>&1 || true
    rm -rf "$scratch"
    git worktree prune
}
trap cleanup EXIT

# build_exporter SOURCE BUILD: builds the exporter alone and prints its path,
# wherever that commit's layout puts it.
build_exporter() {
    local source=$1 build=$2
    (cd "$source" && cmake --preset "$preset" -B "$build" -DBUILD_TESTING=OFF \
        -DKALEIDO_BENCHMARKS=OFF >"$scratch/configure.log" 2>&1) ||
        { tail -30 "$scratch/configure.log" >&2; echo "FAIL: configuring $source" >&2; exit 2; }
    cmake --build "$build" -j "$jobs" --target kaleidozyklus-export >"$scratch/build.log" 2>&1 ||
        { tail -30 "$scratch/build.log" >&2; echo "FAIL: building $source" >&2; exit 2; }
    find "$build" -name kaleidozyklus-export -type f -perm -u+x -print -quit
}

if [ -n "${KALEIDO_COMPARE_OLD:-}" ]; then
    old=$(realpath "$KALEIDO_COMPARE_OLD")
    commit=${KALEIDO_COMPARE_OLD}
    echo "Comparing against $old"
else
    echo "Building the exporter of $(git log -1 --format='%h %s' "$commit")"
    git worktree add --detach "$earlier" "$commit" >/dev/null 2>&1
    old=$(build_exporter "$earlier" "$scratch/build")
fi
echo "Building the exporter of the working tree"
new=$(build_exporter "$PWD" "$PWD/build/compare-$preset")
[ -x "$old" ] && [ -x "$new" ] || { echo "FAIL: an exporter is missing" >&2; exit 2; }

# The README's pictures, named by absolute paths (each case runs in a folder
# of its own).
pics=$PWD/docs/pictures
four="--picture $pics/sun.png --picture $pics/check.png@45 --picture $pics/swirl.png@200"
four+=" --picture $pics/plasma.jpg@270"
two="--picture $pics/plasma.jpg@90 --picture $pics/sun.png"

# One case a line: a name, then the exporter's arguments as shell words
# (a redirection of standard output may end them). Each runs in a folder of
# its own, where its files are named relative to it and a folder taken.png
# stands in the way of a file.
cases=(
    # The README's examples.
    "readme-start :: -o ring.png"
    "readme-six :: --count 6 --turn 45 --size 400x400 -o six.svg"
    "readme-stdout :: --zoom 5 --elevation 30 -o -"
    "readme-obj :: --count 20 --edge 80 -o ring.obj"
    "readme-picture :: --turn 25 -o kaleidozyklus.png"
    "readme-gif :: --frames 180 --size 400x340 --zoom -8 -o turn.gif"
    "readme-frames :: --frames 360 --step 1 -q -o turn-%03d.png"
    # A run of pictures: numbered files in every format, GIFs.
    "frames-svg :: --frames 7 --step 3 --count 7 -q -o f-%02d.svg"
    "frames-json :: --frames 12 --turn 350 --count 1 -q -o t%d.json"
    "frames-obj :: --frames 5 --reverse --count 22 -q -o o-%03d.obj"
    "frames-png :: --frames 22 --count 12 --size 300x200 --threads 1 -q -o p-%04d.png"
    "frames-percent :: --frames 3 -q -o '100%%-%d.svg'"
    "frames-one :: --frames 1 -o single.png"
    "frames-one-numbered :: --frames 1 -o n-%03d.json"
    "gif-22 :: --frames 12 --count 22 --size 320x240 --elevation 20 -q -o a.gif"
    "gif-reverse :: --frames 7 --reverse --step 5 --count 1 --size 200x200 -q -o r.gif"
    "gif-empty :: --frames 4 --count 0 --size 64x48 -q -o e.gif"
    "gif-one :: --size 150x100 --turn 33 -o one.gif"
    "gif-threads :: --frames 9 --threads 3 --zoom 4 --size 500x420 -q -o th.gif"
    # Standard output and the streams a shell hands over.
    "stdout-json :: --count 7 --turn 200 -o -"
    "stdout-full :: -o - >/dev/full"
    "stdout-help :: --help"
    "stdout-help-full :: --help >/dev/full"
    "stdout-version :: --version"
    # Failures: the messages and statuses must be the same too.
    "fail-missing-folder :: -o no/such/ring.png"
    "fail-folder-in-the-way :: -o taken.png"
    "fail-gif-missing-folder :: --frames 3 -o no/such/t.gif"
    "fail-frames-missing-folder :: --frames 3 -o no/such/t-%d.png"
    "fail-no-number :: --frames 2 -o turn.png"
    "fail-bad-pattern :: --frames 2 -o turn-%s.png"
    "fail-two-numbers :: --frames 1 -o turn-%d-%d.png"
    "fail-frames-stdout :: --frames 2 -o -"
    "fail-unknown-option :: --colour red -o a.png"
    "fail-bad-number :: --count twelve -o a.png"
    "fail-range :: --frames 100001 -o a.gif"
    "fail-no-output :: --count 8"
    "fail-extension :: -o ring.bmp"
    "fail-empty-png :: --size 0x0 -o a.png"
    # The rigid ring, its paper net and the pictures on the faces.
    "rigid-gif :: --rigid --frames 9 --step 7 --count 10 --size 320x240 -q -o r.gif"
    "rigid-frames :: --rigid --frames 4 --count 22 --size 200x150 -q -o r-%d.png"
    "fail-rigid-odd :: --rigid --count 7 -o r.png"
    "fail-net-classic :: --net --count 8 -o n.pdf"
    "fail-pdf-picture :: --count 8 -o n.pdf"
    "fail-net-too-large :: --rigid --net --hinge-mm 400 -o n.pdf"
    "fail-picture-missing :: --picture no/such.png -o p.png"
    "fail-picture-not-one :: --picture $pics/../../README.md -o p.png"
    "pictures-gif :: --frames 6 --step 15 --size 320x240 $four -q -o p.gif"
    "pictures-rigid-gif :: --rigid --count 8 --frames 5 --step 20 --size 300x200 $four -q -o p.gif"
    "pictures-frames :: --frames 3 --step 30 --count 6 --size 240x200 $four -q -o p-%d.svg"
    # The Moebius ring: runs, its failures, its net and its pictures.
    "moebius-gif :: --ring moebius --frames 9 --step 11 --count 9 --size 320x240 -q -o m.gif"
    "moebius-frames :: --ring moebius --frames 4 --count 22 --size 200x150 -q -o m-%d.png"
    "moebius-frames-json :: --ring moebius --frames 3 --step 40 --count 7 -q -o m-%d.json"
    "moebius-stdout :: --ring=moebius --count 13 --turn 77 -o -"
    "pictures-moebius-gif :: --ring moebius --count 10 --frames 5 --step 20 --size 300x200 $four -q -o p.gif"
    "fail-moebius-six :: --ring moebius --count 6 -o m.png"
    "fail-moebius-many :: --ring moebius --count 23 -o m.svg"
    "fail-moebius-rigid :: --rigid --ring moebius -o m.png"
    "fail-ring-unknown :: --ring twisted -o m.png"
    "fail-net-moebius-png :: --ring moebius --net --count 8 -o n.png"
    # The ring to print in 3D, and its refusals.
    "print-rigid-3mf :: --ring rigid --count 8 -o r.3mf"
    "print-moebius-stl :: --ring moebius --count 9 --hinge-mm 30 -o r.stl"
    "fail-print-classic :: --count 8 -o r.3mf"
    "fail-print-clearance :: --clearance-mm 1 -o r.png"
)
# The paper net of both rings that fold, in every format, on both papers,
# with and without pictures.
nets=(
    "net6 :: --rigid --net --count 6"
    "net8 :: --rigid --net --count 8 --paper letter --turn 30"
    "net12-pictures :: --rigid --net --count 12 --elevation 30 $four"
    "net22-hinge :: --rigid --net --count 22 --hinge-mm 25 --paper letter $two"
    "net10-pages :: --rigid --net --count 10 --hinge-mm 70 --edge 80"
    "mnet7 :: --ring moebius --net --count 7"
    "mnet12-pictures :: --ring moebius --net --count 12 --paper letter --elevation 30 $four"
    "mnet22-hinge :: --ring moebius --net --count 22 --hinge-mm 25 $two"
)
for line in "${nets[@]}"; do
    name=${line%% :: *}
    args=${line#* :: }
    for format in pdf svg json; do
        cases+=("$name-$format :: $args -o net.$format")
    done
done

# Settings in every format: counts 0, 1, 7, 12 and 22 and the clamped ones
# beyond, elevations, turns and zooms at and beyond the controls' ranges,
# surfaces from one pixel up, the exact scale and the pixel ratio.
settings=(
    "c0 :: --count 0 --elevation 60 --turn 0"
    "c1 :: --count 1 --elevation 30 --turn 25 --size 400x340"
    "c7 :: --count 7 --elevation 90 --turn 180 --zoom 5 --size 200x600"
    "c12 :: --count 12 --elevation 0 --turn 359 --zoom -8"
    "c22 :: --count 22 --elevation 45 --turn 91 --edge 60 --size 1000x3"
    "c6-zoomed :: --count 6 --zoom 12 --turn 45 --size 1x1"
    "c20-far :: --count 20 --zoom -20 --turn 720 --edge 200"
    "clamped-low :: --count -3 --elevation -45 --turn -90"
    "clamped-high :: --count 2147483647 --elevation 120 --edge 2147483647 --zoom 140"
    "empty-surface :: --count 8 --size 0x0"
    "scale :: --count 10 --scale 0.8264462809917356 --pixel-ratio 2 --size 1586x1338"
    "ratio :: --count 14 --scale 3.5 --pixel-ratio 1.5 --turn 300 --size 640x480"
    "rigid6 :: --rigid --count 6 --turn 45 --elevation 20"
    "rigid16 :: --rigid --count 16 --turn 300 --edge 70 --size 500x500"
    "pictures :: --count 12 --turn 40 $four"
    "pictures-rigid :: --rigid --count 8 --turn 100 --elevation 30 $two"
    "moebius7 :: --ring moebius --count 7 --turn 45 --elevation 20"
    "moebius15 :: --ring moebius --count 15 --turn 200 --edge 70 --size 500x500 --zoom 3"
    "moebius22 :: --ring moebius --count 22 --turn 359 --elevation 90 --reverse"
    "pictures-moebius :: --ring moebius --count 11 --turn 100 --elevation 30 $two"
)
for line in "${settings[@]}"; do
    name=${line%% :: *}
    args=${line#* :: }
    for format in png svg json obj; do
        cases+=("$name-$format :: $args -o picture.$format")
    done
done

# run EXPORTER FOLDER ARGS: runs one case into FOLDER. A PDF's creation
# date is the one thing allowed to differ, and Qt's hash seed is fixed so
# that an exporter that embeds fonts in hash order still writes one order.
run() {
    local exporter=$1 folder=$2 args=$3
    mkdir -p "$folder/taken.png"
    (cd "$folder" && eval "QT_HASH_SEED=0 \"\$exporter\" $args" >stdout 2>stderr.raw
        echo $? >status) || true
    find "$folder" -name '*.pdf' -type f \
        -exec perl -pi -e 's{/CreationDate \(D:[0-9]{14}Z\)}{/CreationDate (D:00000000000000Z)}g' {} +
    grep -Ev '^kaleidozyklus-export: [0-9]+(/[0-9]+)? frames' "$folder/stderr.raw" \
        >"$folder/stderr" || true
    rm "$folder/stderr.raw"
}

echo "Running ${#cases[@]} cases with both"
failed=()
files=0
bytes=0
for line in "${cases[@]}"; do
    name=${line%% :: *}
    args=${line#* :: }
    run "$old" "$scratch/old/$name" "$args"
    run "$new" "$scratch/new/$name" "$args"
    if ! diff -r "$scratch/old/$name" "$scratch/new/$name" >"$scratch/$name.diff" 2>&1; then
        failed+=("$name")
        echo "FAIL $name ($args):"
        sed 's/^/    /' "$scratch/$name.diff" | head -20
    fi
    files=$((files + $(find "$scratch/new/$name" -type f | wc -l)))
    bytes=$((bytes + $(du -sb "$scratch/new/$name" | cut -f1)))
done

if [ -n "${KALEIDO_COMPARE_KEEP:-}" ]; then
    mkdir -p "$KALEIDO_COMPARE_KEEP"
    cp -r "$scratch/old" "$scratch/new" "$KALEIDO_COMPARE_KEEP/"
fi
elapsed=$((SECONDS - started))
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAIL: ${#failed[@]} of ${#cases[@]} cases differ from $(git rev-parse --short "$commit" 2>/dev/null || echo "$commit"):" \
        "${failed[*]} (${elapsed} s)"
    exit 1
fi
echo "PASS: ${#cases[@]} cases, $files files and $bytes bytes the same as" \
    "$(git rev-parse --short "$commit" 2>/dev/null || echo "$commit") (${elapsed} s)"
