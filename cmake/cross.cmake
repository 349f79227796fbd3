# Cross tree: Kobu.exe, the end-to-end driver, and the tests that run them under Wine.
add_executable(Kobu WIN32
    src/platform/platform_win32.cpp
    src/platform/system_win32.cpp
    src/platform/paths_win32.cpp
    src/platform/shell_win32.cpp
    src/platform/power_win32.cpp
    src/app/main_win32.cpp
    src/app/single_instance_win32.cpp
    src/ui/message_box_win32.cpp
    src/ui/main_window_win32.cpp
    src/ui/display_win32.cpp
    src/ui/accessible_win32.cpp
    src/ui/box_names_win32.cpp
    src/ui/focus_win32.cpp
    src/ui/high_contrast_win32.cpp
    src/platform/actions_win32.cpp
    src/platform/main_post_win32.cpp
    src/ui/window_ops_win32.cpp
    src/ui/desktop_win32.cpp
    src/ui/tooltips_win32.cpp
    src/ui/tray_win32.cpp
    src/ui/taskbar_win32.cpp
    src/ui/jump_list_win32.cpp
    src/ui/hand_over_win32.cpp
    src/ui/hot_keys_win32.cpp
    src/ui/context_menu_win32.cpp
    src/ui/quick_set_win32.cpp
    src/ui/set_time_win32.cpp
    src/ui/view_tips_win32.cpp
    src/options/options_win32.cpp
    src/options/timer_page_win32.cpp
    src/options/quick_set_page_win32.cpp
    src/options/sequence_page_win32.cpp
    src/options/misc_page_win32.cpp
    src/options/page_fields_win32.cpp
    src/options/desktop_page_win32.cpp
    src/options/choosers_win32.cpp
    src/options/chess_options_win32.cpp
    src/about/about_win32.cpp
    src/resources/kobu.rc
)
target_compile_options(Kobu PRIVATE ${KOBU_WARNINGS})
target_compile_definitions(Kobu PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 _WIN32_IE=0x0600)
if(MSVC)
    # The static runtime, so that Kobu.exe needs no DLL beside it; kobu.rc embeds the manifest.
    set_property(TARGET Kobu kobu_logic PROPERTY
        MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    target_link_options(Kobu PRIVATE /MANIFEST:NO)
else()
    # Small: optimised for size (a timer spends its time asleep), unused sections dropped, and
    # the release build carries no symbols.
    target_compile_options(kobu_logic PRIVATE -Os -ffunction-sections -fdata-sections)
    target_compile_options(Kobu PRIVATE -Os -ffunction-sections -fdata-sections)
    target_link_options(Kobu PRIVATE -static -static-libgcc -static-libstdc++ -mwindows
        -Wl,--gc-sections $<$<CONFIG:Release>:-s>)
    # libstdc++'s terminate handler and the demangler it pulls in, replaced by one that aborts.
    target_sources(Kobu PRIVATE src/app/terminate_handler.cpp)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/delay_load.cmake)
