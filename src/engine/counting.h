// The counting thread: the start-up request, then passes timed to the views' seconds.
#pragma once

#include <cstdint>

struct CountingState {
    uint32_t acc = 0;
    uint32_t last_tick = 0;
    // Each view's last tick while it runs; a view not ticked since it began to run is due.
    uint32_t view_tick[4] = {};
    bool view_ticked[4] = {};
};

// Loads the views' times, then starts the thread (once, when the main window is created).
// Without it Kobu would never count: false when it could not be started, after telling the
// user, and Kobu then ends.
bool start_counting_thread();
// The thread's start-up: the command-line request taken once it is ready, auto-started views.
void counting_start_up(CountingState& state);
// One pass; returns how long the thread sleeps before the next one: until the next moment a
// running view's shown second changes or is half a second old, or the alarm steps are due, or
// the end of a chess delay; kWaitForever when none of these is ahead, for whatever gives the
// thread work wakes it (plat_wake_counting).
uint32_t counting_pass(CountingState& state);
// The thread's pass: one that runs out of memory is dropped, and the next comes a pass later.
uint32_t guarded_counting_pass(CountingState& state);
void tick_view(uint32_t v);
// Start-up marks the command line as read; only then does the thread take the request.
void publish_startup_request();
// Called by the counting thread after every pass, busy or idle; registered by the main window
// before the thread starts.
void set_pass_watcher(void (*watch)());
