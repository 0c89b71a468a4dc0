#!/usr/bin/env bash
# Builds the debug configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 0700 "$XDG_RUNTIME_DIR"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev "$@"
