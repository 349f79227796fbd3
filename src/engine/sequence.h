// A sequence of timers: each step starts its view the moment the step before it ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/app_state.h"

// What the steps' text says, read for the page that stores it.
struct StepsReading {
    bool ok = false;
    uint8_t steps[kSequenceSteps] = {}; // view numbers 1..4, 0 after the last
    uint32_t count = 0;
    char message[96] = {}; // why the text was refused
};

// Up to 16 view numbers 1..4 separated by spaces or commas; `shown` views (1..4) may be named,
// and with `repeat` the last and the first step count as a row too.
StepsReading read_sequence_steps(const char* text, uint32_t shown, bool repeat);
// The stored steps as the page shows them: "1 2 1 3".
void format_sequence_steps(const uint8_t (&steps)[kSequenceSteps], char* out, size_t cap);
// The stored steps (1..4 each) up to the first 0 or number above 4; returns how many.
uint32_t stored_sequence_steps(uint8_t (&out)[kSequenceSteps]);

bool sequence_is_set();
bool sequence_running();
// The view of the running step, or kNoView.
uint32_t sequence_step_view();
// 1-based number of the running step and the count of steps; false when none runs.
bool sequence_progress(uint32_t* step, uint32_t* count);

// The commands: the first step's view is reset to its time and started; the running step ends
// at once, without its alarm, and the next one starts. Neither does anything in chess mode.
void start_sequence();
void next_sequence_step();
// A sequence kept across a restart goes on at `step` (0 first), whose view v runs again; false
// when the stored steps no longer name v there.
bool resume_sequence(uint32_t step, uint32_t v);
// Ends a running sequence; the views keep their times.
void end_sequence();

// Called by the counting pass when view v's count ended at `end_tick`, before its alarm is
// started. When v runs the current step, the next step's view starts counting from that very
// tick and true is returned: the view's restart mode then stays unused.
bool sequence_step_ended(uint32_t v, uint32_t end_tick);
// v was stopped or reset by the user: a sequence whose running step it is ends.
void sequence_view_stopped(uint32_t v);
// The alarm of v begins its turn: true when it signals the end of a step, whose restart mode
// is then not applied.
bool sequence_take_alarm(uint32_t v);
// The alarm of v is over (its window closed or it had none).
void sequence_alarm_done(uint32_t v);
// A snooze from the alarm window of v: a sequence whose step v ended is over.
void sequence_view_snoozed(uint32_t v);
