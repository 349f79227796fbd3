#include "engine/run_keeping.h"

#include <atomic>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/message_box.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "core/wall_clock.h"
#include "engine/power.h"
#include "core/local_clock.h"
#include "engine/sequence.h"
#include "engine/count_until.h"
#include "engine/schedule.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "platform/system.h"

namespace {

// Until start-up has read the old record, nothing may write over it.
std::atomic<bool> g_taking{false};
std::atomic<bool> g_closed{false};
std::atomic<bool> g_writer{false};
std::atomic<uint32_t> g_dirty{0};
std::atomic<uint32_t> g_resumed{0};
PlatLock g_write_lock;
bool g_file_empty = false; // under g_write_lock: the last write removed the file

constexpr uint32_t kLongest = 0xFFFFFFFFu;

// Several copies would write over each other's record; Resume off leaves nothing to keep.
bool several_copies() {
    return ld(g_settings.allow_several_copies) != 0;
}
bool resume_off() {
    return ld(g_settings.no_resume) != 0;
}

bool chess_clock(uint32_t v) {
    return v <= 1 && g_app.chess_mode.load() != chess_phase::kOff;
}

uint32_t clamp_ms(int64_t ms) {
    if (ms < 0) return 0;
    return ms > kLongest ? kLongest : static_cast<uint32_t>(ms);
}

// Under Wine a file's flush holds up the wine server, and with it the waits of every thread: a
// record written at the very moment of a start would hold back the first change of its count.
// The write waits a moment, which also takes a burst of changes into one write.
constexpr uint32_t kWriteDelayMs = 150;

void writer_thread(void*) {
    for (;;) {
        plat_wait_record_writer();
        plat_sleep(kWriteDelayMs);
        if (g_dirty.exchange(0) != 0) keep_run_record();
    }
}

void at_close() {
    keep_run_record();
    g_closed = true;
    power_at_close();
}

// Static: the box's thread reads them after resume_running_views has returned.
char g_missed_lines[kViewCount * 96];

void show_missed(void*) {
    MessageRequest box;
    box.msg_line1 = "While Kobu was closed:";
    box.msg_line2 = g_missed_lines;
    show_message(true, box);
}

void append_ago(char* out, uint32_t cap, int64_t ms) {
    int64_t minutes = ms > 0 ? ms / 60000 : 0;
    if (minutes < 1) {
        append_text(out, cap, "less than a minute");
    } else if (minutes < 60) {
        append_number(out, cap, static_cast<uint32_t>(minutes));
        append_text(out, cap, minutes == 1 ? " minute" : " minutes");
    } else {
        uint32_t hours = clamp_ms(minutes / 60);
        append_number(out, cap, hours);
        append_text(out, cap, hours == 1 ? " hour" : " hours");
    }
    append_text(out, cap, " ago.");
}

} // namespace

bool view_end_moment(uint32_t v, int64_t now_ms, uint32_t tick, int64_t& end_ms) {
    if (v >= kViewCount || !view_counts(g_app.view_state[v].load()) ||
        ld(g_settings.counts_down[v]) != 1)
        return false;
    uint32_t total = g_app.view_total[v].load();
    uint32_t elapsed = tick - g_app.view_mark[v].load() + g_app.view_offset[v].load();
    // A start mark a little ahead (a restart at the old deadline) leaves more than the total.
    end_ms = now_ms + (count_ended(elapsed, total) ? 0 : static_cast<int64_t>(total - elapsed));
    return true;
}

bool fill_view_record(uint32_t v, int64_t now_ms, uint32_t tick, ViewRecord& out) {
    if (v >= kViewCount || chess_clock(v)) return false;
    ViewGuard guard(v);
    if (!view_counts(g_app.view_state[v].load())) return false;
    out = ViewRecord{};
    out.view = v;
    out.counts_down = ld(g_settings.counts_down[v]) == 1 ? 1 : 0;
    if (g_app.view_over[v].load() == 1) {
        // Past its end it counts on from the moment it ended.
        out.overtime = 1;
        out.total_ms = g_app.view_total[v].load();
        out.moment_ms = now_ms - overtime_ms(tick, g_app.view_mark[v].load(),
                                             g_app.view_offset[v].load(), out.total_ms);
    } else if (out.counts_down) {
        out.total_ms = g_app.view_total[v].load();
        view_end_moment(v, now_ms, tick, out.moment_ms);
        out.time_of_day = g_app.until_time[v].load();
    } else {
        uint32_t elapsed = tick - g_app.view_mark[v].load() + g_app.view_offset[v].load();
        out.moment_ms = now_ms - elapsed;
    }
    if (sequence_running() && sequence_step_view() == v) {
        out.sequence = 1;
        out.step = g_app.sequence_step.load() + 1;
    }
    return true;
}

