#!/bin/sh
# The Windows window program's print code under Wine, to Qt's own PDF
# output: the net's PDF has the paper's size, the net's page count, and a
# scale bar 50 mm long when rendered at 254 dpi (500 px +- 2).
#
# Usage: print_wine.sh <printnet.exe> <scalebar.exe> <windows launcher...>
# where the launcher words followed by a program and its arguments run it.
set -eu
printnet=$1 scalebar=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for case in "A4 8 0 595x842" "Letter 8 0 612x792" "A4 6 80 595x842"; do
    # The launcher stays in "$@"; the case goes into variables.
    paper=$(echo "$case" | cut -d' ' -f1) count=$(echo "$case" | cut -d' ' -f2)
    hinge=$(echo "$case" | cut -d' ' -f3) size=$(echo "$case" | cut -d' ' -f4)
    name=$paper-$count-$hinge
    pages=$("$@" "$printnet" --pdf "Z:$work/$name.pdf" --paper "$paper" --count "$count" \
        --hinge "$hinge" | tr -d '\r')
    [ -s "$work/$name.pdf" ] || { echo "FAIL: $name: no PDF" >&2; status=1; continue; }
    got_size=$(pdfinfo "$work/$name.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1x\2/p')
    got_pages=$(pdfinfo "$work/$name.pdf" | sed -n 's/^Pages: *//p')
    pdftoppm -r 254 -f 1 -l 1 -png "$work/$name.pdf" "$work/page-$name" 2>/dev/null
    bar=$("$@" "$scalebar" "Z:$(ls "$work"/page-"$name"*.png)" | tr -d '\r')
    echo "$name: $got_size pt, $got_pages pages (the net has $pages), scale bar $bar px"
    [ "$got_size" = "$size" ] || { echo "FAIL: $name: page size $got_size, not $size" >&2; status=1; }
    [ "$got_pages" = "$pages" ] || { echo "FAIL: $name: $got_pages pages, not $pages" >&2; status=1; }
    [ "$bar" -ge 498 ] && [ "$bar" -le 502 ] ||
        { echo "FAIL: $name: the scale bar is $bar px at 254 dpi, not 500 +- 2" >&2; status=1; }
done
exit $status
