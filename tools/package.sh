#!/usr/bin/env bash
# Builds the Debian package from an optimised build of its own (no tests, no
# benchmarks) and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh >&2
build=build/package
# The flags Debian builds its own packages with, all hardening included
# (bind-now too), and no build type's flags on top, as Debian's CMake builds
# do. The programs' results depend on strict IEEE evaluation: a flag that
# loosens it (from DEB_CXXFLAGS_APPEND, say) stops the build.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ldflags=$(flags LDFLAGS)
if grep -Eo -- '-(Ofast|ffast-math|ffp-contract=fast|fassociative-math|freciprocal-math|funsafe-math-optimizations)\b' \
    <<<"$cxxflags $ldflags" >&2; then
    echo "package.sh: these build flags break the floating-point results" >&2
    exit 1
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DBUILD_TESTING=OFF -DKALEIDO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" >&2
rm -f "$build"/kaleidozyklus_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$PWD/$build"/kaleidozyklus_*.deb
