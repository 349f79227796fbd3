# Coverage-guided fuzzing of the loaders with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang only: the `fuzz` preset). Each target gets a bounded number
# of runs in CTest, starting from the seeds in tests/fuzz/corpus/<target>/; what it learns is
# kept in the build tree's corpus, so later runs go on from there.
enable_testing()
find_package(Threads REQUIRED)

set(KOBU_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g)
target_compile_options(kobu_logic PRIVATE ${KOBU_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)

# Runs in CTest: about half a minute per target on one core.
set(KOBU_FUZZ_TARGETS settings words command_line)
set(KOBU_FUZZ_RUNS_settings 60000)
set(KOBU_FUZZ_RUNS_words 50000)
set(KOBU_FUZZ_RUNS_command_line 300000)
# Longest inputs: past a whole settings file, a word file past its largest blocks, a command
# line far past the working copy.
set(KOBU_FUZZ_MAX_LEN_settings 16384)
set(KOBU_FUZZ_MAX_LEN_words 24576)
set(KOBU_FUZZ_MAX_LEN_command_line 8192)

foreach(target IN LISTS KOBU_FUZZ_TARGETS)
    add_executable(fuzz_${target} tests/fuzz/${target}_fuzz.cpp tests/fake/platform_fake.cpp tests/fake/window_fake.cpp)
    target_include_directories(fuzz_${target} PRIVATE tests tests/fuzz)
    target_compile_options(fuzz_${target} PRIVATE ${KOBU_WARNINGS} ${KOBU_FUZZ_FLAGS}
                           -fsanitize=fuzzer)
    target_link_options(fuzz_${target} PRIVATE ${KOBU_FUZZ_FLAGS} -fsanitize=fuzzer)
    target_link_libraries(fuzz_${target} PRIVATE kobu_logic Threads::Threads)

    set(found ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
    file(MAKE_DIRECTORY ${found} ${CMAKE_BINARY_DIR}/fuzz-artifacts)
    add_test(NAME fuzz.${target}
        COMMAND fuzz_${target} -runs=${KOBU_FUZZ_RUNS_${target}}
                -max_len=${KOBU_FUZZ_MAX_LEN_${target}}
                -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${target}-
                ${found} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target})
    set_tests_properties(fuzz.${target} PROPERTIES TIMEOUT 300
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
