#!/bin/sh
# wine-run.sh WINE64 PREFIX DLLDIR... -- PROGRAM ARGS: runs a Windows program
# under Wine with the DLL folders on its search path. Wine passes the
# environment on, so QT_QPA_PLATFORM and the like reach the program.
set -eu
wine=$1 prefix=$2
shift 2
path=
while [ $# -gt 0 ] && [ "$1" != -- ] && [ -d "$1" ]; do
    path="$path${path:+;}$(printf 'Z:%s' "$1" | tr / '\\')"
    shift
done
[ "${1:-}" = -- ] && shift
mkdir -p "$prefix"
# No display for Wine's own windows and no desktop integration; the Qt
# program still gets its platform from QT_QPA_PLATFORM.
WINEPREFIX=$prefix WINEPATH="$path" WINEDEBUG=${WINEDEBUG:--all} \
    WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} \
    QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/dejavu} \
    exec "$wine" "$@"
