# Running the Windows test programs on the build machine: Wine, with the
# DLLs of the cross-built Qt and of the MinGW runtime on its search path, in
# a Wine prefix of the build's own.
find_program(KALEIDO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(KALEIDO_WINE64 wine64 REQUIRED)
get_filename_component(_kaleido_compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE _kaleido_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(KALEIDO_MINGW_RUNTIME_DIR ${_kaleido_libstdcxx} DIRECTORY)
get_target_property(_kaleido_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(KALEIDO_QT_BIN_DIR ${_kaleido_qtcore} DIRECTORY)
set(KALEIDO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix of the tests")
set(KALEIDO_WINE_LAUNCHER
    sh ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh ${KALEIDO_WINE64} ${KALEIDO_WINEPREFIX}
    ${KALEIDO_QT_BIN_DIR} ${KALEIDO_MINGW_RUNTIME_DIR}
    /usr/${KALEIDO_MINGW_TRIPLE}/lib)
