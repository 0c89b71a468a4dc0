#!/bin/sh
# The Windows exporter against the Linux one: for every count from 0 to 22,
# every count of the rigid ring and of the Moebius ring, each with its own
# elevation, edge, zoom and size, and 24 turning angles a run, both write
# PNG, SVG, JSON and OBJ files, GIFs and binary glTF files, PNG, SVG and
# glTF files with pictures on the faces, the Moebius ring's net as JSON and
# rings to print as 3MF and STL, and every file must be the same bytes.
#
# Usage: same_results.sh <linux kaleidozyklus-export> <windows launcher...>
# where the launcher words followed by an argument list run the Windows
# exporter (for example: wine-run.sh ... kaleidozyklus-export.exe).
set -eu
linux=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pick() { # pick INDEX WORDS...: the word at INDEX modulo the number of words
    i=$1
    shift
    eval "echo \${$((i % $# + 1))}"
}

compared=0
failed=0
# One line of settings a case: every count from 0 to 22, then the rigid
# rings, whose poses are solved once per count, then the Moebius rings, each
# count's modulus and poses solved from Jacobi's functions.
cases=$(
    for count in $(seq 0 22); do
        elevation=$(pick "$count" 60 -90 0 1 89 90 -45 135 30 -1 359)
        edge=$(pick "$count" 120 1 60 255 7 1000 33)
        zoom=$(pick "$count" 0 1 -3 5 -1 8 2 -6)
        size=$(pick "$count" 793x669 200x160 1x1 1280x720 333x777 64x4096 2x3)
        echo "--count $count --elevation $elevation --edge $edge --zoom $zoom --size $size"
    done
    for count in $(seq 6 2 22); do
        elevation=$(pick "$count" 60 0 89 -45 30)
        edge=$(pick "$count" 120 60 255 -7 1000)
        zoom=$(pick "$count" 0 -3 5 -6 1)
        size=$(pick "$count" 793x669 200x160 1280x720 333x777)
        echo "--rigid --count $count --elevation $elevation --edge $edge --zoom $zoom --size $size"
    done
    for count in $(seq 7 22); do
        elevation=$(pick "$count" 60 0 89 -45 30 90)
        edge=$(pick "$count" 120 60 255 -7 1000)
        zoom=$(pick "$count" 0 -3 5 -6 1 -1)
        size=$(pick "$count" 793x669 200x160 1280x720 333x777)
        echo "--ring moebius --count $count --elevation $elevation --edge $edge --zoom $zoom --size $size"
    done
)

