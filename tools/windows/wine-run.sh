#!/bin/sh
# wine-run.sh WINE64 PREFIX DLLDIR... -- PROGRAM ARGS: runs a Windows program
# under Wine with the DLL folders on its search path and the caller's QT_
# variables (QT_QPA_PLATFORM and the like) handed on to the program.
set -eu
# KALEIDO_WINE_PREFIX overrides PREFIX: Wine's desktop, and with it every
# window, belongs to the display of the Wine server's first program, so a
# program shown on a virtual screen needs a prefix of its own.
wine=$1 prefix=${KALEIDO_WINE_PREFIX:-$2}
shift 2
path=
while [ $# -gt 0 ] && [ "$1" != -- ] && [ -d "$1" ]; do
    path="$path${path:+;}$(printf 'Z:%s' "$1" | tr / '\\')"
    shift
done
[ "${1:-}" = -- ] && shift
mkdir -p "$prefix"
# Wine keeps the host's QT_ variables from Windows programs (they are meant
# for the host's Qt) but hands WINEQT_... on as QT_...: the same settings,
# for the Windows Qt.
export WINEQT_QPA_FONTDIR=${QT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/dejavu}
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    export "WINE$name=$(printenv "$name")"
done
# No display for Wine's own windows and no desktop integration; the Qt
# program still gets its platform from QT_QPA_PLATFORM.
WINEPREFIX=$prefix WINEPATH="$path" WINEDEBUG=${WINEDEBUG:--all} \
    WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} \
    exec "$wine" "$@"
