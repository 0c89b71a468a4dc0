#!/usr/bin/env bash
# fetch-source.sh PACKAGE VERSION DEST: unpacks Debian's source of PACKAGE
# (exactly VERSION, patches applied) into DEST. A private apt set-up with a
# deb-src entry is used for this one call, so the machine's own apt
# configuration stays as it is.
set -euo pipefail
package=$1 version=$2 dest=$3

apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/download"
cat >"$apt_dir/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(-o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update -qq
(cd "$apt_dir/download" &&
    apt-get "${apt_options[@]}" source --download-only -qq "$package=$version")
rm -rf "$dest"
# apt has checked every file against the signed index; the .dsc signature
# itself would need keyrings the machine does not carry.
dpkg-source --no-check -x "$apt_dir/download/${package}_${version#*:}.dsc" "$dest" >/dev/null
