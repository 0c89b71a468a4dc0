#!/usr/bin/env bash
# Builds one configuration (dev unless named: dev, release, asan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
tools/install-deps.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 0700 "$XDG_RUNTIME_DIR"
if [ "$preset" = asan ]; then
    # Leaks inside the system's font and display libraries are not ours.
    export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake --preset "$preset"
cmake --build --preset "$preset"
# One test per processor this may run on (nproc honours taskset).
ctest --preset "$preset" --parallel "$(nproc)"
