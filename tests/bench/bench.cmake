# The benchmark under Wine: kobu_bench.exe measures Kobu.exe beside two floors built here. Not a
# test: `cmake --build --preset cross --target bench` (or bench_quick, which only shows that
# it measures) runs it in a Wine prefix and display of its own and prints the figures.
add_executable(kobu_floor_countdown WIN32 tests/bench/floor_countdown_win32.cpp
    tests/bench/floor.rc)
add_executable(kobu_floor_empty WIN32 tests/bench/floor_empty_win32.cpp tests/bench/floor.rc)
# The settings files are built as the end-to-end cases build them, from the program's defaults.
get_target_property(kobu_settings_sources kobu_e2e SOURCES)
list(FILTER kobu_settings_sources INCLUDE REGEX "^src/|settings_image")
add_executable(kobu_bench tests/bench/bench_driver_win32.cpp tests/bench/bench_run_win32.cpp
    tests/bench/bench_labels.cpp
    ${kobu_settings_sources})
target_include_directories(kobu_bench PRIVATE src tests/e2e)
foreach(t kobu_floor_countdown kobu_floor_empty kobu_bench)
    target_compile_definitions(${t} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
    target_include_directories(${t} PRIVATE src/resources)
    if(NOT MSVC)
        target_compile_options(${t} PRIVATE ${KOBU_WARNINGS} -O2)
        target_link_options(${t} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
endforeach()
set_source_files_properties(tests/bench/floor.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/kobu.manifest)
# What Kobu.exe imports at start-up, and no more.
target_link_libraries(kobu_floor_empty PRIVATE comctl32 advapi32 gdi32 user32 kernel32)
target_link_libraries(kobu_floor_countdown PRIVATE gdi32 user32 kernel32)
target_link_libraries(kobu_bench PRIVATE gdi32 user32 kernel32)

if(NOT CMAKE_HOST_WIN32)
    foreach(kind bench bench_quick)
        set(quick)
        if(kind STREQUAL bench_quick)
            set(quick --quick)
        endif()
        add_custom_target(${kind}
            COMMAND bash ${CMAKE_SOURCE_DIR}/tests/bench/run_bench.sh ${CMAKE_BINARY_DIR}
                    $<TARGET_FILE_DIR:Kobu> ${quick}
            DEPENDS Kobu kobu_bench kobu_floor_countdown kobu_floor_empty kobu_e2e
            USES_TERMINAL VERBATIM)
    endforeach()
endif()
