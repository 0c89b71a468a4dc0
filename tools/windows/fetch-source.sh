#!/usr/bin/env bash
# fetch-source.sh PACKAGE VERSION DEST: unpacks Debian's source of PACKAGE
# (exactly VERSION, patches applied) into DEST. The source entries are the
# machine's own binary entries turned into deb-src ones, so a configured
# mirror is used; they live in a private apt set-up for this one call, and
# the machine's own apt configuration stays as it is.
set -euo pipefail
package=$1 version=$2 dest=$3

apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/download"

# One-line lists: "deb [options] URI suite components" becomes "deb-src ...".
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$apt_dir/sources.list.d/machine.list"
# deb822 files: a stanza whose Types include deb gets Types: deb-src.
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk 'BEGIN { IGNORECASE = 1 }
         /^[[:space:]]*#/ { next }
         /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) print "Types: deb-src"; else print "Types: none"; next }
         { print }' "$sources"
    echo
done | awk 'BEGIN { RS = ""; ORS = "\n\n" } !/Types: none/' >"$apt_dir/sources.list.d/machine.sources"
if ! grep -q . "$apt_dir/sources.list.d/machine.list" "$apt_dir/sources.list.d/machine.sources"; then
    echo "fetch-source: the machine's apt configuration has no deb entries" >&2
    exit 1
fi

apt_options=(-o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "APT::Sandbox::User=root")
# A repository without sources only warns; the download below fails if
# none of them has the package.
apt-get "${apt_options[@]}" update -qq
(cd "$apt_dir/download" &&
    apt-get "${apt_options[@]}" source --download-only -qq "$package=$version")
rm -rf "$dest"
# apt has checked every file against the signed index; the .dsc signature
# itself would need keyrings the machine does not carry.
dpkg-source --no-check -x "$apt_dir/download/${package}_${version#*:}.dsc" "$dest" >/dev/null
