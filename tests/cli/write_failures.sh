#!/usr/bin/env bash
# The real exporter against what a disk, a terminal and the system can do to
# it: a disk that fills, targets that are not plain files, long names,
# standard output that fails, and signals in the middle of a picture. Every
# failure must end with status 1 (or 128 + the signal), one line naming the
# cause, the old files as they were and no temporary file left behind.
# Cases that need root (mounting, device nodes) are skipped without it.
set -u
exporter=$1
dir=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=checks.sh
. "${BASH_SOURCE%/*}/checks.sh"
root=0
[ "$(id -u)" -eq 0 ] && root=1
cleanup() {
    mountpoint -q "$dir/small" 2>/dev/null && umount "$dir/small"
    rm -rf "$dir"
}
trap cleanup EXIT

# expect NAME STATUS MESSAGE: checks the last run's status and its standard error.
expect() {
    expect_status "$1" "$2" || return
    if [ -n "$3" ] && ! grep -qF -- "$3" "$dir/err"; then
        fail "$1: expected '$3' on standard error, got: $(cat "$dir/err")"
    elif [ "$(wc -l <"$dir/err")" -gt 1 ] && [ "$2" -eq 1 ]; then
        fail "$1: more than one line: $(cat "$dir/err")"
    fi
}

run() {
    "$exporter" "$@" 2>"$dir/err"
    code=$?
}

no_temporaries() {
    if ls -A "$1" | grep -q '^\.kaleidozyklus-'; then
        fail "$2: temporary file left in $1: $(ls -A "$1")"
    fi
}

skip() {
    echo "skipped (needs root): $*"
}

