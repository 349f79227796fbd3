// The alarm that follows the end of a count.
#pragma once

#include <cstdint>

#include "alarm/actions.h"

void start_alarm(uint32_t v);
// The body of one alarm's thread: waits its turn, performs, shows the window, restarts.
void alarm_thread(uint32_t v);
void alarm_step(uint32_t v);
// A running view's state s with `shown` ms left, after one tick of its warning window.
uint32_t warning_step(uint32_t s, uint32_t shown);
void take_alarm_view(uint32_t v);
void release_alarm_view();
// A waiting alarm of a view that was stopped ends at once instead of at its next look.
void wake_waiting_alarms();
