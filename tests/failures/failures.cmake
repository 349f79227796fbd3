# A test build of Kobu.exe, failing/Kobu.exe: the program's own sources, built and linked as
# Kobu.exe is, and one more file that makes a chosen system function fail at its N-th call
# (tests/failures/fail_points_win32.cpp).
if(NOT MSVC)
    foreach(property SOURCES COMPILE_OPTIONS COMPILE_DEFINITIONS LINK_OPTIONS LINK_LIBRARIES)
        get_target_property(kobu_${property} Kobu ${property})
    endforeach()
    add_executable(kobu_failing WIN32 ${kobu_SOURCES} tests/failures/fail_points_win32.cpp)
    target_compile_options(kobu_failing PRIVATE ${kobu_COMPILE_OPTIONS})
    target_compile_definitions(kobu_failing PRIVATE ${kobu_COMPILE_DEFINITIONS})
    # With its symbols, so that a failure's caller in the log can be looked up.
    list(FILTER kobu_LINK_OPTIONS EXCLUDE REGEX "-s>?$")
    target_link_options(kobu_failing PRIVATE ${kobu_LINK_OPTIONS} -Wl,--wrap=WinMain@16)
    target_link_libraries(kobu_failing PRIVATE ${kobu_LINK_LIBRARIES})
    add_dependencies(kobu_failing Kobu_delay_libs)
    set_target_properties(kobu_failing PROPERTIES OUTPUT_NAME Kobu SUFFIX .exe
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/failing)
    add_dependencies(kobu_e2e kobu_failing)
endif()
