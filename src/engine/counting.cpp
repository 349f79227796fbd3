#include "engine/counting.h"

#include <atomic>
#include <new>

#include "engine/alarm.h"
#include "core/app_state.h"
#include "core/message_box.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "platform/system.h"
#include "resources/ids_commands.h"
#include "engine/chess.h"
#include "engine/run_keeping.h"
#include "engine/count_until.h"
#include "engine/schedule.h"
#include "engine/snooze.h"
#include "engine/sequence.h"
#include "engine/views.h"
#include "engine/time_text.h"

namespace {

constexpr uint32_t kPassMs = 500;
constexpr uint32_t kStartWaitMs = 100;
constexpr uint32_t kMinStepInterval = 100;
constexpr uint32_t kRestartAtTimeEnd = 1;          // auto_restart "At time end"
constexpr uint32_t kRestartCountOn = 4;            // auto_restart "Count On (Overtime)"
constexpr uint32_t kShortestRestartedCount = 2000;  // a count of 2 s or less never restarts

// How many polls start-up gives a view it started to be seen running. The commands it posts
// name their view and are handled in order, so the wait only paces them: it never decides.
constexpr uint32_t kStartWaitPolls = 20;

// The start wakes this wait, so the next start and the first pass follow it at once.
void start_view_and_wait(uint32_t v) {
    plat_post_command(CMD_START_UP_START_FIRST + v);
    for (uint32_t poll = 0; poll < kStartWaitPolls; ++poll) {
        if (!view_stopped(g_app.view_state[v].load())) return;
        plat_wait_wake(kStartWaitMs);
    }
}

// A view that does not run is always due: its tick costs nothing, or checks a chess delay.
bool view_due(CountingState& state, uint32_t v, uint32_t now) {
    if (!view_counts(g_app.view_state[v].load())) {
        state.view_ticked[v] = false;
        return true;
    }
    bool over = g_app.view_over[v].load() == 1;
    bool down = ld(g_settings.counts_down[v]) == 1 && !over;
    uint32_t start = g_app.view_mark[v].load(), offset = g_app.view_offset[v].load();
    uint32_t total = g_app.view_total[v].load();
    uint32_t shown = over ? overtime_ms(now, start, offset, total)
                          : shown_ms(now, start, offset, total, down);
    // A clock already past its end (a count shorter than a second, or an ended count started
    // again) ends now; its wrapped time left says nothing of when.
    bool ended = down && count_ended(now - start + offset, total);
    if (!ended && !view_tick_due(ms_since_second_change(shown, down), state.view_ticked[v],
                                 now - state.view_tick[v]))
        return false;
    state.view_tick[v] = now;
    state.view_ticked[v] = true;
    return true;
}

// The sleep until the first view's next tick moment (or the end of a chess delay), at most
// `longest`; `longest` itself when no view counts and no delay runs.
uint32_t next_view_tick(const CountingState& state, uint32_t longest, bool& any) {
    uint32_t now = plat_tick();
    uint32_t sleep = longest;
    any = false;
    for (uint32_t v = 0; v <= shown_extra_views(); ++v) {
        if (!view_counts(g_app.view_state[v].load())) continue;
        bool over = g_app.view_over[v].load() == 1;
        bool down = ld(g_settings.counts_down[v]) == 1 && !over;
        uint32_t start = g_app.view_mark[v].load(), offset = g_app.view_offset[v].load();
        uint32_t total = g_app.view_total[v].load();
        uint32_t shown = over ? overtime_ms(now, start, offset, total)
                              : shown_ms(now, start, offset, total, down);
        uint32_t wait = ms_to_next_view_tick(ms_since_second_change(shown, down),
                                             now - state.view_tick[v]);
        if (wait < sleep) sleep = wait;
        any = true;
    }
    uint32_t delay_end = g_app.chess_delay_end.load();
    if (g_app.chess_mode.load() == chess_phase::kRunning && delay_end != 0) {
        sleep = ms_to_pass(now, delay_end, sleep);
        any = true;
    }
    return sleep;
}

std::atomic<void (*)()> g_pass_watcher{nullptr};

void counting_thread(void*) {
    CountingState state;
    counting_start_up(state);
    for (;;) {
        uint32_t sleep = guarded_counting_pass(state);
        if (auto watch = g_pass_watcher.load()) watch();
        plat_wait_wake(sleep);
    }
}

}  // namespace

