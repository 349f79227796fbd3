// The alarm that follows the end of a count.
#pragma once

#include <cstdint>

#include "engine/actions.h"

void start_alarm(uint32_t v);
// The body of one alarm's thread: waits its turn, then runs the alarm.
void alarm_thread(uint32_t v);
// Performs, shows the window, restarts; `holds_turn` when it claimed the alarms' turn, which it
// gives back at the end.
void run_alarm(uint32_t v, bool holds_turn);
// Run by the counting thread before each pass: a view whose alarm thread could not start tries
// again, and at its second failure its alarm is posted to the main thread. True while a retry
// waits, so that the pass comes back soon.
bool retry_failed_alarms();
// The alarm of a view whose thread could not start, run on the main thread.
void alarm_on_main_thread(uint32_t v);
void alarm_step(uint32_t v);
// A running view's state s with `shown` ms left, after one tick of its warning window.
uint32_t warning_step(uint32_t s, uint32_t shown);
void take_alarm_view(uint32_t v);

// What the main window's side does about an alarm, called on the alarm's thread: as the alarm
// begins (before its first action and its window), with the text its window shows, and as its
// window closes. Registered by the main window before any alarm can begin.
using AlarmBegins = void (*)(uint32_t v, const char* text);
using AlarmWindowClosed = void (*)(uint32_t v);
void set_alarm_watchers(AlarmBegins begins, AlarmWindowClosed closed);

