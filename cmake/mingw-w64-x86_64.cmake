# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# so std::thread works). Used for our own build and for the libraries
# tools/windows-deps.sh builds, so both see the same compiler and flags.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALEIDO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALEIDO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALEIDO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KALEIDO_MINGW_TRIPLE}-windres)

# The sysroot, then whatever prefixes the caller adds (the cached Qt and the
# small libraries); programs such as moc come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KALEIDO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
