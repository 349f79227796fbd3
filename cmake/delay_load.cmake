# The system DLLs that only a chooser, the media window, a wave sound, the folder chooser, the
# shell or the tray use are loaded when first called, not at start-up: import libraries made
# from cmake/delay/*.def with the tool chain's dlltool (MinGW), or /DELAYLOAD (MSVC).
set(KOBU_DELAY_DLLS comdlg32 shell32 ole32 winmm msvfw32)

function(kobu_delay_load target)
    if(MSVC)
        foreach(dll ${KOBU_DELAY_DLLS})
            target_link_options(${target} PRIVATE /DELAYLOAD:${dll}.dll)
        endforeach()
        target_link_libraries(${target} PRIVATE ${KOBU_DELAY_DLLS} delayimp)
        return()
    endif()
    if(CMAKE_DLLTOOL)
        set(dlltool ${CMAKE_DLLTOOL})
    else()
        get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
        find_program(KOBU_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool HINTS ${compiler_dir})
        set(dlltool ${KOBU_DLLTOOL})
    endif()
    set(libs)
    foreach(dll ${KOBU_DELAY_DLLS})
        set(def ${CMAKE_SOURCE_DIR}/cmake/delay/${dll}.def)
        set(lib ${CMAKE_BINARY_DIR}/delay/lib${dll}_delay.a)
        add_custom_command(OUTPUT ${lib}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay
            COMMAND ${dlltool} -k --input-def ${def} --output-delaylib ${lib} --dllname ${dll}.dll
            DEPENDS ${def} VERBATIM)
        list(APPEND libs ${lib})
        # GNU ld 2.40 drops a delay-load stub that only the import table refers to, and the
        # first call then jumps to 0: every function is named as undefined to keep its stub.
        file(STRINGS ${def} lines)
        foreach(line ${lines})
            if(line MATCHES "^[A-Za-z_][A-Za-z0-9_]*(@[0-9]+)?$" AND NOT line MATCHES "^(LIBRARY|EXPORTS)$")
                target_link_options(${target} PRIVATE -Wl,-u,_${line})
            endif()
        endforeach()
    endforeach()
    add_custom_target(${target}_delay_libs DEPENDS ${libs})
    add_dependencies(${target} ${target}_delay_libs)
    target_link_libraries(${target} PRIVATE ${libs})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libs})
endfunction()
