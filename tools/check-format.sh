#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it,
# or when a folder includes a header of a folder above it (check-layout.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files as the style wants them"
tools/check-layout.sh