target_link_libraries(Kobu PRIVATE kobu_logic comctl32)
kobu_delay_load(Kobu)
target_link_libraries(Kobu PRIVATE advapi32 gdi32 user32 kernel32)
set_target_properties(Kobu PROPERTIES OUTPUT_NAME Kobu SUFFIX .exe)
set_source_files_properties(src/resources/kobu.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/resources/kobu.manifest;${CMAKE_SOURCE_DIR}/src/resources/message_box.rc;${CMAKE_SOURCE_DIR}/src/resources/quick_set.rc;${CMAKE_SOURCE_DIR}/src/resources/timer_page.rc;${CMAKE_SOURCE_DIR}/src/resources/quick_set_page.rc;${CMAKE_SOURCE_DIR}/src/resources/sequence_page.rc;${CMAKE_SOURCE_DIR}/src/resources/misc_page.rc;${CMAKE_SOURCE_DIR}/src/resources/about.rc;${CMAKE_SOURCE_DIR}/src/resources/chess_options.rc;${CMAKE_SOURCE_DIR}/src/resources/set_time.rc;${CMAKE_SOURCE_DIR}/src/resources/ids_set_time.h;${CMAKE_SOURCE_DIR}/src/resources/ids_about.h;${CMAKE_SOURCE_DIR}/src/resources/ids_chess_options.h;${CMAKE_SOURCE_DIR}/src/resources/ids_commands.h;${CMAKE_SOURCE_DIR}/src/resources/ids_main_window.h;${CMAKE_SOURCE_DIR}/src/resources/ids_message_box.h;${CMAKE_SOURCE_DIR}/src/resources/ids_misc_page.h;${CMAKE_SOURCE_DIR}/src/resources/ids_quick_set.h;${CMAKE_SOURCE_DIR}/src/resources/ids_quick_set_page.h;${CMAKE_SOURCE_DIR}/src/resources/ids_sequence_page.h;${CMAKE_SOURCE_DIR}/src/resources/ids_timer_page.h;${CMAKE_SOURCE_DIR}/src/resources/icons/kobu.ico;${CMAKE_SOURCE_DIR}/src/resources/icons/kobu_alt.ico;${CMAKE_SOURCE_DIR}/src/resources/ids_taskbar_buttons.h;${CMAKE_SOURCE_DIR}/src/resources/icons/button_start.ico;${CMAKE_SOURCE_DIR}/src/resources/icons/button_stop.ico;${CMAKE_SOURCE_DIR}/src/resources/icons/button_reset.ico;${CMAKE_SOURCE_DIR}/src/resources/icons/button_add_minute.ico;${CMAKE_SOURCE_DIR}/src/resources/desktop_page.rc;${CMAKE_SOURCE_DIR}/src/resources/ids_desktop_page.h")

# Shipped beside Kobu.exe.
foreach(f dWords.txt ReadMe.htm)
    add_custom_command(TARGET Kobu POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/resources/${f} $<TARGET_FILE_DIR:Kobu>/${f})
endforeach()

include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
include(${CMAKE_SOURCE_DIR}/tests/failures/failures.cmake)
include(${CMAKE_SOURCE_DIR}/tests/win32/win32_tests.cmake)
# The release build stays small, relocatable and free of DLLs beside it.
if(NOT MSVC AND CMAKE_BUILD_TYPE STREQUAL "Release")
    add_test(NAME kobu_exe
        COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:Kobu> -DOBJDUMP=${CMAKE_OBJDUMP}
                -DLIMIT=512000 -P ${CMAKE_SOURCE_DIR}/cmake/check_exe.cmake)
endif()
include(${CMAKE_SOURCE_DIR}/tests/bench/bench.cmake)

# The release: `cmake --build --preset cross --target package` makes Kobu-1.5.zip with the
# program and the two files it keeps beside itself, in a folder "Kobu-1.5/" of the zip, so that
# unpacking it among other files keeps them together.
install(TARGETS Kobu RUNTIME DESTINATION .)
install(FILES src/resources/dWords.txt src/resources/ReadMe.htm DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "Kobu-${PROJECT_VERSION}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_VENDOR "Valtor")
include(CPack)
add_test(NAME package_in_its_folder
    COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
            -DOUT=${CMAKE_BINARY_DIR}/package-check -DFOLDER=Kobu-${PROJECT_VERSION}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_package.cmake)
set_tests_properties(package_in_its_folder PROPERTIES TIMEOUT 120)
if(NOT CMAKE_HOST_WIN32)
    add_test(NAME run_script_saves_settings
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_script_twice.sh
                ${CMAKE_BINARY_DIR}/run-script-check $<TARGET_FILE_DIR:Kobu>)
    set_tests_properties(run_script_saves_settings PROPERTIES TIMEOUT 300)
endif()