# A disk that is full from the start, and one that fills during a run.
if [ "$root" -eq 1 ]; then
    mkdir "$dir/small"
    mount -t tmpfs -o size=200k tmpfs "$dir/small"
    for ext in png svg json obj gif glb; do
        echo "the old $ext" >"$dir/small/ring.$ext"
    done
    for ext in pdf svg json; do
        echo "the old net" >"$dir/small/net.$ext"
    done
    dd if=/dev/zero of="$dir/small/fill" bs=4k 2>/dev/null
    for ext in png svg json obj gif glb; do
        run --frames 2 -q -o "$dir/small/ring.$ext"
        [ "$ext" = gif ] || run -o "$dir/small/ring.$ext"
        expect "full disk, .$ext" 1 "cannot write '$dir/small/ring.$ext': No space left on device"
        [ "$(cat "$dir/small/ring.$ext")" = "the old $ext" ] || fail "full disk, .$ext: old file changed"
    done
    for ext in pdf svg json; do
        run --rigid --net --count 8 -o "$dir/small/net.$ext"
        expect "full disk, net .$ext" 1 "cannot write '$dir/small/net.$ext': No space left on device"
        [ "$(cat "$dir/small/net.$ext")" = "the old net" ] || fail "full disk, net .$ext: old file changed"
    done
    no_temporaries "$dir/small" "full disk"

    for ext in png svg json obj; do
        rm -f "$dir/small"/*
        for n in 19 30 79; do echo "keep $n" >"$dir/small/f-$n.$ext"; done
        run --frames 80 -q -o "$dir/small/f-%02d.$ext"
        expect "filling disk, .$ext" 1 "No space left on device; frame "
        written=$(sed -n 's/.* \([0-9]*\) written before it$/\1/p' "$dir/err")
        for n in 19 30 79; do
            if [ "$n" -gt "${written:-0}" ] && [ "$(cat "$dir/small/f-$n.$ext")" != "keep $n" ]; then
                fail "filling disk, .$ext: f-$n touched after frame $written failed"
            fi
        done
        for ((k = 0; k < ${written:-0}; k++)); do
            f=$(printf '%s/small/f-%02d.%s' "$dir" "$k" "$ext")
            case $ext in
            png) tail -c 8 "$f" | od -An -c | grep -q 'I   E   N   D' || fail "$f is not whole" ;;
            svg) tail -c 7 "$f" | grep -q '</svg>' || fail "$f is not whole" ;;
            json) tail -c 2 "$f" | grep -q '}' || fail "$f is not whole" ;;
            obj) [ -s "$f" ] || fail "$f is empty" ;;
            esac
        done
        no_temporaries "$dir/small" "filling disk, .$ext"
    done
    umount "$dir/small"
else
    skip "a small tmpfs that is full or fills"
fi

# Targets that are not regular files are written into, never replaced.
mkfifo "$dir/fifo"
cat "$dir/fifo" >"$dir/from-fifo" &
run -o "$dir/fifo"
wait
expect "FIFO" 0 ""
[ -p "$dir/fifo" ] || fail "the FIFO was replaced"
head -c 1 "$dir/from-fifo" | grep -q '{' || fail "the FIFO did not carry the JSON"
run -o /dev/stdout >"$dir/stdout.json"
expect "/dev/stdout" 0 ""
cmp -s "$dir/stdout.json" "$dir/from-fifo" || fail "/dev/stdout did not get the JSON"
if [ "$root" -eq 1 ]; then
    mknod "$dir/null" c 1 3
    ln -s "$dir/null" "$dir/link-to-null"
    for target in "$dir/null" "$dir/link-to-null" /dev/null; do
        run -o "$target"
        expect "device $target" 0 ""
        [ -c "$target" ] || fail "$target is no longer a character device"
    done
    [ -L "$dir/link-to-null" ] || fail "the link to the device was replaced"
else
    skip "device nodes made with mknod, -o /dev/null"
fi
no_temporaries "$dir" "odd targets"

# The longest legal name, twice: the temporary name must not grow with it.
long="$dir/$(printf 'n%.0s' $(seq 251)).png"
for round in 1 2; do
    run -o "$long"
    expect "255-byte name, run $round" 0 ""
done
no_temporaries "$dir" "255-byte name"

# Standard output that cannot be written.
for args in "-o -" "--help" "--version"; do
    # shellcheck disable=SC2086
    "$exporter" $args >/dev/full 2>"$dir/err"
    code=$?
    expect "$args into /dev/full" 1 "write error on standard output: No space left on device"
done
"$exporter" -o - >&- 2>"$dir/err"
code=$?
expect "closed standard output" 1 "write error on standard output: Bad file descriptor"
(
    trap '' PIPE
    "$exporter" -o - 2>"$dir/err" | true
    exit "${PIPESTATUS[0]}"
)
code=$?
expect "closed pipe, SIGPIPE ignored" 1 "write error on standard output: Broken pipe"

# Signals in the middle of a frame: the stop must come within a second even
# on the largest surface, and leave nothing behind. The bound checked is a
# generous one for loaded machines; the figure is printed.
mkdir "$dir/signals"
stop_after() { # SIGNAL SECONDS|drawing NAME ARGS...
    local signal=$1 wait=$2 name=$3
    shift 3
    "$exporter" "$@" 2>"$dir/err" &
    local pid=$!
    if [ "$wait" = drawing ]; then
        # A single picture can be done within a second or two on a fast
        # machine: the signal goes once its 1 GiB is being drawn into.
        local rss=0 tries=0
        while [ "$rss" -lt 524288 ] && [ "$tries" -lt 500 ] && kill -0 "$pid" 2>/dev/null; do
            rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
            rss=${rss:-0}
            tries=$((tries + 1))
            sleep 0.01
        done
    else
        sleep "$wait"
    fi
    local start
    start=$(date +%s%N)
    kill -"$signal" "$pid"
    wait "$pid"
    code=$?
    local took=$((($(date +%s%N) - start) / 1000000))
    echo "$name: stopped ${took} ms after SIG$signal"
    [ "$took" -le 5000 ] || fail "$name: took $took ms to stop"
}
stop_after HUP 1 "SIGHUP during a GIF" --frames 100000 --size 2000x2000 -q -o "$dir/signals/t.gif"
expect "SIGHUP during a GIF" 129 "stopped; "
big=(--size 16384x16384 -q)
stop_after INT drawing "Ctrl+C, one 16384x16384 PNG" "${big[@]}" -o "$dir/signals/big.png"
expect "Ctrl+C, one PNG" 130 "stopped; "
stop_after INT 2 "Ctrl+C, 16384x16384 PNG frames" "${big[@]}" --frames 100000 -o "$dir/signals/f-%d.png"
expect "Ctrl+C, PNG frames" 130 "stopped; "
stop_after INT 2 "Ctrl+C, 16384x16384 GIF" "${big[@]}" --frames 100000 -o "$dir/signals/big.gif"
expect "Ctrl+C, GIF" 130 "stopped; "
stop_after TERM 2 "SIGTERM, 16384x16384 GIF" "${big[@]}" --frames 100000 -o "$dir/signals/big.gif"
expect "SIGTERM, GIF" 143 "stopped; "
rm -f "$dir/signals"/f-*.png # whole frames finished before the stop may stay
[ -z "$(ls -A "$dir/signals")" ] || fail "signals left: $(ls -A "$dir/signals")"

[ "$failures" -eq 0 ] && echo "all write failure cases passed"
exit $((failures > 0))
