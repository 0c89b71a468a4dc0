# kaleido_windows_resources(target description): the program's icon, its
# manifest and its version information, compiled into the .exe.
function(kaleido_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(KALEIDO_RC_NAME ${target})
    set(KALEIDO_RC_DESCRIPTION ${description})
    set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
        ${PROJECT_SOURCE_DIR}/resources/kaleidozyklus.ico
        ${PROJECT_SOURCE_DIR}/resources/kaleidozyklus.manifest)
    # The manifest is ours; the linker must not add one of its own.
    if(MSVC)
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()
