# cmake -DSRC=<src folder> -P check_thread_model.cmake
# Kobu.exe is built with the win32 thread model, whose libstdc++ has no std::thread, std::mutex
# or condition variables; the native build has them, so only the cross build would notice.
# Threads, locks and waits go through the platform seam and core/app_state.h instead.
get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(headers "thread|mutex|shared_mutex|condition_variable|future|stop_token|semaphore|latch|barrier")
set(names "thread|jthread|mutex|timed_mutex|recursive_mutex|shared_mutex|condition_variable|condition_variable_any|lock_guard|unique_lock|scoped_lock|async|future|promise|call_once")
set(faults "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "#[ \t]*include[ \t]*<(${headers})>|std::(${names})[^_a-z]")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*//")
            continue()
        endif()
        file(RELATIVE_PATH shown "${SRC}/.." "${file}")
        string(STRIP "${line}" line)
        string(APPEND faults "  ${shown}: ${line}\n")
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Not in the win32 thread model:\n${faults}")
endif()
message(STATUS "src/ uses no standard thread library")
