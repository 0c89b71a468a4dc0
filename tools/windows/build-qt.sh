#!/usr/bin/env bash
# build-qt.sh PREFIX: cross-builds Qt 6.4.2 (Core, Gui, Widgets, Print
# Support, Test, the windows and offscreen platform plugins, the Vista style) for 64-bit
# Windows from Debian's source, the same version and patches the Linux build
# uses, and installs it into PREFIX. Debian's Qt supplies the host tools.
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
work=${KALEIDO_WINDOWS_WORK:-$(mktemp -d)}
mkdir -p "$work"

"$here/fetch-source.sh" qt6-base 6.4.2+dfsg-10 "$work/qtbase"

# Debian's source leaves out the tablet header of the windows plugin, so
# tablet events are off; OpenGL stays on because the 6.4 windows plugin
# uses it unguarded (Qt loads opengl32.dll only when asked), and so does
# Direct2D, without which 6.4 leaves out the DirectWrite font database that
# the windows plugin still links against.
cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textodfwriter=OFF
cmake --build "$work/qtbase-build"
cmake --install "$work/qtbase-build"
