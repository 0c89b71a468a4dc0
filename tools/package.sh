#!/usr/bin/env bash
# Builds the Debian package from an optimised build of its own (no tests, no
# benchmarks) and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh >&2
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DKALEIDO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" >&2
rm -f "$build"/kaleidozyklus_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$PWD/$build"/kaleidozyklus_*.deb
