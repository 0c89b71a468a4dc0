#!/usr/bin/env bash
# CI, as root: builds the .deb, installs it as a user would, runs the
# installed programs, asks lintian about it and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
deb=$(tools/package.sh)
echo "package: $deb"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
for file in ./usr/bin/kaleidozyklus ./usr/bin/kaleidozyklus-export \
    ./usr/share/man/man1/kaleidozyklus.1.gz ./usr/share/man/man1/kaleidozyklus-export.1.gz \
    ./usr/share/bash-completion/completions/kaleidozyklus-export \
    ./usr/share/doc/kaleidozyklus/copyright \
    ./usr/share/applications/org.kaleidozyklus.Kaleidozyklus.desktop \
    ./usr/share/metainfo/org.kaleidozyklus.Kaleidozyklus.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.kaleidozyklus.Kaleidozyklus.svg; do
    grep -q " $file\$" <<<"$contents" || { echo "FAIL: $file is not in the package" >&2; exit 1; }
done

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb"
trap 'apt-get remove -y -q kaleidozyklus' EXIT

desktop-file-validate /usr/share/applications/org.kaleidozyklus.Kaleidozyklus.desktop
appstreamcli validate --pedantic --no-net /usr/share/metainfo/org.kaleidozyklus.Kaleidozyklus.metainfo.xml
for program in /usr/bin/kaleidozyklus /usr/bin/kaleidozyklus-export; do
    if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
        echo "FAIL: $program carries a run-time search path" >&2
        exit 1
    fi
done

# Built as Debian builds its own programs: fortified calls, stack
# protector, PIE, read-only relocations bound at start. Not control-flow
# marking: Debian 12's build flags do not ask for it, and its C start files
# carry no such mark, so no program of it can have one.
for program in /usr/bin/kaleidozyklus /usr/bin/kaleidozyklus-export; do
    hardening-check --nocfprotection "$program" ||
        { echo "FAIL: $program is not hardened" >&2; exit 1; }
done

/usr/bin/kaleidozyklus-export --version
/usr/bin/kaleidozyklus --version
work=$(mktemp -d)
trap 'rm -rf "$work"; apt-get remove -y -q kaleidozyklus' EXIT
/usr/bin/kaleidozyklus-export -q --size 200x160 -o "$work/ring.png"
[ "$(head -c 8 "$work/ring.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
    || { echo "FAIL: the installed exporter wrote no PNG" >&2; exit 1; }

# Debian's build flags leave the results alone: the installed exporter
# writes the debug build's bytes.
[ -d build/dev ] || cmake --preset dev >/dev/null
cmake --build --preset dev --target kaleidozyklus-export >/dev/null
dev=$PWD/build/dev/cli/kaleidozyklus-export
for args in "--count 9 --turn 37 --elevation 50 --zoom 3 --size 320x240 -o ring.png" \
    "--count 7 --turn 201 --edge 95 --zoom -2 --size 300x200 -o ring.json" \
    "--count 13 --turn 5 --size 240x180 -o ring.svg" \
    "--count 20 --edge 80 -o ring.obj" \
    "--count 8 --frames 24 --step 5 --reverse --size 200x160 -o turn.gif"; do
    file=${args##* }
    # shellcheck disable=SC2086
    (cd "$work" && /usr/bin/kaleidozyklus-export -q $args && mv "$file" "installed-$file")
    # shellcheck disable=SC2086
    (cd "$work" && "$dev" -q $args)
    cmp "$work/installed-$file" "$work/$file" ||
        { echo "FAIL: the installed exporter's $file differs from the debug build's" >&2; exit 1; }
done
echo "the installed exporter writes the debug build's PNG, JSON, SVG, OBJ and GIF"

# The installed window on a virtual screen: it must start and keep running.
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM= xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    /usr/bin/kaleidozyklus & pid=$!
    sleep 3
    kill -0 "$pid" || { echo "FAIL: the installed window did not stay up" >&2; exit 1; }
    kill "$pid"
'

echo "lintian says:"
said=$(lintian --info "$deb" 2>&1 || true)
echo "$said"
if grep -E '^[EWIPX]: .*hardening-' <<<"$said" >&2; then
    echo "FAIL: lintian finds the programs not hardened" >&2
    exit 1
fi
