#!/usr/bin/env bash
# The real exporter against --picture inputs that are no picture file or
# never end: devices, a huge sparse file, pipes with and without a writer,
# a folder, and a name that is not UTF-8. Each is refused at once with
# status 2 and one line, or read; a stop request ends a read that waits,
# with 128 + the signal. The second argument, "limited", adds the runs
# under an address-space limit (not with the sanitizers' shadow memory).
set -u
exporter=$1
limited=${2:-}
dir=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=checks.sh
. "${BASH_SOURCE%/*}/checks.sh"
writer=
cleanup() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

# expect NAME STATUS TEXT: the last run's status, and one line holding TEXT.
expect() {
    expect_status "$1" "$2" || return
    if [ "$(wc -l <"$dir/err")" -ne 1 ]; then
        fail "$1: not one line: $(cat "$dir/err")"
    elif ! grep -qF -- "$3" "$dir/err"; then
        fail "$1: expected '$3', got: $(cat "$dir/err")"
    fi
}

# A hang is caught by the bound; it is not a speed goal.
run() {
    timeout -s KILL 20 "$exporter" -q "$@" -o "$dir/ring.png" 2>"$dir/err"
    code=$?
}

png_start() { printf '\211PNG\r\n\032\n'; }
truncate -s 2G "$dir/sparse"
png_start >"$dir/sparse.png" && truncate -s 2G "$dir/sparse.png"
mkdir "$dir/folder"
mkfifo "$dir/fifo"

cases="/dev/zero|is neither a PNG nor a JPEG file
/dev/urandom|is neither a PNG nor a JPEG file
/dev/null|is empty
$dir/sparse|is neither a PNG nor a JPEG file
$dir/sparse.png|is over 1024 MiB, too large a file for a picture
$dir/folder|Is a directory
$dir/fifo|is empty"
while IFS='|' read -r input text; do
    run --picture "$input"
    expect "$input" 2 "$text"
    if [ "$limited" = limited ]; then
        (ulimit -v 600000 && exec timeout -s KILL 20 "$exporter" -q --picture "$input" \
            -o "$dir/ring.png") 2>"$dir/err"
        code=$?
        expect "$input (ulimit -v 600000)" 2 "$text"
    fi
done <<<"$cases"
[ -e "$dir/ring.png" ] && fail "a refused picture left $dir/ring.png"

# A pipe whose writer sends the start of a PNG and then nothing: the
# reading waits for the rest until a stop request ends it.
for signal in INT TERM; do
    rm -f "$dir/stall" && mkfifo "$dir/stall"
    (png_start && exec sleep 60) >"$dir/stall" &
    writer=$!
    "$exporter" -q --picture "$dir/stall" -o "$dir/ring.png" 2>"$dir/err" &
    run=$!
    sleep 0.5
    kill -s "$signal" "$run"
    # Well within a second; the bound only catches a hang.
    for _ in $(seq 50); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$run" 2>/dev/null; then
        kill -s KILL "$run"
        fail "a stalled pipe and SIG$signal: still running 5 s later"
    fi
    wait "$run"
    code=$?
    kill "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
    writer=
    [ "$signal" = INT ] && want=130 || want=143
    expect "a stalled pipe and SIG$signal" "$want" "stopped"
done

# The bytes of a name as the system gives them, UTF-8 or not.
"$exporter" -q --size 60x40 -o "$dir/picture.png" || fail "no picture to lay on"
odd=$(printf '%s/bild-\377\376.png' "$dir")
cp "$dir/picture.png" "$odd"
run --picture "$odd"
[ "$code" -eq 0 ] || fail "a name that is not UTF-8: exit $code, said: $(cat "$dir/err")"

[ "$failures" -eq 0 ] || exit 1
echo "every picture input ended as it should"
