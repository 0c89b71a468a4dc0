#!/bin/sh
# The real program on a virtual screen: it shows the window with the start
# picture, redraws on a click on "Zoom in", on a wheel notch and a drag on the
# surface, saves with Ctrl+S what the exporter writes, opens the surface's menu
# on a right click, shows the rigid ring of 22 whole after a switch and a
# count change, and exits with 0 when its window is closed; then once more
# at a scale factor of 1.25, and within the screen at 2. The pictures are
# compared with the exporter's, pixel for pixel.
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

surface=793x669

# Waits until the drawing surface shows exactly the expected picture.
expect_picture() {
    expected=$1
    tries=0
    while :; do
        import -window "$window" -crop "$surface+0+0" +repage "$work/shown.png"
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

# One wheel notch up on the surface is one more "Zoom in".
"$exporter" --zoom 2 -o "$work/wheel.png"
xdotool mousemove --window "$window" 400 300 click 4
expect_picture "$work/wheel.png" "after a wheel notch"

# A drag of 30 pixels to the right turns the ring by 10 degrees.
"$exporter" --zoom 2 --turn 10 -o "$work/dragged.png"
xdotool mousemove --window "$window" 400 300 mousedown 1
for x in 410 420 430; do
    xdotool mousemove --window "$window" "$x" 300
done
xdotool mouseup 1
expect_picture "$work/dragged.png" "after a drag"

# Ctrl+S saves the picture shown: the same bytes as the exporter's.
xdotool windowfocus --sync "$window" key ctrl+s
dialog=$(xdotool search --sync --onlyvisible --name '^Bild speichern$' | head -n 1)
[ -n "$dialog" ] || fail "Ctrl+S opened no dialog"
xdotool windowfocus --sync "$dialog" key ctrl+a type "$work/saved.png"
xdotool key Return
tries=0
until [ -s "$work/saved.png" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || fail "Ctrl+S saved nothing"
    sleep 0.1
done
cmp -s "$work/saved.png" "$work/dragged.png" || fail "the saved picture is not the exporter's"

# A right click opens the surface's menu, a window of its own; Esc closes it.
windows_before=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
# (A press soon after a menu closed is not taken as a new one.)
sleep 1
xdotool mousemove --window "$window" 300 300 click 3
tries=0
while [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -le "$windows_before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || fail "a right click opened no menu"
    sleep 0.1
done
xdotool key Escape

# The rigid ring from the menu (its sixth entry), then 22 typed into
# "Tetraederzahl": the ring is fitted again and touches no edge of the surface.
# Once the menu of before has gone; the pointer leaves the new one first, so
# that the keys count from its top.
tries=0
while [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows_before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || fail "Escape left the menu open"
    sleep 0.1
done
# (A press soon after a menu closed is not taken as a new one.)
sleep 1
xdotool mousemove --window "$window" 300 300 click 3
tries=0
while [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -le "$windows_before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || fail "a second right click opened no menu"
    sleep 0.1
done
xdotool mousemove --window "$window" 20 650
xdotool key Down Down Down Down Down Down Return
xdotool mousemove --window "$window" 955 45 click 1
xdotool key ctrl+a
xdotool type 22
tries=0
while :; do
    import -window "$window" -crop "$surface+0+0" +repage "$work/rigid22.png"
    # The ink's box: width x height + left + top.
    box=$(convert "$work/rigid22.png" -format '%@' info:)
    set -- $(echo "$box" | sed 's/[x+]/ /g')
    if [ "$3" -gt 0 ] && [ "$4" -gt 0 ] && [ $(($3 + $1)) -lt 793 ] && [ $(($4 + $2)) -lt 669 ] &&
        [ "$1" -gt 600 ]; then
        break
    fi
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || fail "the rigid ring of 22 is not whole on the surface: ink $box"
    sleep 0.1
done

"$closer" "$window"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

# At a scale factor of 1.25 the surface shows the exporter's picture at its
# device pixels, and Ctrl+Q ends the program.
QT_SCALE_FACTOR=1.25 "$program" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Kaleidozyklus$' | head -n 1)
[ -n "$window" ] || fail "no scaled window"
"$exporter" --size 991x836 --pixel-ratio 1.25 -o "$work/scaled.png"
surface=991x836
expect_picture "$work/scaled.png" "at scale factor 1.25"
xdotool windowfocus --sync "$window" key ctrl+q
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Ctrl+Q"
# At a scale factor of 2 the window would be 1988 x 1338 device pixels: it
# opens within the 1280 x 1024 screen, title bar and settings on it.
QT_SCALE_FACTOR=2 "$program" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Kaleidozyklus$' | head -n 1)
[ -n "$window" ] || fail "no window at scale factor 2"
geometry=$(xdotool getwindowgeometry "$window")
set -- $(echo "$geometry" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
left=$1 top=$2
set -- $(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + $1)) -le 1280 ] && [ $((top + $2)) -le 1024 ] ||
    fail "at scale factor 2 the window leaves the screen: $geometry"
xdotool windowfocus --sync "$window" key ctrl+q
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status at scale factor 2"
echo "window end-to-end test passed"