blanks=$IFS
IFS='
'
for settings in $cases; do
    IFS=$blanks
    for format in png svg json obj; do
        mkdir -p "$work/linux" "$work/windows"
        rm -f "$work"/linux/* "$work"/windows/*
        # 24 angles, 15 degrees apart, in one run of each program.
        # shellcheck disable=SC2086
        "$linux" -q $settings --frames 24 --step 15 -o "$work/linux/f-%02d.$format" ||
            { echo "FAIL: the Linux exporter ended with status $? for $settings" >&2; exit 1; }
        # The Windows program writes into the same folder through Wine's Z:
        # drive, so both see the same names.
        # shellcheck disable=SC2086
        "$@" -q $settings --frames 24 --step 15 -o "Z:$work/windows/f-%02d.$format" ||
            { echo "FAIL: the Windows exporter ended with status $? for $settings" >&2; exit 1; }
        for file in "$work"/linux/*; do
            compared=$((compared + 1))
            name=$(basename "$file")
            if ! cmp -s "$file" "$work/windows/$name"; then
                failed=$((failed + 1))
                echo "DIFFERENT: $name of $settings" >&2
                [ -f "$work/windows/$name" ] || echo "  (the Windows exporter wrote none)" >&2
                if [ "$format" = json ] && [ -f "$work/windows/$name" ]; then
                    diff "$file" "$work/windows/$name" | head -6 >&2 || true
                fi
            fi
        done
        [ "$(ls "$work/windows" | wc -l)" -eq 24 ] ||
            { echo "FAIL: the Windows exporter wrote $(ls "$work/windows" | wc -l) files of 24" >&2; exit 1; }
    done
    # The same turn in 3D, one file holding all 24 as its animation.
    # shellcheck disable=SC2086
    "$linux" -q $settings --frames 24 --step 15 -o "$work/linux/turn.glb"
    # shellcheck disable=SC2086
    "$@" -q $settings --frames 24 --step 15 -o "Z:$work/windows/turn.glb"
    compared=$((compared + 1))
    cmp -s "$work/linux/turn.glb" "$work/windows/turn.glb" ||
        { failed=$((failed + 1)); echo "DIFFERENT: turn.glb of $settings" >&2; }
done

# The rings to print, 3MF (through each build's libzip and zlib) and STL,
# in the print pose and turned.
for ring in "--ring rigid --count 6" "--ring rigid --count 22 --turn 77" \
    "--ring moebius --count 7 --clearance-mm 0.45" "--ring moebius --count 22 --hinge-mm 30"; do
    for format in 3mf stl; do
        # shellcheck disable=SC2086
        "$linux" -q $ring -o "$work/linux/ring.$format"
        # shellcheck disable=SC2086
        "$@" -q $ring -o "Z:$work/windows/ring.$format"
        compared=$((compared + 1))
        cmp -s "$work/linux/ring.$format" "$work/windows/ring.$format" ||
            { failed=$((failed + 1)); echo "DIFFERENT: ring.$format of $ring" >&2; }
    done
done

# Turning GIFs, every frame through the palette and the compressor.
for ring in "--count 9" "--rigid --count 6" "--ring moebius --count 7"; do
    # shellcheck disable=SC2086
    "$linux" -q $ring --size 300x240 --frames 90 -o "$work/linux/turn.gif"
    # shellcheck disable=SC2086
    "$@" -q $ring --size 300x240 --frames 90 -o "Z:$work/windows/turn.gif"
    compared=$((compared + 1))
    cmp -s "$work/linux/turn.gif" "$work/windows/turn.gif" ||
        { failed=$((failed + 1)); echo "DIFFERENT: turn.gif of $ring" >&2; }
done

# Pictures on the faces: the same pixels from the same PNG and JPEG files,
# the JPEG decoded by each build's own libjpeg. (The JSON names the files,
# whose paths the two programs spell differently.)
"$linux" -q --count 7 --turn 20 --size 240x180 -o "$work/picture.png"
pictures="--picture $work/picture.png"
windowsPictures="--picture Z:$work/picture.png"
if command -v convert >/dev/null; then
    convert "$work/picture.png" -quality 85 "$work/picture.jpg"
    pictures="$pictures --picture $work/picture.jpg@120"
    windowsPictures="$windowsPictures --picture Z:$work/picture.jpg@120"
    # A photo as a phone stores it: large, so that it is decoded at a
    # fraction of its size, and lying on its side with an EXIF orientation
    # (6: turn a quarter clockwise) put in right after the JPEG's start.
    convert "$work/picture.png" -resize 2400x1800! -quality 85 "$work/large.jpg"
    {
        head -c 2 "$work/large.jpg"
        # (Octal escapes: a POSIX printf knows no others.)
        printf '\377\341\000\042Exif\000\000MM\000\052\000\000\000\010'
        printf '\000\001\001\022\000\003\000\000\000\001\000\006\000\000\000\000\000\000'
        tail -c +3 "$work/large.jpg"
    } >"$work/phone.jpg"
    pictures="$pictures --picture $work/phone.jpg@240"
    windowsPictures="$windowsPictures --picture Z:$work/phone.jpg@240"
fi
for ring in "--count 12" "--rigid --count 8 --zoom -2" "--ring moebius --count 9 --zoom -1"; do
    # shellcheck disable=SC2086
    "$linux" -q $ring $pictures --size 400x300 --frames 9 --step 40 -o "$work/linux/p.glb"
    # shellcheck disable=SC2086
    "$@" -q $ring $windowsPictures --size 400x300 --frames 9 --step 40 -o "Z:$work/windows/p.glb"
    compared=$((compared + 1))
    cmp -s "$work/linux/p.glb" "$work/windows/p.glb" ||
        { failed=$((failed + 1)); echo "DIFFERENT: p.glb of $ring with pictures" >&2; }
    for format in png svg; do
        # shellcheck disable=SC2086
        "$linux" -q $ring $pictures --size 400x300 --frames 4 --step 40 \
            -o "$work/linux/p-%d.$format"
        # shellcheck disable=SC2086
        "$@" -q $ring $windowsPictures --size 400x300 --frames 4 --step 40 \
            -o "Z:$work/windows/p-%d.$format"
        for k in 0 1 2 3; do
            compared=$((compared + 1))
            cmp -s "$work/linux/p-$k.$format" "$work/windows/p-$k.$format" ||
                { failed=$((failed + 1)); echo "DIFFERENT: p-$k.$format of $ring with pictures" >&2; }
        done
    done
done

# The Moebius ring's paper nets: the layout, which the PDF and the SVG
# print with each system's fonts.
for count in 7 12 22; do
    for format in json; do
        "$linux" -q --ring moebius --count "$count" --net -o "$work/linux/net.$format"
        "$@" -q --ring moebius --count "$count" --net -o "Z:$work/windows/net.$format"
        compared=$((compared + 1))
        cmp -s "$work/linux/net.$format" "$work/windows/net.$format" ||
            { failed=$((failed + 1)); echo "DIFFERENT: net.$format of the Moebius ring of $count" >&2; }
    done
done

echo "$compared files compared, $failed different"
[ "$failed" -eq 0 ]