void set_pass_watcher(void (*watch)()) { g_pass_watcher = watch; }

uint32_t guarded_counting_pass(CountingState& state) {
    try {
        return counting_pass(state);
    } catch (const std::bad_alloc&) {
        // What the pass was doing is lost, not the thread: the next pass does it again.
        return kPassMs;
    }
}

bool start_counting_thread() {
    // Loaded here, not by the thread: a Start the main window takes before a late thread has
    // run would otherwise be loaded over, and the view would end at once.
    load_all_view_times();
    // A system short of threads for a moment is given two more tries before Kobu gives up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) plat_sleep(kPassMs / 5);
        if (plat_start_thread(counting_thread, nullptr)) return true;
    }
    MessageRequest box;
    box.msg_line1 = "Kobu could not start counting";
    box.msg_line2 = "and ends now.";
    show_message(false, box);
    return false;
}

void publish_startup_request() {
    g_app.startup_request_ready.store(1, std::memory_order_release);
    plat_wake_counting();
}

void counting_start_up(CountingState& state) {
    g_app.alarm_view = kNoView;
    state.last_tick = plat_tick();
    plat_invalidate_window(false);

    // A wake that comes before the wait ends the wait at once, so none is lost.
    while (g_app.startup_request_ready.load(std::memory_order_acquire) == 0)
        plat_wait_wake(kWaitForever);
    uint32_t request = g_app.startup_request.exchange(0);
    g_app.startup_request_ready.store(kStartRequestTaken, std::memory_order_release);
    // The command line adds 10 for every go switch and 1 for every time switch.
    constexpr uint32_t kGo = 10;
    if (request >= kGo) {
        if (request > kGo) plat_post_command(CMD_START_UP_RESET_FIRST);
        plat_post_command(CMD_START_UP_START_FIRST);
    } else if (request >= 1) {
        plat_post_command(CMD_START_UP_RESET_FIRST);
    } else if (ld(g_settings.auto_start[0]) == 1 && !view_resumed(0)) {
        start_view_and_wait(0);
    }

    if (ld(g_settings.start_in_chess_mode) == 1) {
        plat_post_command(CMD_CHESS);
    } else {
        if (ld(g_settings.less_buttons) == 1) show_change(ui_change::kStrip);
        for (uint32_t v = 1; v <= shown_extra_views(); ++v)
            if (ld(g_settings.auto_start[v]) == 1 && !view_resumed(v)) start_view_and_wait(v);
    }
    update_start_caption();
}

