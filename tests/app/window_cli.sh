#!/bin/sh
# The window program's command line, answered before any window opens.
#
# Usage: window_cli.sh <kaleidozyklus> <version>
set -u
program=$1
version=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Runs the program; sets status, out and err.
run() {
    out=$("$@" 2>/tmp/window_cli.$$) && status=0 || status=$?
    err=$(cat /tmp/window_cli.$$)
    rm -f /tmp/window_cli.$$
}
lines() { printf '%s\n' "$1" | wc -l; }

run "$program" --help
[ "$status" = 0 ] || fail "--help exits with $status"
case $out in *--version*-platform*) ;; *) fail "--help lists no options: $out" ;; esac

run "$program" -v
[ "$status" = 0 ] && [ "$out" = "kaleidozyklus $version" ] || fail "-v gave $status '$out'"

run "$program" -platform offscreen --bogus
[ "$status" = 1 ] || fail "--bogus exits with $status"
[ -z "$out" ] && [ "$(lines "$err")" = 1 ] || fail "--bogus says: $out$err"
case $err in "kaleidozyklus: "*bogus*) ;; *) fail "--bogus says: $err" ;; esac

run "$program" -style Fusion --version
[ "$status" = 0 ] || fail "a toolkit option before --version: $status $err"

run env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$program"
[ "$status" = 1 ] || fail "without a display: status $status"
[ "$(lines "$err")" = 1 ] || fail "without a display: $err"
case $err in "kaleidozyklus: cannot open a display"*) ;; *) fail "without a display: $err" ;; esac

[ "$failures" = 0 ]