bool restore_view_record(const ViewRecord& record, int64_t now_ms, uint32_t tick,
                         int64_t& ended_ms) {
    uint32_t v = record.view;
    if (v >= kViewCount) return false;
    ViewGuard guard(v);
    st(g_settings.counts_down[v], record.counts_down);
    g_app.view_offset[v] = 0;
    if (record.overtime && record.counts_down) {
        uint32_t over = clamp_ms(now_ms - record.moment_ms);
        g_app.view_total[v] = record.total_ms;
        g_app.view_over[v] = 1;
        g_app.view_mark[v] = tick - count_end_ms(record.total_ms) - over;
        g_app.view_state[v] = view_phase::kRunning;
        update_overtime_text(over, v);
        return true;
    }
    if (!record.counts_down) {
        uint32_t elapsed = clamp_ms(now_ms - record.moment_ms);
        g_app.view_total[v] = 0;
        g_app.view_mark[v] = tick - elapsed;
        g_app.view_state[v] = view_phase::kRunning;
        update_view_text(elapsed, v);
        return true;
    }
    uint32_t total = record.total_ms;
    int64_t left = record.moment_ms - now_ms;
    // The shown time reads 0 from this much before the end on.
    int64_t zero_before = static_cast<int64_t>(total) - count_end_ms(total);
    if (left <= zero_before) {
        ended_ms = record.moment_ms - zero_before;
        g_app.view_total[v] = total;
        // Stopped, a view holds its elapsed time: the whole count.
        g_app.view_mark[v] = total;
        g_app.view_state[v] = view_phase::kStopped;
        set_view_text(v, "0");
        return false;
    }
    // A clock set back since leaves more than the count's length: the count takes the rest.
    if (left > total) total = clamp_ms(left);
    g_app.view_total[v] = total;
    g_app.view_mark[v] = tick - (total - static_cast<uint32_t>(left));
    g_app.view_state[v] = view_phase::kRunning;
    update_view_text(static_cast<uint32_t>(left), v);
    return true;
}

RunRecord build_run_record(int64_t now_ms, uint32_t tick) {
    RunRecord record;
    for (uint32_t v = 0; v < kViewCount; ++v)
        if (fill_view_record(v, now_ms, tick, record.views[record.count])) ++record.count;
    return record;
}

void note_run_change() {
    show_change(ui_change::kPower);
    if (g_writer.load()) {
        g_dirty = 1;
        plat_wake_record_writer();
    } else {
        keep_run_record();
    }
}

void keep_run_record() {
    if (!g_taking.load() || several_copies()) return;
    PlatLockGuard lock(g_write_lock);
    if (g_closed.load()) return;
    RunRecord record;
    if (!resume_off()) record = build_run_record(plat_utc_now_ms(), plat_tick());
    // A chess game changes its clocks at every move; the file is gone already.
    if (record.count == 0 && g_file_empty) return;
    if (write_run_record(record)) g_file_empty = record.count == 0;
}

void start_run_record_writer() {
    set_closing_step(at_close);
    if (plat_start_thread(writer_thread, nullptr)) g_writer = true;
}

void resume_running_views() {
    g_resumed = 0;
    if (several_copies()) return;
    int64_t now = plat_utc_now_ms();
    RunRecord record = resume_off() ? RunRecord{} : read_run_record(now);
    g_taking = true;
    uint32_t tick = plat_tick();
    bool view0_asked = g_app.startup_request.load() != 0;
    bool chess_start = ld(g_settings.start_in_chess_mode) == 1;
    uint32_t resumed = 0;
    g_missed_lines[0] = 0;
    for (uint32_t i = 0; i < record.count; ++i) {
        const ViewRecord& r = record.views[i];
        if ((r.view == 0 && view0_asked) || (r.view <= 1 && chess_start)) continue;
        resumed |= 1u << r.view;
        int64_t ended = 0;
        if (restore_view_record(r, now, tick, ended)) {
            // A count to a time of day ends when the clock shows it; a sequence goes on at its
            // step.
            if (r.time_of_day != 0 && r.counts_down && !r.overtime) {
                ClockZone zone;
                plat_clock_zone(&zone);
                uint64_t end = static_cast<uint64_t>(r.moment_ms);
                count_until(r.view, end, local_of(zone, end), r.time_of_day - 1);
            }
            if (r.sequence != 0 && r.step != 0) resume_sequence(r.step - 1, r.view);
            continue;
        }
        char line[96];
        compose_missed_line(r.view, ended, now, line, sizeof line);
        if (g_missed_lines[0]) append_text(g_missed_lines, sizeof g_missed_lines, "\r\n");
        append_text(g_missed_lines, sizeof g_missed_lines, line);
    }
    g_resumed = resumed;
    if (resumed) {
        update_any_view_active();
        show_change(ui_change::kStrip);
        plat_wake_counting();
    }
    if (g_missed_lines[0]) plat_start_thread(show_missed, nullptr);
    note_run_change();
}

void forget_run_keeping() {
    g_taking = false;
    g_closed = false;
    g_writer = false;
    g_dirty = 0;
    g_resumed = 0;
    g_file_empty = false;
}

bool view_resumed(uint32_t v) {
    return v < kViewCount && (g_resumed.load() & (1u << v));
}

void compose_missed_line(uint32_t v, int64_t ended_ms, int64_t now_ms, char* out, uint32_t cap) {
    if (cap == 0) return;
    compose_view_label(v, out, cap);
    LocalTime ended{}, now{};
    if (!plat_local_time(ended_ms, &ended) || !plat_local_time(now_ms, &now)) {
        append_text(out, cap, " ended.");
        return;
    }
    char time[32];
    plat_format_time_of_day(ended, time, sizeof time);
    int64_t days = days_from_civil(now.year, now.month, now.day) -
                   days_from_civil(ended.year, ended.month, ended.day);
    if (days <= 0) {
        append_text(out, cap, " ended at ");
        append_text(out, cap, time);
        append_text(out, cap, ", ");
        append_ago(out, cap, now_ms - ended_ms);
        return;
    }
    if (days == 1) {
        append_text(out, cap, " ended yesterday at ");
    } else {
        append_text(out, cap, " ended on ");
        append_number(out, cap, ended.day);
        append_text(out, cap, " ");
        append_text(out, cap, month_short_name(ended.month));
        append_text(out, cap, " at ");
    }
    append_text(out, cap, time);
    append_text(out, cap, ".");
}
