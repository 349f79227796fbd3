#include "ui/taskbar.h"

#include <atomic>

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "engine/schedule.h"
#include "engine/time_text.h"
#include "platform/platform.h"
#include "ui/thumb_buttons.h"

namespace {

constexpr uint32_t kWholeCount = 100;

// The bar is full as the count ends.
uint32_t percent_passed(uint32_t elapsed, uint32_t total) {
    uint32_t limit = count_end_ms(total);
    // A start mark just ahead of the tick (a count restarted at its old deadline) is no time.
    if (static_cast<int32_t>(elapsed) < 0) return 0;
    if (elapsed >= limit) return kWholeCount;
    return static_cast<uint32_t>(uint64_t{elapsed} * kWholeCount / limit);
}

// A view's run words, read together: a start or a stop changes them under the view's lock.
struct ViewWords {
    uint32_t state, start, offset, total;
    bool down;
    bool over;  // counts on past its end
};

ViewWords read_view(uint32_t v) {
    ViewGuard guard(v);
    return {g_app.view_state[v].load(), g_app.view_mark[v].load(), g_app.view_offset[v].load(),
            g_app.view_total[v].load(), ld(g_settings.counts_down[v]) == 1,
            g_app.view_over[v].load() == 1};
}

// A stopped view holds its elapsed time in its start mark.
bool stopped_part_way(const ViewWords& w) {
    if (!view_stopped(w.state) || !w.down) return false;
    uint32_t elapsed = w.start + w.offset;
    return elapsed != 0 && percent_passed(elapsed, w.total) < kWholeCount;
}

bool shows_progress_stopped(const ViewWords& w) {
    return view_ended_alarm(w.state) || stopped_part_way(w) || (w.over && w.down);
}

TaskbarProgress progress_of(const ViewWords& w) {
    if (!w.down) return {};
    if (view_in_alarm(w.state) || w.over) return {taskbar_state::kError, kWholeCount};
    if (view_counts(w.state))
        return {taskbar_state::kNormal,
                percent_passed(plat_tick() - w.start + w.offset, w.total)};
    if (stopped_part_way(w))
        return {taskbar_state::kPaused, percent_passed(w.start + w.offset, w.total)};
    return {};
}

// The preview's buttons ride along in the top byte, so that a pass notices their change too.
uint32_t packed(TaskbarProgress p) { return thumb_buttons_packed() << 24 | p.state << 8 | p.percent; }

std::atomic<uint32_t> g_noted{0};
TaskbarProgress g_sent;
uint32_t g_thumbs_sent = 0xFFFFFFFF;

}  // namespace

TaskbarProgress taskbar_progress() {
    if (g_app.chess_mode.load() != chess_phase::kOff) return {};
    uint32_t v = title_view();
    if (v < kViewCount) return progress_of(read_view(v));
    uint32_t current = g_app.current_view.load();
    if (current <= shown_extra_views()) {
        ViewWords w = read_view(current);
        if (shows_progress_stopped(w)) return progress_of(w);
    }
    for (v = 0; v <= shown_extra_views(); ++v) {
        ViewWords w = read_view(v);
        if (shows_progress_stopped(w)) return progress_of(w);
    }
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
    uint32_t thumbs = thumb_buttons_packed();
    if (thumbs != g_thumbs_sent && plat_update_thumb_buttons()) g_thumbs_sent = thumbs;
}

void forget_taskbar_progress() {
    g_sent = {};
    g_noted = 0;
    g_thumbs_sent = 0xFFFFFFFF;
}
