# End-to-end tests: kobu_e2e.exe starts the real Kobu.exe and drives it as a user would, one
# CTest test per case. On Linux the cases run under Wine: a fixture prepares a prefix inside this
# build tree, an Xvfb when DISPLAY is unset and a running wineserver, and ends them afterwards.
enable_testing()

add_executable(kobu_e2e
    tests/e2e/driver_win32.cpp
    tests/e2e/kobu_driver_win32.cpp
    tests/e2e/settings_image.cpp
    tests/e2e/screen_win32.cpp
    tests/e2e/cases_win32.cpp
    tests/e2e/cases_frame_win32.cpp
    tests/e2e/cases_timer_win32.cpp
    tests/e2e/cases_alarm_win32.cpp
    tests/e2e/cases_alarm_sequence_win32.cpp
    tests/e2e/cases_around_end_win32.cpp
    tests/e2e/cases_menu_win32.cpp
    tests/e2e/cases_measure_win32.cpp
    tests/e2e/cases_dialogs_win32.cpp
    tests/e2e/cases_chess_win32.cpp
    tests/e2e/cases_chess_stages_win32.cpp
    tests/e2e/cases_settings_win32.cpp
    tests/e2e/cases_desktop_win32.cpp
    tests/e2e/cases_dpi_win32.cpp
    tests/e2e/cases_digits_win32.cpp
    tests/e2e/screenshots_win32.cpp
    tests/e2e/cases_soak_win32.cpp
    tests/e2e/cases_killed_save_win32.cpp
    tests/e2e/cases_session_end_win32.cpp
    tests/e2e/cases_flood_win32.cpp
    tests/e2e/cases_attention_win32.cpp
    tests/e2e/cases_paths_win32.cpp
    tests/e2e/cases_access_win32.cpp
    tests/e2e/cases_failures_win32.cpp
    tests/e2e/cases_resume_win32.cpp
    tests/e2e/cases_names_win32.cpp
    tests/e2e/cases_set_time_win32.cpp
    tests/e2e/cases_reach_win32.cpp
    # The program's own defaults, to build the settings files the cases expect.
    src/core/settings_defaults.cpp
    src/core/settings_fields.cpp
    src/core/text_util.cpp
)
target_include_directories(kobu_e2e PRIVATE src tests/e2e)
target_compile_definitions(kobu_e2e PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
if(MSVC)
    target_compile_options(kobu_e2e PRIVATE /W4)
else()
    target_compile_options(kobu_e2e PRIVATE ${KOBU_WARNINGS} -O2)
    target_link_options(kobu_e2e PRIVATE -static -static-libgcc -static-libstdc++)
endif()
target_link_libraries(kobu_e2e PRIVATE psapi shell32 ole32 oleaut32 advapi32 gdi32 user32 kernel32
    ntdll)

# What Kobu asks of power management (tests/e2e/cases_resume_win32.cpp): this Wine performs none
# of it, so the recorder, hooked into Kobu's main thread, takes those calls' place and logs them.
add_library(kobu_power_recorder SHARED tests/e2e/power_recorder_win32.cpp)
set_target_properties(kobu_power_recorder PROPERTIES PREFIX "")
target_compile_definitions(kobu_power_recorder PRIVATE NOMINMAX _WIN32_WINNT=0x0501)
if(NOT MSVC)
    target_compile_options(kobu_power_recorder PRIVATE ${KOBU_WARNINGS} -O2)
    target_link_options(kobu_power_recorder PRIVATE -static -static-libgcc -static-libstdc++
        -Wl,--kill-at)
endif()
target_link_libraries(kobu_power_recorder PRIVATE user32 kernel32)
add_dependencies(kobu_e2e kobu_power_recorder)

# The names of the cases, one list per case file; a listed name without a case fails its test,
# and e2e.case_list fails when a file has a case that its list lacks.

# tests/e2e/cases_frame_win32.cpp
set(KOBU_E2E_CASES_FRAME
    first_run_declined
    first_run_simple
    format_400_upgrade
    command_line_time
    command_line_text_quoted
    command_line_text_value_quoted
    countdown_alarm
)
# tests/e2e/cases_frame_win32.cpp too. These clear the per-user data folder, so they run only
# in a Wine prefix of their own, never on a user's Windows.
set(KOBU_E2E_USER_FOLDER_CASES
    marker_first_run
    marker_reads_user_file
    user_folder_outside_the_code_page
)
# tests/e2e/cases_paths_win32.cpp too: a folder made read-only from the Linux side, on a desktop
# whose wineserver lacks root's override of file permissions (it clears the per-user folder too).
set(KOBU_E2E_READ_ONLY_CASES
    read_only_program_folder
)
# tests/e2e/cases_timer_win32.cpp
set(KOBU_E2E_CASES_TIMER
    count_typed_time
    go_switch_counts
    keys_start_stop_reset
    keys_move_current_view
    view_colours
    time_boxes_saved_normalised
    start_takes_typed_minutes
)
# tests/e2e/cases_alarm_win32.cpp
set(KOBU_E2E_CASES_ALARM
    alarm_window_after_go_switch
    run_file_five_times
    run_file_muted
    random_file_from_folder
    at_time_end_counts_on
    when_button_pressed_restarts
    presentation_stays_at_zero
    presentation_start_after_ok_alarms_again
)
# tests/e2e/cases_alarm_sequence_win32.cpp
set(KOBU_E2E_CASES_ALARM_SEQUENCE
    button_restart_short_count_shows_every_window
    at_time_end_short_count_alarms_every_end
    at_time_end_steps_stop_the_view
    auto_started_views_all_count
)
# tests/e2e/cases_around_end_win32.cpp
set(KOBU_E2E_CASES_AROUND_END
    snooze_button_counts_n_minutes
    key_a_adds_a_minute
    count_on_shows_overtime_rising
    media_volume_read_back
    timer_page_stores_snooze_warn_volume
)
# tests/e2e/cases_menu_win32.cpp
set(KOBU_E2E_CASES_MENU
    menu_escape_then_on_top
    menu_transparent_on_off
    menu_access_keys
    menu_quad_click_selects_bottom_row
    quick_set_90m
    quick_set_odd_presets
    tray_icon_restore_and_exit
    taskbar_title_shows_time
    minimised_title_after_alarm_ok
)
# tests/e2e/cases_measure_win32.cpp: figures reported in the test's output
set(KOBU_E2E_CASES_MEASURE
    measure_start_and_memory
)
# tests/e2e/cases_dialogs_win32.cpp
set(KOBU_E2E_CASES_DIALOGS
    options_sheet_stores_timer_page
    options_in_simple_mode_asks_first
    about_box_pages
    help_missing_is_told
)
# tests/e2e/cases_chess_win32.cpp
set(KOBU_E2E_CASES_CHESS
    chess_game_space_moves
    chess_increment_keeps_a_fast_player_in_time
    chess_without_increment_runs_out
    chess_bronstein_move_gets_its_time_back
    chess_old_file_plays_as_before
    chess_options_store_increment_and_delay_kind
    # tests/e2e/cases_chess_stages_win32.cpp
    chess_time_control_stored
    chess_stage_adds_a_minute_after_the_second_move
    chess_warning_shows_red_digits
)
# tests/e2e/cases_chess_stages_win32.cpp too: its time-out runs a batch file, whose console
# belongs with the other consoles
set(KOBU_E2E_CASES_CHESS_CONSOLE
    chess_time_out_runs_its_own_action
)
# tests/e2e/cases_settings_win32.cpp
set(KOBU_E2E_CASES_SETTINGS
    settings_held_at_start_stay_unchanged
    settings_saved_past_a_held_temporary_name
    settings_save_failing_is_told_at_close
)
# tests/e2e/cases_desktop_win32.cpp
set(KOBU_E2E_CASES_DESKTOP
    tooltips_do_not_pile_up
    icon_images_every_size
)
# tests/e2e/cases_dpi_win32.cpp: run at 96 DPI and again at 144 DPI
set(KOBU_E2E_DPI_CASES
    dialogs_laid_out
    alarm_window_laid_out
    swatches_inside_frames
    size_entries_follow_dpi
    strip_in_message_font
    windows_open_on_screen_from_corner
    keyboard_menu_and_popup_at_window
    shift_f10_and_menu_key_open_menu
    long_time_up_text_shown_whole
    main_window_disabled_under_sheet
    font_chooser_cancel_keeps_size
    dpi_changed_from_other_programs
)
# tests/e2e/cases_digits_win32.cpp: run with the DPI cases at 96 and 144 DPI
set(KOBU_E2E_DISPLAY_CASES
    digits_fill_their_views
    strip_focus_stays_in_sight
)
# Of the cases above, those that also run at 120 and 192 DPI: the dialogs' captions, the
# strip's focus and the font chooser's sizes.
set(KOBU_E2E_MORE_DPI_CASES
    dialogs_laid_out
    alarm_window_laid_out
    strip_focus_stays_in_sight
    font_chooser_cancel_keeps_size
)
# tests/e2e/cases_soak_win32.cpp: about four minutes each (three of them measured), five at a time
set(KOBU_E2E_CASES_SOAK
    soak_system_sound
    soak_system_sound_window
    soak_audio_file
    soak_audio_file_window
    soak_random_audio
    soak_random_audio_window
    soak_run_file
    soak_run_file_window
    soak_random_file
    soak_random_file_window
)
# tests/e2e/cases_paths_win32.cpp
set(KOBU_E2E_CASES_PATHS
    program_folder_outside_the_code_page
    word_file_opened_from_a_folder_outside_the_code_page
    program_folder_of_250_characters
    temporary_name_link_not_followed
)
# tests/e2e/cases_killed_save_win32.cpp
set(KOBU_E2E_CASES_KILLED_SAVE
    killed_around_close
)
# tests/e2e/cases_resume_win32.cpp: Kobu killed and started again, one at a time on a desktop
# of their own
set(KOBU_E2E_CASES_RESUME
    resume_after_kill
    resume_missed_end_message
    resume_off_comes_back_stopped
    resume_damaged_record_starts_normally
    power_calls_recorded
)
# tests/e2e/cases_session_end_win32.cpp
set(KOBU_E2E_CASES_SESSION_END
    session_end_with_reset_question
    session_end_with_font_chooser
    session_end_with_colour_chooser
    session_end_with_folder_chooser
    session_end_with_options_sheet
    session_end_with_context_menu
    session_end_with_about_box
    session_end_with_chess_options
    session_end_with_quick_set_popup
    session_end_with_alarm_window
    session_end_with_failed_save
)
# tests/e2e/cases_flood_win32.cpp: two minutes and one, one at a time
set(KOBU_E2E_CASES_FLOOD
    flood_keeps_running_views_painted
    flood_with_alarm_windows_keeps_running_views_painted
)
# tests/e2e/cases_attention_win32.cpp: only under Wine, which lets them register the taskbar
# recorder in the prefix and watch the X display; one at a time, on a desktop of their own, as
# they move the foreground.
set(KOBU_E2E_ATTENTION_CASES
    taskbar_progress_told
    flash_while_another_window_in_front
    flash_without_window_until_activated
    tray_notification_on_alarm
    warning_minutes_ahead_in_tray
    warning_flash_behind_another_window
)
# tests/e2e/cases_access_win32.cpp: keys typed as real key presses, which go to the window in
# front, so one at a time on a desktop of their own
set(KOBU_E2E_CASES_KEYBOARD
    options_sheet_access_keys
    about_box_escape_key
    keys_after_alarm_window
    focus_back_after_alarm_window
)
# tests/e2e/cases_reach_win32.cpp: Kobu reached from outside its window. The second starts bring
# windows to the front, the stand-ins take classes of the prefix, the hot keys are the desktop's:
# one at a time, on a desktop of their own.
set(KOBU_E2E_REACH_CASES
    second_start_hands_over_arguments
    second_start_waits_for_options_sheet
    copy_data_of_another_kind_refused
    second_start_restores_minimised
    several_copies_and_other_folders_run_apart
    thumb_buttons_follow_and_reset
    jump_list_tasks
    hot_keys_run_their_commands
    hot_key_closes_alarm_window
    hot_key_taken_is_told_once
)
# tests/e2e/cases_access_win32.cpp too
set(KOBU_E2E_CASES_ACCESSIBLE
    screen_reader_reads_views
    time_boxes_named
)
# tests/e2e/cases_failures_win32.cpp: one case a system function that the test build of Kobu.exe
# (tests/failures/) fails at its N-th call
set(KOBU_E2E_FAIL_FUNCTION_CASES
    fail_malloc fail_calloc fail_CreateThread fail_CreateEventA fail_CreateEventW
    fail_CreateFontIndirectA fail_CreateFontIndirectW fail_CreateCompatibleBitmap
    fail_CreateCompatibleDC fail_GetDC fail_CoCreateInstance fail_Shell_NotifyIconA
    fail_LoadImageA fail_HeapAlloc fail_RegisterClassExA fail_CreateWindowExA
)
set(KOBU_E2E_CASES_FAILURES ${KOBU_E2E_FAIL_FUNCTION_CASES}
    fail_tray_icon_keeps_the_window_reachable dpi_flood_is_laid_out_once)
# tests/e2e/cases_names_win32.cpp
set(KOBU_E2E_CASES_NAMES
    sequence_starts_each_step_at_the_end_of_the_last
    sequence_page_pomodoro
    view_name_drawn_and_read
)
# tests/e2e/cases_set_time_win32.cpp; the count to a time of day waits a minute or two
set(KOBU_E2E_CASES_SET_TIME
    set_time_typed_and_entered
    set_time_cancelled_keeps_the_file
    set_time_command_line_duration
)
set(KOBU_E2E_CASES_UNTIL
    set_time_command_line_time_of_day
)
set(KOBU_E2E_CASES
    ${KOBU_E2E_CASES_NAMES}
    ${KOBU_E2E_CASES_KEYBOARD} ${KOBU_E2E_CASES_ACCESSIBLE} ${KOBU_E2E_CASES_FAILURES}
    ${KOBU_E2E_CASES_SET_TIME} ${KOBU_E2E_CASES_UNTIL}
    ${KOBU_E2E_CASES_SOAK} ${KOBU_E2E_CASES_KILLED_SAVE}
    ${KOBU_E2E_CASES_SETTINGS} ${KOBU_E2E_CASES_FRAME} ${KOBU_E2E_CASES_TIMER}
    ${KOBU_E2E_CASES_ALARM} ${KOBU_E2E_CASES_ALARM_SEQUENCE} ${KOBU_E2E_CASES_AROUND_END}
    ${KOBU_E2E_CASES_MENU} ${KOBU_E2E_CASES_MEASURE} ${KOBU_E2E_CASES_DIALOGS}
    ${KOBU_E2E_CASES_CHESS} ${KOBU_E2E_CASES_CHESS_CONSOLE}
    ${KOBU_E2E_CASES_DESKTOP} ${KOBU_E2E_CASES_SESSION_END} ${KOBU_E2E_CASES_FLOOD}
    ${KOBU_E2E_CASES_PATHS} ${KOBU_E2E_CASES_RESUME}
    ${KOBU_E2E_DPI_CASES} ${KOBU_E2E_DISPLAY_CASES})

if(CMAKE_HOST_WIN32)
    add_test(NAME e2e.case_list
        COMMAND kobu_e2e --check-list ${KOBU_E2E_CASES} ${KOBU_E2E_USER_FOLDER_CASES}
            ${KOBU_E2E_READ_ONLY_CASES} ${KOBU_E2E_ATTENTION_CASES} ${KOBU_E2E_REACH_CASES})
    foreach(case IN LISTS KOBU_E2E_CASES)
        add_test(NAME e2e.${case} COMMAND kobu_e2e ${case} $<TARGET_FILE_DIR:Kobu>)
        set_tests_properties(e2e.${case} PROPERTIES TIMEOUT 120)
    endforeach()
    foreach(case IN LISTS KOBU_E2E_CASES_KILLED_SAVE)
        set_tests_properties(e2e.${case} PROPERTIES TIMEOUT 300)
    endforeach()
    foreach(case IN LISTS KOBU_E2E_CASES_UNTIL)
        set_tests_properties(e2e.${case} PROPERTIES TIMEOUT 240)
    endforeach()
    foreach(case IN LISTS KOBU_E2E_CASES_SOAK KOBU_E2E_CASES_FLOOD)
        set_tests_properties(e2e.${case} PROPERTIES TIMEOUT 480)
    endforeach()
    # Its snooze counts two minutes before the second alarm.
    set_tests_properties(e2e.snooze_button_counts_n_minutes PROPERTIES TIMEOUT 240)
    return()
endif()

set(KOBU_E2E_FIXTURE ${CMAKE_SOURCE_DIR}/tests/e2e/wine_fixture.sh)

# One desktop: an Xvfb, a Wine prefix and a wineserver of its own, set up and ended by a CTest
# fixture. Cases that read pixels must never have another case's windows over their own, so the
# cases that put windows anywhere on the screen (the soaks' alarm boxes, the DPI cases' corners
# and foreground keys) each run on a desktop apart from the ordinary ones.
# kobu_e2e_desktop(NAME DPI [VARIABLE=VALUE...]): the variables go to the fixture's setup.
function(kobu_e2e_desktop name dpi)
    set(state ${CMAKE_BINARY_DIR}/e2e-${name})
    set(prefix ${CMAKE_BINARY_DIR}/wineprefix-${name})
    add_test(NAME e2e_${name}_setup
        COMMAND ${CMAKE_COMMAND} -E env KOBU_E2E_DPI=${dpi} ${ARGN}
                bash ${KOBU_E2E_FIXTURE} setup ${state} ${prefix} $<TARGET_FILE:kobu_e2e> --warm-up)
    set_tests_properties(e2e_${name}_setup PROPERTIES FIXTURES_SETUP wine_${name} TIMEOUT 240)
    add_test(NAME e2e_${name}_cleanup
        COMMAND bash ${KOBU_E2E_FIXTURE} cleanup ${state} ${prefix})
    set_tests_properties(e2e_${name}_cleanup PROPERTIES FIXTURES_CLEANUP wine_${name} TIMEOUT 60)
    set(KOBU_E2E_STATE_${name} ${state} PARENT_SCOPE)
endfunction()

# kobu_e2e_cases(DESKTOP TEST-PREFIX TIMEOUT [LOCK] CASES...)
function(kobu_e2e_cases desktop test_prefix timeout lock)
    foreach(case IN LISTS ARGN)
        set(test e2e.${test_prefix}${case})
        add_test(NAME ${test}
            COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${KOBU_E2E_STATE_${desktop}}
                    $<TARGET_FILE:kobu_e2e> ${case} $<TARGET_FILE_DIR:Kobu>)
        set_tests_properties(${test} PROPERTIES
            FIXTURES_REQUIRED wine_${desktop} TIMEOUT ${timeout})
        if(lock)
            set_tests_properties(${test} PROPERTIES RESOURCE_LOCK ${lock})
        endif()
    endforeach()
endfunction()

kobu_e2e_desktop(main 96)
kobu_e2e_desktop(kill 96)
kobu_e2e_desktop(consoles 96)
kobu_e2e_desktop(dpi96 96)
kobu_e2e_desktop(dpi144 144)
kobu_e2e_desktop(dpi120 120)
kobu_e2e_desktop(dpi192 192)
kobu_e2e_desktop(session 96)
kobu_e2e_desktop(flood 96)
kobu_e2e_desktop(keys 96)

add_test(NAME e2e.case_list
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${KOBU_E2E_STATE_main}
            $<TARGET_FILE:kobu_e2e> --check-list ${KOBU_E2E_CASES} ${KOBU_E2E_USER_FOLDER_CASES}
            ${KOBU_E2E_READ_ONLY_CASES} ${KOBU_E2E_ATTENTION_CASES} ${KOBU_E2E_REACH_CASES})
set_tests_properties(e2e.case_list PROPERTIES FIXTURES_REQUIRED wine_main TIMEOUT 60)

# The batch files that these cases' alarms run open console windows at the screen's top-left (one
# case opens Notepad), large enough to reach into the places where the pixel readers put their
# windows; under Wine
# with no window manager a closed window's pixels even outlast it on the screen for a while.
set(KOBU_E2E_CONSOLE_CASES
    run_file_five_times
    random_file_from_folder
    at_time_end_short_count_alarms_every_end
    word_file_opened_from_a_folder_outside_the_code_page
    ${KOBU_E2E_CASES_CHESS_CONSOLE}
)
set(KOBU_E2E_CASES_MINIMISED minimised_title_after_alarm_ok snooze_button_counts_n_minutes
    key_a_adds_a_minute count_on_shows_overtime_rising)
set(KOBU_E2E_ORDINARY_CASES ${KOBU_E2E_CASES})
list(REMOVE_ITEM KOBU_E2E_ORDINARY_CASES
    ${KOBU_E2E_CASES_SOAK} ${KOBU_E2E_CASES_KILLED_SAVE} ${KOBU_E2E_DPI_CASES}
    ${KOBU_E2E_DISPLAY_CASES} ${KOBU_E2E_CONSOLE_CASES} ${KOBU_E2E_CASES_SESSION_END}
    ${KOBU_E2E_CASES_FLOOD} ${KOBU_E2E_CASES_KEYBOARD} ${KOBU_E2E_CASES_CHESS}
    ${KOBU_E2E_CASES_FAILURES} ${KOBU_E2E_CASES_RESUME} ${KOBU_E2E_CASES_UNTIL}
    ${KOBU_E2E_CASES_MINIMISED})
kobu_e2e_cases(main "" 120 "" ${KOBU_E2E_ORDINARY_CASES})
kobu_e2e_cases(main "" 240 "" ${KOBU_E2E_CASES_UNTIL})
# The prefix has one per-user data folder.
kobu_e2e_cases(main "" 120 kobu_user_data_folder ${KOBU_E2E_USER_FOLDER_CASES})
kobu_e2e_cases(consoles "" 120 "" ${KOBU_E2E_CONSOLE_CASES})
kobu_e2e_desktop(readonly 96 KOBU_WINE_NO_FILE_OVERRIDE=1)
kobu_e2e_cases(readonly "" 120 "" ${KOBU_E2E_READ_ONLY_CASES})
# The soaks start alarm windows and consoles again and again, each taking the foreground and
# closing any menu open on its desktop, so they run on desktops of their own. Under load this
# Wine's wineserver has now and then ended as one soak's Kobu ended, taking every other soak on
# its prefix with it: each desktop holds two soaks, run one at a time, so that no soak shares a
# wineserver with another. A soak takes about 220 s: a 20 s first round, 180 s measured and two
# quiet moments. The killed saves end Kobu eighty times in the middle of what it does, which
# took the other cases of a shared prefix down the same way: a desktop apart.
set(soak_index 0)
foreach(case IN LISTS KOBU_E2E_CASES_SOAK)
    math(EXPR desktop "${soak_index} / 2")
    math(EXPR second "${soak_index} % 2")
    if(second EQUAL 0)
        kobu_e2e_desktop(soak${desktop} 96)
    endif()
    kobu_e2e_cases(soak${desktop} "" 480 kobu_desktop_soak${desktop} ${case})
    math(EXPR soak_index "${soak_index} + 1")
endforeach()
kobu_e2e_cases(kill "" 300 "" ${KOBU_E2E_CASES_KILLED_SAVE})
kobu_e2e_desktop(resume 96)
kobu_e2e_cases(resume "" 120 kobu_desktop_resume ${KOBU_E2E_CASES_RESUME})
# The end of a session must find its menu or chooser still open: another case's window taking
# the foreground would close a menu first. One at a time, on a desktop of their own.
kobu_e2e_cases(session "" 120 kobu_desktop_session ${KOBU_E2E_CASES_SESSION_END})
# The flood watches the pixels of its views for minutes: nothing else on its desktop.
kobu_e2e_cases(flood "" 400 kobu_desktop_flood ${KOBU_E2E_CASES_FLOOD})
# The DPI cases take the foreground and the screen's corners: one at a time on each desktop, the
# second at one and a half times the first's 96 DPI; a few run at one and a quarter and at twice
# it too.
kobu_e2e_cases(dpi96 "" 120 kobu_desktop_dpi96 ${KOBU_E2E_DPI_CASES} ${KOBU_E2E_DISPLAY_CASES})
kobu_e2e_cases(dpi144 "dpi144." 120 kobu_desktop_dpi144
    ${KOBU_E2E_DPI_CASES} ${KOBU_E2E_DISPLAY_CASES})
kobu_e2e_cases(dpi120 "dpi120." 120 kobu_desktop_dpi120 ${KOBU_E2E_MORE_DPI_CASES})
kobu_e2e_cases(dpi192 "dpi192." 120 kobu_desktop_dpi192 ${KOBU_E2E_MORE_DPI_CASES})

# What the taskbar button, its flash and the tray tell (tests/e2e/cases_attention_win32.cpp).
# The recorder, registered in the case's prefix for the taskbar list's class, logs what Kobu
# tells the taskbar button.
add_library(kobu_taskbar_recorder SHARED tests/e2e/taskbar_recorder_win32.cpp)
set_target_properties(kobu_taskbar_recorder PROPERTIES PREFIX "")
target_compile_definitions(kobu_taskbar_recorder PRIVATE NOMINMAX _WIN32_WINNT=0x0601)
if(NOT MSVC)
    target_compile_options(kobu_taskbar_recorder PRIVATE ${KOBU_WARNINGS} -O2)
    # COM finds DllGetClassObject by its bare name.
    target_link_options(kobu_taskbar_recorder PRIVATE -static -static-libgcc -static-libstdc++
        -Wl,--kill-at)
endif()
target_link_libraries(kobu_taskbar_recorder PRIVATE ole32 user32 kernel32)
add_dependencies(kobu_e2e kobu_taskbar_recorder)
# x_state_watch, a Linux X client built with the host's compiler, logs the window-state
# requests that Wine sends for a flash.
find_program(KOBU_HOST_CC NAMES cc gcc REQUIRED)
set(KOBU_X_WATCH ${CMAKE_BINARY_DIR}/x_state_watch)
add_custom_command(OUTPUT ${KOBU_X_WATCH}
    COMMAND ${KOBU_HOST_CC} -O2 -Wall -Wextra -o ${KOBU_X_WATCH}
            ${CMAKE_SOURCE_DIR}/tests/e2e/x_state_watch.c -lX11
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/x_state_watch.c VERBATIM)
add_custom_target(x_state_watch ALL DEPENDS ${KOBU_X_WATCH})
kobu_e2e_desktop(attention 96)
foreach(case IN LISTS KOBU_E2E_ATTENTION_CASES)
    add_test(NAME e2e.${case}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e_x_watch.sh ${KOBU_X_WATCH}
                ${KOBU_E2E_STATE_attention} $<TARGET_FILE:kobu_e2e> ${case} $<TARGET_FILE_DIR:Kobu>)
    set_tests_properties(e2e.${case} PROPERTIES
        FIXTURES_REQUIRED wine_attention TIMEOUT 120 RESOURCE_LOCK kobu_desktop_attention)
endforeach()
kobu_e2e_cases(keys "" 120 kobu_desktop_keys ${KOBU_E2E_CASES_KEYBOARD})
kobu_e2e_desktop(reach 96)
kobu_e2e_cases(reach "" 120 kobu_desktop_reach ${KOBU_E2E_REACH_CASES})
# The fast chess games minimise Kobu, and this Wine, with no window manager, leaves a minimised
# window's title bar at the screen's bottom left, over other cases' windows: one at a time, on
# the keys' desktop.
kobu_e2e_cases(keys "" 120 kobu_desktop_keys ${KOBU_E2E_CASES_CHESS})

# Failure injection: its alarm windows take the foreground again and again, so the cases run on a
# desktop of their own, side by side. The default run fails each function at a sample of its
# calls; `ctest --preset cross -L sweep` fails each of the first 30 calls of each in turn.
kobu_e2e_desktop(failures 96)
kobu_e2e_cases(failures "" 600 "" ${KOBU_E2E_CASES_FAILURES})
foreach(case IN LISTS KOBU_E2E_FAIL_FUNCTION_CASES)
    add_test(NAME e2e.sweep.${case}
        COMMAND ${CMAKE_COMMAND} -E env KOBU_FAIL_SWEEP=30
                bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${KOBU_E2E_STATE_failures}
                $<TARGET_FILE:kobu_e2e> ${case} $<TARGET_FILE_DIR:Kobu>)
    set_tests_properties(e2e.sweep.${case} PROPERTIES
        FIXTURES_REQUIRED wine_failures TIMEOUT 3600 LABELS sweep)
endforeach()
# The cases that leave Kobu minimised while it counts: this Wine, with no window manager, keeps a
# minimised window's title bar at the screen's bottom left, over the windows of cases beside it.
# One at a time, on the keys' desktop, as the fast chess games.
kobu_e2e_cases(keys "" 120 kobu_desktop_keys ${KOBU_E2E_CASES_MINIMISED})
# Its snooze counts two minutes before the second alarm.
set_tests_properties(e2e.snooze_button_counts_n_minutes PROPERTIES TIMEOUT 240)
