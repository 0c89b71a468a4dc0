#!/usr/bin/env bash
# build-libs.sh PREFIX: cross-builds the small libraries the programs and
# tests link statically (giflib, libpng, libjpeg-turbo, libzip, GoogleTest) for 64-bit
# Windows from Debian's sources, the versions the Linux build uses, into
# PREFIX. zlib comes from Debian's libz-mingw-w64-dev.
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../../cmake/mingw-w64-x86_64.cmake"
work=${KALEIDO_WINDOWS_WORK:-$(mktemp -d)}
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar

# giflib has no CMake build; its library is eight C files.
"$here/fetch-source.sh" giflib 5.2.1-2.5+deb12u1 "$work/giflib"
(
    cd "$work/giflib"
    objects=()
    for source in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash \
        openbsd-reallocarray quantize; do
        "$cc" -O2 -std=gnu99 -c "$source.c" -o "$source.o"
        objects+=("$source.o")
    done
    rm -f libgif.a
    "$ar" rcs libgif.a "${objects[@]}"
    cp gif_lib.h "$prefix/include/"
    cp libgif.a "$prefix/lib/"
)

"$here/fetch-source.sh" libpng1.6 1.6.39-2+deb12u5 "$work/libpng"
cmake -S "$work/libpng" -B "$work/libpng-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
cmake --build "$work/libpng-build"
cmake --install "$work/libpng-build"

# With its SIMD part, as Debian builds it for amd64, so both systems run the
# same decoding code; REQUIRE_SIMD stops the build rather than fall back
# without nasm. Its licence texts go to share/doc/libjpeg-turbo for the
# archive.
"$here/fetch-source.sh" libjpeg-turbo 1:2.1.5-2 "$work/libjpeg-turbo"
cmake -S "$work/libjpeg-turbo" -B "$work/libjpeg-turbo-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
cmake --build "$work/libjpeg-turbo-build"
cmake --install "$work/libjpeg-turbo-build"
# Only the library is linked: not its programs and manual pages.
rm -rf "$prefix"/bin/*.exe "$prefix/share/man"

# libzip for the 3MF, with deflate alone: no other compressions, no
# encryption, none of its programs.
"$here/fetch-source.sh" libzip 1.7.3-1 "$work/libzip"
cmake -S "$work/libzip" -B "$work/libzip-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
cmake --build "$work/libzip-build"
cmake --install "$work/libzip-build"

# GoogleTest's source comes with libgtest-dev, the version of the Linux
# build's own.
cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
cmake --build "$work/googletest-build"
cmake --install "$work/googletest-build"
