#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing:
# those of tools/debian-packages.txt, or of the lists named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here/debian-packages.txt"
mapfile -t wanted < <(cat "$@" | grep -v '^#' | tr ' ' '\n' | sed '/^$/d')
# A name another installed package provides counts as there (npm comes
# inside some builds of nodejs, which then conflict with Debian's npm).
provided=$(dpkg-query -W -f='${Provides}\n' 2>/dev/null | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g')
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        grep -qx -- "$pkg" <<<"$provided" || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
