#include "engine/snooze.h"

#include "engine/run_keeping.h"

#include <atomic>

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "engine/actions.h"
#include "engine/alarm.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kMinuteMs = 60000;

// warn_stage: a count is armed once its time left has been seen above the mark, so that a
// count shorter than the warning never warns, and it warns once when it drops below.
constexpr uint32_t kWarnUnarmed = 0, kWarnArmed = 1, kWarnGiven = 2;

std::atomic<WarnAheadWatcher> g_warn_watcher{nullptr};

bool valid(uint32_t v) { return v < kViewCount; }

bool chess_on() { return g_app.chess_mode.load() != chess_phase::kOff; }

}  // namespace

bool snooze_view(uint32_t v, uint32_t minutes) {
    if (!valid(v) || ld(g_settings.counts_down[v]) != 1) return false;
    uint32_t ms = setting_range::snooze_minutes.bound(minutes) * kMinuteMs;
    if (g_app.sound_end.load() != 0) stop_sound();
    ViewGuard guard(v);
    // The alarm thread of an alarm still waiting or showing its window drops it.
    if (view_in_alarm(g_app.view_state[v].load()) &&
        (g_app.alarm_waiting[v].load() == 1 || g_app.alarm_thread_view.load() == v))
        g_app.alarm_snoozed[v] = 1;
    g_app.view_over[v] = 0;
    g_app.view_loaded[v] = 0;
    g_app.warn_stage[v] = kWarnUnarmed;
    g_app.view_total[v] = ms;
    g_app.view_offset[v] = 0;
    update_view_text(ms, v);
    g_app.view_mark[v] = plat_tick();
    g_app.view_state[v] = view_phase::kRunning;
    guard.release();
    update_any_view_active();
    take_alarm_view(v);
    plat_wake_counting();
    plat_wake_alarm_waiters();
    show_change(ui_change::kStrip);
    note_run_change();
    return true;
}

void add_minute(uint32_t v) {
    if (!valid(v) || chess_on() || ld(g_settings.counts_down[v]) != 1) return;
    uint32_t s = g_app.view_state[v].load();
    bool over = g_app.view_over[v].load() == 1;
    if (view_in_alarm(s) || (over && view_counts(s))) {
        snooze_view(v, 1);
        return;
    }
    ViewGuard guard(v);
    s = g_app.view_state[v].load();
    if (view_in_alarm(s)) {
        guard.release();
        snooze_view(v, 1);
        return;
    }
    bool running = view_counts(s);
    uint32_t start = g_app.view_mark[v].load(), offset = g_app.view_offset[v].load();
    uint32_t total = g_app.view_total[v].load();
    // A stopped view holds its elapsed time in its start mark.
    uint32_t elapsed = running ? plat_tick() - start + offset : start + offset;
    uint32_t left = total - elapsed;
    if (g_app.view_over[v].load() == 1 || static_cast<int32_t>(left) < 0) left = 0;
    if (left > 0xFFFFFFFFu - kMinuteMs - elapsed) return;  // beyond what the tick can count
    left += kMinuteMs;
    g_app.view_total[v] = elapsed + left;
    g_app.view_over[v] = 0;
    // Its three beeps before the new end come again.
    if (view_in_warning(s)) g_app.view_state[v] = view_phase::kRunning;
    if (!running) g_app.view_loaded[v] = 1;
    update_view_text(left, v);
    guard.release();
    invalidate_changed_views();
    if (running) plat_wake_counting();
    note_run_change();
}

bool warn_ahead_step(uint32_t v, uint32_t shown) {
    if (!valid(v)) return false;
    uint32_t minutes = setting::warn_minutes(v);
    if (minutes == 0) return false;
    // The warning comes as the text first reads that many minutes.
    uint32_t mark = minutes * kMinuteMs + 1000;
    if (shown >= mark) {
        g_app.warn_stage[v] = kWarnArmed;
        return false;
    }
    uint32_t armed = kWarnArmed;
    return g_app.warn_stage[v].compare_exchange_strong(armed, kWarnGiven);
}

void warn_ahead(uint32_t v) {
    if (!valid(v)) return;
    if (ld(g_settings.mute) != 1) plat_notice_beep();
    if (WarnAheadWatcher watch = g_warn_watcher.load()) watch(v, setting::warn_minutes(v));
}

void set_warn_ahead_watcher(WarnAheadWatcher watcher) { g_warn_watcher = watcher; }
