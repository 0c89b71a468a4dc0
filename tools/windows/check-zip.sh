#!/usr/bin/env bash
# check-zip.sh ARCHIVE LINUX-EXPORTER: unpacks the release archive into an
# empty folder, looks for the licence files its LIESMICH.txt names, and runs
# both programs from there in a new, empty Wine prefix, with no other DLLs on
# the search path, as on a Windows machine with nothing installed.
set -euo pipefail
trap 'echo "check-zip.sh: line $LINENO ended with status $?" >&2' ERR
archive=$1 linux=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
prefix=$work/wine
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unzip -q "$archive" -d "$work/unpacked"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
# Every licence file LIESMICH.txt names is in the archive.
for licence in $(grep -o 'licenses/[A-Za-z0-9.-]*\.txt' "$folder/LIESMICH.txt" | sort -u); do
    [ -s "$folder/$licence" ] || { echo "FAIL: LIESMICH.txt names $licence, not in the archive" >&2; exit 1; }
done
echo "the archive holds every licence file LIESMICH.txt names"

run() { "$here/wine-run.sh" /usr/lib/wine/wine64 "$prefix" -- "$@"; }
# Now and then Wine fails to make a new prefix while other Wine programs
# start: one more try, and its words for the failure.
run wineboot --init 2>"$work/wineboot.log" || {
    echo "wineboot ended with status $?; once more" >&2
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    run wineboot --init 2>"$work/wineboot.log" || { cat "$work/wineboot.log" >&2; exit 1; }
}

run "$folder/kaleidozyklus-export.exe" --version
run "$folder/kaleidozyklus.exe" --version
# Non-ASCII in the file name, through the command line and the file calls.
run "$folder/kaleidozyklus-export.exe" -q --count 7 -o "Z:$work/Würfel-7.png"
"$linux" -q --count 7 -o "$work/linux.png"
cmp "$work/Würfel-7.png" "$work/linux.png"
echo "the archive's exporter writes the Linux exporter's bytes"

# The window, with the platform plugin and style from the archive: it shows
# its window and ends with status 0 on Alt+F4.
# Wine's desktop belongs to the display its server started with: the server
# of the runs above ends first, and the window's starts on the virtual screen.
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
export XDG_RUNTIME_DIR=$work
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    env -u QT_QPA_PLATFORM "$@" & pid=$!
    tries=0
    until window=$(xdotool search --onlyvisible --name "^Kaleidozyklus\$" 2>/dev/null | head -n 1) &&
        [ -n "$window" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] && kill -0 "$pid" 2>/dev/null ||
            { echo "FAIL: the archive'"'"'s window program showed no window" >&2; exit 1; }
        sleep 0.1
    done
    sleep 1
    xdotool windowfocus --sync "$window" key alt+F4
    wait "$pid" || { echo "FAIL: the archive'"'"'s window program ended with status $?" >&2; exit 1; }
' sh "$here/wine-run.sh" /usr/lib/wine/wine64 "$prefix" -- "$folder/kaleidozyklus.exe"
echo "the archive's window program shows its window and ends with status 0"
