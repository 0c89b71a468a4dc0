#!/usr/bin/env bash
# Fails when a folder includes a header of a folder it does not build on, or
# when two folders hold headers of the same name (they are included by bare
# name). Each folder may use itself and those listed after it, and the
# folders stack: each builds only on folders below it in `order`, so no two
# folders can use each other, directly or round a circle.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(model print3d render net files pictures formats export cli app)
declare -A uses=(
    [model]=""
    [print3d]="model"
    [render]="model"
    [net]="render model"
    [pictures]="files render model"
    [files]=""
    [formats]="print3d pictures net render model"
    [export]="formats print3d files pictures net render model"
    [cli]="export formats print3d files pictures net render model"
    [app]="export formats print3d files pictures net render model"
)

declare -A level=()
for i in "${!order[@]}"; do
    level[${order[$i]}]=$i
done
for folder in "${order[@]}"; do
    for below in ${uses[$folder]}; do
        if [ -z "${level[$below]:-}" ] || [ "${level[$below]}" -ge "${level[$folder]}" ]; then
            echo "check-layout: $folder/ may not build on $below/, which is not below it" >&2
            exit 1
        fi
    done
done
[ "${#order[@]}" -eq "${#uses[@]}" ] || { echo "check-layout: a folder is missing from the order" >&2; exit 1; }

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
