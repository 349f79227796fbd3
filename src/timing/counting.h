// The counting thread: the start-up request, then a pass about every 500 ms.
#pragma once

#include <cstdint>

struct CountingState {
    uint32_t acc = 0;
    uint32_t last_tick = 0;
};

// Starts the thread (once, when the main window is created).
void start_counting_thread();
// The thread's start-up: views loaded, the command-line request taken once it is ready,
// auto-started views.
void counting_start_up(CountingState& state);
// One pass; returns how long the thread sleeps before the next one.
uint32_t counting_pass(CountingState& state);
void tick_view(uint32_t v);
// Start-up marks the command line as read; only then does the thread take the request.
void publish_startup_request();
