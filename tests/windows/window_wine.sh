#!/bin/sh
# The real Windows program under Wine on a virtual screen: its window carries
# the title and the icon, its drawing surface shows the Linux exporter's
# picture pixel for pixel at the start, after a click on "Zoom in" and after
# typed settings, its count field shows its value and its heading is navy,
# and Alt+F4 ends it with status 0. (The texts are checked by the window
# tests, which run the same Windows build offscreen; the screen's fonts come
# from Wine, so they are not compared with Linux pixels.)
#
# Usage: window_wine.sh <linux kaleidozyklus-export> <wine launcher...> <kaleidozyklus.exe>
# Run under xvfb-run; needs xdotool and ImageMagick.
set -eu
exporter=$1
shift
work=$(mktemp -d)
# A Wine prefix and server of this test's own, started on this display.
export KALEIDO_WINE_PREFIX="$work/wine"
trap 'WINEPREFIX=$KALEIDO_WINE_PREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$@" --version >/dev/null 2>&1 || true
# Wine takes the system's language from the host's locale: a German one of
# the test's own (no change to the machine), so the window speaks German.
mkdir -p "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" >/dev/null 2>&1 ||
    [ -d "$work/locale/de_DE.UTF-8" ] || { echo "FAIL: cannot make a German locale" >&2; exit 1; }
export LOCPATH="$work/locale" LC_ALL=de_DE.UTF-8

# The real display: the Windows platform plugin, not the offscreen one.
env -u QT_QPA_PLATFORM "$@" >"$work/out.txt" 2>&1 &
pid=$!

fail() {
    echo "FAIL: $*" >&2
    cat "$work/out.txt" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}

window=
tries=0
until [ -n "$window" ]; do
    window=$(xdotool search --onlyvisible --name '^Kaleidozyklus$' 2>/dev/null | head -n 1 || true)
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "no window titled Kaleidozyklus"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed a window"
    sleep 0.1
done

surface=793x669
"$exporter" -o "$work/start.png"
"$exporter" --zoom 1 -o "$work/zoomed.png"
"$exporter" --count 9 --zoom 1 -o "$work/typed.png"

# Wine draws the window's frame and title itself (there is no window
# manager), so the client area starts a little inside the X window: found
# once, where the start picture lies in the window's top left corner.
tries=0
offset=
until [ -n "$offset" ]; do
    import -window "$window" "$work/window.png"
    offset=$(compare -metric AE -subimage-search \
        "$work/window.png[809x733+0+0]" "$work/start.png" null: 2>&1 |
        sed -n 's/^0 .*@ \([0-9]*\),\([0-9]*\)$/+\1+\2/p' || true)
    tries=$((tries + 1))
    [ -n "$offset" ] || [ "$tries" -lt 30 ] || fail "the start picture is not in the window"
    [ -n "$offset" ] || sleep 0.5
done
echo "client area at $offset"
x0=${offset#+}
x0=${x0%+*}
y0=${offset##*+}

# Waits until the drawing surface shows exactly the expected picture.
expect_picture() {
    tries=0
    while :; do
        import -window "$window" -crop "$surface$offset" +repage "$work/shown.png"
        differing=$(compare -metric AE "$work/shown.png" "$1" null: 2>&1 || true)
        [ "$differing" = "0" ] && return 0
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "$2: $differing pixels differ from $1"
        sleep 0.2
    done
}

# The icon reaches the X window through Wine.
xprop -id "$window" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' ||
    fail "the window has no icon"
[ -z "${KALEIDO_SCREENSHOT:-}" ] || import -window "$window" "$KALEIDO_SCREENSHOT"

# "Zoom in" sits at (24, 120) in the settings column, which starts at x = 793.
xdotool mousemove --window "$window" $((x0 + 850)) $((y0 + 132)) click 1
expect_picture "$work/zoomed.png" "after Zoom in"

# The count field's digits as drawn ("12", "9"): its text area, inside the
# frame and left of the arrow buttons, in black and white; prints how many
# glyphs (runs of columns with dark pixels) and how many dark pixels it has.
# The field must not have the focus, or the cursor would count as a glyph.
field_text() {
    import -window "$window" -crop "33x17+$((x0 + 932))+$((y0 + 37))" +repage "$work/$1.png"
    convert "$work/$1.png" -colorspace Gray -threshold 50% -depth 8 txt:- |
        awk -F '[,:]' '/^[0-9]/ && /#000000/ { dark++; column[$1] = 1 }
            END { for (x = 0; x <= 33; x++) { if (column[x] && !before) glyphs++; before = column[x] }
                  print glyphs + 0, dark + 0 }'
}
# Waits until the field shows GLYPHS glyphs, with ink enough for digits.
# (Under Wine, Qt's default GDI font engine leaves it blank.)
expect_field() {
    tries=0
    while :; do
        set -- "$1" "$2" $(field_text "$1")
        [ "$3" -eq "$2" ] && [ "$4" -ge 12 ] && return 0
        tries=$((tries + 1))
        [ "$tries" -lt 25 ] ||
            fail "the count field shows $3 glyphs of $4 dark pixels, not $2 glyphs"
        sleep 0.2
    done
}
same_field() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]
}
# The count field ("Tetraederzahl", at (136, 34) in the column): select its
# text, type a count and leave it for the next field.
type_count() {
    xdotool mousemove --window "$window" $((x0 + 956)) $((y0 + 45)) click 1
    xdotool windowfocus --sync "$window" key ctrl+a type "$1"
}

# "Zoom in" has the focus now: "12" is two glyphs.
expect_field twelve 2

# The heading "Einstellungen" (at (16, 16) in the column) in navy, not grey.
navy=$(import -window "$window" -crop "88x14+$((x0 + 809))+$((y0 + 16))" +repage -depth 8 txt:- |
    awk -F '[(),]+' '/^[0-9]/ && $3 <= 64 && $4 <= 64 && $5 >= 96 { n++ } END { print n + 0 }')
[ "$navy" -ge 20 ] || fail "the heading has $navy navy pixels"

type_count 9
expect_picture "$work/typed.png" "after typing a count of 9"
xdotool windowfocus --sync "$window" key Tab
expect_field nine 1
! same_field nine twelve || fail "the count field looks the same with 9 as with 12"

# Typed back, "12" looks as it did at the start: the field shows the value.
type_count 12
expect_picture "$work/zoomed.png" "after typing a count of 12 again"
xdotool windowfocus --sync "$window" key Tab
expect_field twelve-again 2
same_field twelve-again twelve || fail "the count field's 12 differs from the start's"

xdotool windowfocus --sync "$window" key alt+F4
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Alt+F4"
echo "Windows window end-to-end test passed"
