# Native tree: unit tests of the logic against the fake platform, under ASan and UBSan.
enable_testing()
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

set(KOBU_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_compile_options(kobu_logic PRIVATE ${KOBU_SANITIZE})
target_link_options(kobu_logic PUBLIC ${KOBU_SANITIZE})

set(KOBU_FAKE_SOURCES tests/fake/platform_fake.cpp tests/fake/window_fake.cpp)

set(KOBU_UNIT_TESTS
    tests/unit/settings_file_test.cpp
    tests/unit/simple_mode_test.cpp
    tests/unit/command_line_test.cpp
    tests/unit/typed_time_test.cpp
    tests/unit/local_clock_test.cpp
    tests/unit/set_time_test.cpp
    tests/unit/hand_over_test.cpp
    tests/unit/hot_keys_test.cpp
    tests/unit/data_folder_test.cpp
    tests/unit/word_file_test.cpp
    tests/unit/settings_fields_test.cpp
    tests/unit/describe_os_test.cpp
    tests/unit/about_test.cpp
    tests/unit/views_test.cpp
    tests/unit/counting_test.cpp
    tests/unit/schedule_test.cpp
    tests/unit/chess_test.cpp
    tests/unit/chess_stages_test.cpp
    tests/unit/sequence_test.cpp
    tests/unit/alarm_test.cpp
    tests/unit/around_end_test.cpp
    tests/unit/actions_test.cpp
    tests/unit/random_file_test.cpp
    tests/unit/time_text_test.cpp
    tests/unit/layout_test.cpp
    tests/unit/chess_bar_test.cpp
    tests/unit/view_fonts_test.cpp
    tests/unit/layout_dpi_test.cpp
    tests/unit/context_menu_test.cpp
    tests/unit/quick_set_test.cpp
    tests/unit/tray_test.cpp
    tests/unit/taskbar_test.cpp
    tests/unit/thumb_buttons_test.cpp
    tests/unit/attention_test.cpp
    tests/unit/options_test.cpp
    tests/unit/access_keys_test.cpp
    tests/unit/accessible_test.cpp
    tests/unit/high_contrast_test.cpp
    tests/unit/closing_test.cpp
    tests/unit/failures_test.cpp
    tests/unit/run_keeping_test.cpp
    # the Wine benchmark's arithmetic
    tests/unit/bench_labels_test.cpp
    tests/bench/bench_labels.cpp
)

add_executable(kobu_unit_tests ${KOBU_UNIT_TESTS} ${KOBU_FAKE_SOURCES})
target_include_directories(kobu_unit_tests PRIVATE tests)
# The access-key test reads the dialogs' .rc files.
target_compile_definitions(kobu_unit_tests PRIVATE KOBU_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(kobu_unit_tests PRIVATE ${KOBU_WARNINGS} ${KOBU_SANITIZE})
target_link_libraries(kobu_unit_tests PRIVATE kobu_logic GTest::gtest_main Threads::Threads)
include(GoogleTest)
gtest_discover_tests(kobu_unit_tests DISCOVERY_TIMEOUT 60)

# The threaded engine test runs under ThreadSanitizer, which cannot share objects with ASan.
add_library(kobu_logic_tsan STATIC ${KOBU_LOGIC_SOURCES})
target_include_directories(kobu_logic_tsan PUBLIC src)
target_compile_options(kobu_logic_tsan PRIVATE ${KOBU_WARNINGS} -fsanitize=thread -O1)
add_executable(kobu_threads_test tests/unit/threads_test.cpp ${KOBU_FAKE_SOURCES})
target_include_directories(kobu_threads_test PRIVATE tests)
target_compile_options(kobu_threads_test PRIVATE ${KOBU_WARNINGS} -fsanitize=thread -O1)
target_link_options(kobu_threads_test PRIVATE -fsanitize=thread)
target_link_libraries(kobu_threads_test PRIVATE kobu_logic_tsan GTest::gtest_main Threads::Threads)
add_test(NAME threads_under_tsan COMMAND kobu_threads_test)
set_tests_properties(threads_under_tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")

# Benchmarks report figures; the test only checks that they run.
find_package(benchmark QUIET)
if(benchmark_FOUND)
    # Optimised and without sanitizers, so the figures mean what a release build does.
    add_library(kobu_logic_bench STATIC ${KOBU_LOGIC_SOURCES})
    target_include_directories(kobu_logic_bench PUBLIC src)
    target_compile_options(kobu_logic_bench PRIVATE ${KOBU_WARNINGS} -O2)
    add_executable(kobu_bench tests/bench/engine_bench.cpp ${KOBU_FAKE_SOURCES})
    target_include_directories(kobu_bench PRIVATE tests)
    target_compile_options(kobu_bench PRIVATE ${KOBU_WARNINGS} -O2)
    target_link_libraries(kobu_bench PRIVATE kobu_logic_bench benchmark::benchmark Threads::Threads)
    add_test(NAME bench_report COMMAND kobu_bench --benchmark_min_time=0.05)
endif()

# The folders of src/ form layers; a folder that includes one above it fails this.
add_test(NAME source_layers
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
include(tests/layers/layer_links.cmake)
# clang-tidy over src/ with the checked-in .clang-tidy (bugprone, performance, the analyzer).
add_test(NAME clang_tidy COMMAND ${CMAKE_SOURCE_DIR}/scripts/clang_tidy.sh ${CMAKE_SOURCE_DIR})
# Kobu.exe's thread model has no std::thread nor std::mutex.
add_test(NAME source_thread_model
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/check_thread_model.cmake)
