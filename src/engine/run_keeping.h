// Counts that outlive a run: a view's record in dKobu.run, written again whenever a view starts,
// stops, is reset or reversed, ends or leaves its alarm; taken back at the next start.
#pragma once

#include <cstdint>

#include "core/run_record.h"

// The moment view v's count ends as wall-clock time, with `now_ms` the wall clock and `tick` the
// millisecond tick of the same moment; false for a view that does not count down.
bool view_end_moment(uint32_t v, int64_t now_ms, uint32_t tick, int64_t& end_ms);
// What view v's record holds; false for a view that is not kept (stopped, in the alarm of an
// ended count, or a player's clock of a chess game).
bool fill_view_record(uint32_t v, int64_t now_ms, uint32_t tick, ViewRecord& out);
// Makes the record's view count on as it would have; false when its end came before `now_ms`:
// the view then shows its ended 0, stopped, and `ended_ms` says when.
bool restore_view_record(const ViewRecord& record, int64_t now_ms, uint32_t tick,
                         int64_t& ended_ms);
RunRecord build_run_record(int64_t now_ms, uint32_t tick);

// A view changed how it counts: the record is written again (by the writer's thread once it
// runs, else at once) and the power requests follow. From any thread.
void note_run_change();
// Writes the record on the calling thread, once start-up has taken the old one.
void keep_run_record();
// The writer's thread, and the record's and power's last word as Kobu closes (main window, once).
void start_run_record_writer();

// Back to the state before any start-up (tests use it).
void forget_run_keeping();

// Start-up, once the command line is read and before the counting thread takes its request:
// the views of dKobu.run count on, and a message tells of those whose end passed meanwhile.
void resume_running_views();
// The view came back from dKobu.run this run, so Auto Start leaves it as it is.
bool view_resumed(uint32_t v);

// One line of the message: "Timer 1 ended at 14:05, 12 minutes ago."
void compose_missed_line(uint32_t v, int64_t ended_ms, int64_t now_ms, char* out, uint32_t cap);
