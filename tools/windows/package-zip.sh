#!/usr/bin/env bash
# package-zip.sh BUILD QT LIBS OUT: the release archive
# kaleidozyklus-<version>-windows-x86_64.zip in OUT, made from the Windows
# build in BUILD, the cross-built Qt in QT and the small libraries in LIBS:
# both programs, the Qt DLLs (Print Support's among them) and plugins they
# load, the MinGW runtime, the German texts of Qt's dialogs and the licences
# of what is linked in. It needs nothing installed on the Windows machine.
# Prints the archive.
set -euo pipefail
build=$1 qt=$2 libs=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
define() { sed -n "s/^#define $1 \"\\(.*\\)\"\$/\\1/p" "$build/generated/kaleido_version.h"; }
version=$(define KALEIDO_VERSION)
released=$(date -u -d "$(define KALEIDO_RELEASE_DATE) 00:00" +%s)
name=kaleidozyklus-$version-windows-x86_64
triple=x86_64-w64-mingw32
mkdir -p "$out"
stage=$(cd "$(mktemp -d "$out/.stage-XXXXXX")" && pwd)
trap 'rm -rf "$stage"' EXIT
root=$stage/$name
mkdir -p "$root/platforms" "$root/styles" "$root/translations" "$root/licenses"

built() { # built NAME: the program NAME of the build, wherever it put it
    local found
    found=$(find "$build" -maxdepth 2 -name "$1" -type f | LC_ALL=C sort | head -n 1)
    [ -n "$found" ] || { echo "package-zip.sh: $1 is not built in $build" >&2; exit 1; }
    echo "$found"
}
install -m 0644 "$(built kaleidozyklus.exe)" "$(built kaleidozyklus-export.exe)" "$root/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    install -m 0644 "$qt/bin/$dll.dll" "$root/"
done
install -m 0644 "$qt/plugins/platforms/qwindows.dll" "$root/platforms/"
install -m 0644 "$qt/plugins/styles/qwindowsvistastyle.dll" "$root/styles/"
# libssp: the stack protector's and the fortified calls' checks.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libquadmath-0.dll libssp-0.dll; do
    install -m 0644 "$("$triple-g++-posix" -print-file-name="$dll")" "$root/"
done
install -m 0644 "/usr/$triple/lib/libwinpthread-1.dll" "$root/"
install -m 0644 /usr/share/qt6/translations/qtbase_de.qm "$root/translations/"
"$triple-strip" --strip-unneeded "$root"/*.exe "$root"/*.dll "$root"/*/*.dll

# Qt looks for its plugins and translations beside the programs.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$root/qt.conf"
sed 's/$/\r/' "$here/LIESMICH.txt" >"$root/LIESMICH.txt"
sed 's/$/\r/' "$here/../../LICENSE" >"$root/LICENSE.txt"
for licence in LGPL-2.1 LGPL-3 GPL-3; do
    sed 's/$/\r/' "/usr/share/common-licenses/$licence" >"$root/licenses/$licence.txt"
done
# libjpeg-turbo, linked statically: its roll-up and the IJG licence it refers to.
cat "$libs/share/doc/libjpeg-turbo/LICENSE.md" "$libs/share/doc/libjpeg-turbo/README.ijg" |
    sed 's/$/\r/' >"$root/licenses/libjpeg-turbo.txt"

# The same bytes for the same build: the release date as every time, sorted names, no extra
# file attributes.
find "$root" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-$released}" {} +
archive=$(cd "$out" && pwd)/$name.zip
# Made inside OUT and moved into place whole, so a failed run leaves
# an earlier archive as it was.
(cd "$stage" && find "$name" -type f | LC_ALL=C sort | zip -q -X -9 "$stage/$name.zip" -@)
mv -f "$stage/$name.zip" "$archive"
echo "$archive"
