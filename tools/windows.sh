#!/usr/bin/env bash
# The Windows programs, from a Debian 12 machine: installs the packages,
# cross-builds Qt and the small libraries once into a cache folder (reused
# while their build scripts are unchanged), builds the `windows` preset,
# runs the tests under Wine, makes the release archive and runs it from an
# empty Wine prefix.
#   tools/windows.sh [deps|build|test|package|all]    (all when none)
# KALEIDO_WINDOWS_CACHE names the cache folder (~/.cache/kaleidozyklus-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-all}
tools/install-deps.sh tools/debian-packages.txt tools/windows-packages.txt

cache=${KALEIDO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kaleidozyklus-windows}
mkdir -p "$cache"

# cached NAME SCRIPT: the folder SCRIPT builds, named by NAME and a hash of
# everything the build reads from this tree; built when missing. A build is
# moved into place only once it is complete, so a stopped one is not reused.
cached() {
    local name=$1 script=$2
    local key
    key=$(cat "$script" tools/windows/fetch-source.sh cmake/mingw-w64-x86_64.cmake |
        sha256sum | cut -c1-12)
    local dir="$cache/$name-$key"
    if [ ! -d "$dir" ]; then
        echo "Building $name into $dir (once)" >&2
        rm -rf "$dir.partial" "$dir.work"
        local started=$SECONDS
        KALEIDO_WINDOWS_WORK="$dir.work" "$script" "$dir.partial" >"$cache/$name-$key.log" 2>&1 ||
            { tail -40 "$cache/$name-$key.log" >&2; echo "FAIL: building $name" >&2; exit 1; }
        mv "$dir.partial" "$dir"
        rm -rf "$dir.work"
        echo "Built $name in $((SECONDS - started)) s" >&2
    fi
    echo "$dir"
}

KALEIDO_WINDOWS_QT=$(cached qt-6.4.2 tools/windows/build-qt.sh)
KALEIDO_WINDOWS_LIBS=$(cached gif-5.2.1-png-1.6.39-jpeg-2.1.5-zip-1.7.3-gtest-1.12.1 tools/windows/build-libs.sh)
export KALEIDO_WINDOWS_QT KALEIDO_WINDOWS_LIBS
[ "$step" = deps ] && exit 0

# The Linux exporter, to compare the Windows programs' files and pictures
# with (already there after tools/test.sh).
linux_exporter=$PWD/build/dev/cli/kaleidozyklus-export
if [ "$step" != build ]; then
    [ -d build/dev ] || cmake --preset dev >/dev/null
    cmake --build --preset dev --target kaleidozyklus-export >/dev/null
fi
cmake --preset windows -DKALEIDO_LINUX_EXPORTER="$linux_exporter"
cmake --build --preset windows
[ "$step" = build ] && exit 0

if [ "$step" = all ] || [ "$step" = test ]; then
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
    chmod 0700 "$XDG_RUNTIME_DIR"
    # Wine makes its prefix at the first start: once, before tests run side
    # by side. One Wine server for the whole run saves seconds a test.
    prefix=$PWD/build/windows/wine
    mkdir -p "$prefix"
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -p
    trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k || true' EXIT
    tools/windows/wine-run.sh /usr/lib/wine/wine64 "$prefix" -- wineboot --init
    # Now and then Wine fails to start a process when many start at once: the
    # test then ends at once with no output. Such a test gets one more run;
    # a test that fails for a reason of its own fails again.
    ctest --preset windows --parallel 3 --repeat until-pass:2
fi
[ "$step" = test ] && exit 0

archive=$(tools/windows/package-zip.sh build/windows "$KALEIDO_WINDOWS_QT" "$KALEIDO_WINDOWS_LIBS" \
    build/windows/dist)
echo "archive: $archive ($(du -k "$archive" | cut -f1) KiB)"
unzip -l "$archive"
tools/windows/check-zip.sh "$archive" "$linux_exporter"
