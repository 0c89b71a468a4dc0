#!/usr/bin/env bash
# Builds the optimised configuration and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kaleidozyklus kaleidozyklus-export
if [ -x build/release/app/kaleidozyklus ]; then
    exec build/release/app/kaleidozyklus "$@"
fi
build/release/cli/kaleidozyklus-export -o kaleidozyklus.png "$@"
echo "wrote kaleidozyklus.png"
