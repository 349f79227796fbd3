#include "ui/taskbar.h"

#include <atomic>

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "engine/time_text.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kWholeCount = 100;

// A count ends as its shown time would first read 0, a second before its total: the bar is
// full at that moment.
uint32_t percent_passed(uint32_t elapsed, uint32_t total) {
    uint32_t limit = total > 1000 ? total - 1000 : 0;
    // A start mark just ahead of the tick (a count restarted at its old deadline) is no time.
    if (static_cast<int32_t>(elapsed) < 0) return 0;
    if (elapsed >= limit) return kWholeCount;
    return static_cast<uint32_t>(uint64_t{elapsed} * kWholeCount / limit);
}

bool counts_down(uint32_t v) { return ld(g_settings.counts_down[v]) == 1; }

// A stopped view holds its elapsed time in its start mark.
bool stopped_part_way(uint32_t v) {
    if (!view_stopped(g_app.view_state[v].load()) || !counts_down(v)) return false;
    uint32_t elapsed = g_app.view_start[v].load() + g_app.view_offset[v].load();
    return elapsed != 0 && percent_passed(elapsed, g_app.view_total[v].load()) < kWholeCount;
}

bool shows_progress_stopped(uint32_t v) {
    return view_ended_alarm(g_app.view_state[v].load()) || stopped_part_way(v);
}

TaskbarProgress progress_of(uint32_t v) {
    if (!counts_down(v)) return {};
    uint32_t s = g_app.view_state[v].load();
    if (view_in_alarm(s)) return {taskbar_state::kError, kWholeCount};
    uint32_t start = g_app.view_start[v].load(), offset = g_app.view_offset[v].load();
    uint32_t total = g_app.view_total[v].load();
    if (view_counts(s))
        return {taskbar_state::kNormal, percent_passed(plat_tick() - start + offset, total)};
    if (stopped_part_way(v)) return {taskbar_state::kPaused, percent_passed(start + offset, total)};
    return {};
}

uint32_t packed(TaskbarProgress p) { return p.state << 8 | p.percent; }

std::atomic<uint32_t> g_noted{0};
TaskbarProgress g_sent;

}  // namespace

TaskbarProgress taskbar_progress() {
    if (g_app.chess_mode.load() != chess_phase::kOff) return {};
    uint32_t v = title_view();
    if (v < kViewCount) return progress_of(v);
    uint32_t current = g_app.current_view.load();
    if (current <= shown_extra_views() && shows_progress_stopped(current))
        return progress_of(current);
    for (v = 0; v <= shown_extra_views(); ++v)
        if (shows_progress_stopped(v)) return progress_of(v);
    return {};
}

void note_taskbar_progress() {
    uint32_t now = packed(taskbar_progress());
    if (g_noted.exchange(now) != now) show_change(ui_change::kTaskbar);
}

void show_taskbar_progress() {
    TaskbarProgress p = taskbar_progress();
    if (p.state != g_sent.state) plat_set_taskbar_state(p.state);
    // Leaving "none" the bar starts from nothing, so its value is told even when unchanged.
    if (p.state != taskbar_state::kNone &&
        (p.percent != g_sent.percent || g_sent.state == taskbar_state::kNone))
        plat_set_taskbar_value(p.percent);
    g_sent = p;
}

void forget_taskbar_progress() {
    g_sent = {};
    g_noted = 0;
}
