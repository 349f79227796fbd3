# Tests of the platform seam's Win32 half: kobu_platform_test.exe links the Win32 files it tests
# and none of the logic, and runs under the end-to-end fixture's Wine. The batch file that one
# case opens shows a console, so they run on the desktop of the cases whose alarms do the same.
add_executable(kobu_platform_test
    tests/win32/platform_test_win32.cpp
    src/platform/platform_win32.cpp
    src/platform/paths_win32.cpp
    src/platform/shell_win32.cpp
    src/platform/actions_win32.cpp
    src/platform/main_post_win32.cpp
    src/platform/system_win32.cpp
    src/core/local_clock.cpp
    src/core/text_util.cpp
)
target_include_directories(kobu_platform_test PRIVATE src)
target_compile_definitions(kobu_platform_test PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 _WIN32_IE=0x0600)
target_compile_options(kobu_platform_test PRIVATE ${KOBU_WARNINGS} -O2)
target_link_options(kobu_platform_test PRIVATE -static -static-libgcc -static-libstdc++)
target_link_libraries(kobu_platform_test PRIVATE shell32 ole32 winmm msvfw32 advapi32 user32 kernel32)

set(KOBU_PLATFORM_TEST_CASES
    failed_draw_is_reported
    find_handle_closed_on_every_path
    com_ready_on_every_thread_that_opens
    local_clock_follows_the_system
    final_path_names_one_folder
)
if(CMAKE_HOST_WIN32)
    foreach(case IN LISTS KOBU_PLATFORM_TEST_CASES)
        add_test(NAME platform.${case} COMMAND kobu_platform_test ${case})
    endforeach()
    return()
endif()
foreach(case IN LISTS KOBU_PLATFORM_TEST_CASES)
    add_test(NAME platform.${case}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${KOBU_E2E_STATE_consoles}
                $<TARGET_FILE:kobu_platform_test> ${case} $<TARGET_FILE_DIR:kobu_platform_test>)
    set_tests_properties(platform.${case} PROPERTIES FIXTURES_REQUIRED wine_consoles TIMEOUT 60)
endforeach()
# A zone with daylight-saving time, whatever the machine's own: Wine takes it from TZ.
set_tests_properties(platform.local_clock_follows_the_system PROPERTIES
    ENVIRONMENT "TZ=Europe/Berlin")
