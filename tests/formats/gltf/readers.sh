#!/bin/sh
# The exporter's binary glTF read by real readers: Khronos' validator and
# three.js, installed by npm from the committed lockfile into the build
# folder. Usage: readers.sh install|validate|play EXPORTER WORKDIR PICTURES
# An install that cannot reach npm's registry is skipped (status 77); the
# readers then skip too.
set -u
step=$1 exporter=$2 workdir=$3 pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
npmdir=$workdir/npm
skip=77

case $step in
install)
    command -v node >/dev/null && command -v npm >/dev/null || {
        echo "node and npm are missing: tools/install-deps.sh installs them (nodejs, npm)"
        exit 1
    }
    mkdir -p "$npmdir" || exit 1
    cp "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$npmdir/" || exit 1
    cd "$npmdir" || exit 1
    if npm ci --no-audit --no-fund --prefer-offline >npm-ci.log 2>&1; then
        echo "installed: $(node -p "['gltf-validator','three'].map(n => n + ' ' + require('./node_modules/' + n + '/package.json').version).join(', ')")"
        exit 0
    fi
    if ! npm ping >/dev/null 2>&1; then
        echo "SKIP: npm's registry cannot be reached, so the glTF readers are not installed"
        rm -rf "$npmdir/node_modules"
        exit $skip
    fi
    cat npm-ci.log
    exit 1
    ;;
validate | play)
    if [ ! -d "$npmdir/node_modules/three" ] || [ ! -d "$npmdir/node_modules/gltf-validator" ]; then
        echo "SKIP: the glTF readers are not installed (npm's registry could not be reached)"
        exit $skip
    fi
    # Scripts changed since the install are taken afresh.
    cp "$here"/*.mjs "$npmdir/" || exit 1
    # A file that makes three.js's mixer loop for ever must not hang the suite.
    KALEIDO_PICTURES=$pictures exec timeout 600 node "$npmdir/$step.mjs" "$exporter" "$workdir/$step"
    ;;
*)
    echo "usage: $0 install|validate|play EXPORTER WORKDIR PICTURES" >&2
    exit 2
    ;;
esac
