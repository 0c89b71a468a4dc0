#!/usr/bin/env bash
# The exporter's binary glTF in a browser: docs/gltfview.html with three.js
# (from the tests' lockfile) served on the loopback, drawn by headless
# Chromium (Debian's chromium), one still per ring and moment, side by side.
#   tools/gltf-screenshot.sh EXPORTER OUT.png
set -euo pipefail
exporter=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT

cp "$here/tests/formats/gltf/package.json" "$here/tests/formats/gltf/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)
ln -s node_modules/three "$work/three"
cp "$here/docs/gltfview.html" "$work/index.html"

pictures=$here/docs/pictures
"$exporter" -q --count 12 --frames 360 -o "$work/classic.glb"
"$exporter" -q --rigid --count 8 --frames 360 --picture "$pictures/sun.png" \
    --picture "$pictures/check.png" --picture "$pictures/swirl.png" \
    --picture "$pictures/plasma.jpg" -o "$work/rigid.glb"
"$exporter" -q --ring moebius --count 9 --frames 360 -o "$work/moebius.glb"

port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work" >/dev/null 2>&1 &
server=$!
sleep 1

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox) # root cannot have the sandbox
shots=()
for shot in classic:0.3 rigid:0 rigid:0.9 moebius:1.2; do
    name=${shot%%:*} t=${shot#*:}
    png="$work/$name-$t.png"
    chromium --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync "${sandbox[@]}" \
        --enable-unsafe-swiftshader --user-data-dir="$work/profile-$name-$t" \
        --window-size=360,300 --hide-scrollbars --virtual-time-budget=20000 \
        --screenshot="$png" "http://127.0.0.1:$port/index.html?file=$name.glb&t=$t&size=360x300" \
        >/dev/null 2>&1
    shots+=("$png")
done
convert "${shots[@]}" +append -strip "$out"
echo "wrote $out"