void tick_view(uint32_t v) {
    SettingsBlock& set = g_settings;
    bool chess = g_app.chess_mode.load() == chess_phase::kRunning;
    // The tick reads the view's words and stores a state computed from them: a Stop between
    // the two would be undone.
    ViewGuard guard(v);
    uint32_t s = g_app.view_state[v].load();
    uint32_t start = g_app.view_mark[v].load();
    uint32_t total = g_app.view_total[v].load();
    uint32_t offset = g_app.view_offset[v].load();
    uint32_t down = ld(set.counts_down[v]);
    uint32_t warning = ld(set.warning[v]);
    uint32_t restart = setting::auto_restart(v);

    if (!view_counts(s)) {
        guard.release();
        if (chess) chess_delay_check();
        return;
    }
    if (chess) warning = restart = 0;

    uint32_t now = plat_tick();
    uint32_t elapsed = now - start + offset;
    bool over = g_app.view_over[v].load() == 1;
    bool ended = down == 1 && !over && count_ended(elapsed, total);
    bool warn = false;

    if (over) {
        update_overtime_text(overtime_ms(now, start, offset, total), v);
        guard.release();
        add_system_menu_items();
    } else if (ended) {
        if (g_app.sound_end.load() != 0) stop_sound();
        forget_count_until(v);
        s = view_phase::kEnded;
        // A step of a sequence hands on to the next step instead of restarting itself.
        bool step = sequence_step_view() == v;
        if (!step && restart == kRestartAtTimeEnd && total > kShortestRestartedCount) {
            if (shown_extra_views() == 0) load_view_time(v);
            else reload_view_duration(v);
            // After a sleep of the computer the old deadline may lie periods back: the next
            // period begins now, so the missed ones do not each end and alarm in turn.
            uint32_t next = start + total;
            if (count_ended(now - next, g_app.view_total[v].load())) next = now;
            g_app.view_mark[v] = next;
            s = view_phase::kRestarted;
        } else if (!step && restart == kRestartCountOn) {
            // Its alarm runs in the phases of a view that still counts, then it counts on.
            g_app.view_over[v] = 1;
            update_overtime_text(overtime_ms(now, start, offset, total), v);
            s = view_phase::kRestarted;
        } else {
            set_view_text(v, "0");
        }
        // Stored before the alarm thread starts, and not again after: that thread owns the
        // state from here on.
        g_app.view_state[v] = s;
        guard.release();
        if (step) sequence_step_ended(v, start - offset + count_end_ms(total));
        start_alarm(v);
        note_run_change();
    } else {
        uint32_t shown;
        if (down == 1) {
            shown = total - elapsed;
            if (warning == 1) s = warning_step(s, shown);
            if (!chess) warn = warn_ahead_step(v, shown);
        } else {
            shown = elapsed;
        }
        update_view_text(shown, v);
        g_app.view_state[v] = s;
        guard.release();
        if (chess && down == 1) chess_warning_tick(v, shown);
        add_system_menu_items();
    }
    if (warn) warn_ahead(v);
    update_any_view_active();
}

static uint32_t views_pass(CountingState& state) {
    bool chess = g_app.chess_mode.load() == chess_phase::kRunning;
    if (g_app.any_view_active.load() == 0 && g_app.alarm_view.load() == kNoView && !chess)
        return kWaitForever;

    bool ticking = g_app.any_view_active.load() == 1 || chess;
    if (ticking) {
        uint32_t now = plat_tick();
        for (uint32_t v = 0; v <= shown_extra_views(); ++v)
            if (view_due(state, v, now)) tick_view(v);
        // Once for the pass, and only where a text changed: the other views stay as painted.
        invalidate_changed_views();
    }

    uint32_t sleep = kPassMs;
    bool pacing = false;
    uint32_t alarm = g_app.alarm_view.load();
    if (alarm == kNoView || g_app.file_chooser_open.load() == 1) {
        state.acc = 0;
        state.last_tick = 0;
    } else {
        // The steps keep a pace of their own, a pass length apart, whatever the views need.
        uint32_t now = plat_tick();
        uint32_t since = now - state.last_tick;
        if (state.last_tick == 0 || since >= kPassMs) {
            if (state.last_tick != 0) {
                state.acc += since;
                uint32_t interval = g_app.step_interval.load();
                if (state.acc > interval) {
                    if (alarm < kViewCount) alarm_step(alarm);
                    // An interval below the floor (a damaged file) must not spin this loop.
                    interval = g_app.step_interval.load();
                    if (interval < kMinStepInterval) interval = kMinStepInterval;
                    if (state.acc > interval) state.acc = (state.acc - 1) % interval + 1;
                }
            }
            state.last_tick = now;
            since = 0;
        }
        sleep = kPassMs - since;
        pacing = true;
    }

    // The main thread asks the media window whether its sound has ended.
    if (g_app.sound_window.load() != 0) ask_main_thread(main_task::kWatchMedia);
    // An alarm held while a file chooser is open looks again at the pass length: the chooser's
    // closing wakes no one.
    uint32_t idle = pacing || alarm != kNoView ? sleep : kWaitForever;
    if (!ticking) return idle;
    // A view's next tick moment may lie up to a second ahead, after a first tick out of phase.
    bool any = false;
    uint32_t views = next_view_tick(state, pacing ? sleep : 2 * kPassMs, any);
    return any ? views : idle;
}

uint32_t counting_pass(CountingState& state) {
    bool retrying = retry_failed_alarms();
    uint32_t sleep = views_pass(state);
    return retrying && sleep > kPassMs ? kPassMs : sleep;
}
