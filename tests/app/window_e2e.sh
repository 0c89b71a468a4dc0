#!/bin/sh
# The real program on a virtual screen: it shows the window with the start
# picture, redraws on a click on "Zoom in" and exits with 0 when its window
# is closed. The pictures are compared with the exporter's, pixel for pixel.
#
# Usage: window_e2e.sh <kaleidozyklus> <kaleidozyklus-export> <closewindow>
# Run under xvfb-run; needs xdotool and ImageMagick.
set -eu
program=$1
exporter=$2
closer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" &
pid=$!

fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}

window=$(xdotool search --sync --onlyvisible --name '^Kaleidozyklus$' | head -n 1)
[ -n "$window" ] || fail "no window titled Kaleidozyklus"

# Waits until the drawing surface shows exactly the expected picture.
expect_picture() {
    expected=$1
    tries=0
    while :; do
        import -window "$window" -crop 793x669+0+0 +repage "$work/shown.png"
        differing=$(compare -metric AE "$work/shown.png" "$expected" null: 2>&1 || true)
        [ "$differing" = "0" ] && return 0
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "$2: $differing pixels differ from $expected"
        sleep 0.1
    done
}

"$exporter" -o "$work/start.png"
"$exporter" --zoom 1 -o "$work/zoomed.png"

expect_picture "$work/start.png" "start picture"

# "Zoom in" sits at (24, 120) in the settings column, which starts at x = 793.
xdotool mousemove --window "$window" 850 132 click 1
expect_picture "$work/zoomed.png" "after Zoom in"

"$closer" "$window"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "window end-to-end test passed"
