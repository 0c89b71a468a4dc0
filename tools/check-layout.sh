#!/usr/bin/env bash
# Fails when a folder includes a header of a folder it does not build on, or
# when two folders hold headers of the same name (they are included by bare
# name). Each folder may use itself and those listed after it.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A uses=(
    [model]=""
    [net]="model"
    [render]="model"
    [files]=""
    [formats]="net render model"
    [export]="formats files net render model"
    [cli]="export formats files net render model"
    [app]="export formats files net render model"
)

declare -A home=()
for folder in "${!uses[@]}"; do
    while read -r header; do
        name=${header##*/}
        if [ -n "${home[$name]:-}" ]; then
            echo "check-layout: $name is in both ${home[$name]}/ and $folder/" >&2
            exit 1
        fi
        home[$name]=$folder
    done < <(git ls-files "$folder/*.h")
done

failures=0
for folder in "${!uses[@]}"; do
    allowed=" $folder ${uses[$folder]} "
    while IFS=: read -r file _ include; do
        name=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$include")
        owner=${home[$name]:-}
        # Headers of no folder (the generated version header) may be used anywhere.
        if [ -n "$owner" ] && [[ "$allowed" != *" $owner "* ]]; then
            echo "check-layout: $file includes $owner/$name, above or beside $folder/" >&2
            failures=$((failures + 1))
        fi
    done < <(git ls-files "$folder/*.h" "$folder/*.cpp" | xargs grep -Hn '^#include "' || true)
done
[ "$failures" -eq 0 ] || exit 1
echo "check-layout: every folder includes only the folders it builds on"
