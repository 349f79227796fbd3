#include "engine/alarm.h"

#include <atomic>
#include <new>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "engine/actions.h"
#include "engine/snooze.h"
#include "engine/run_keeping.h"
#include "engine/sequence.h"
#include "engine/views.h"
#include "platform/system.h"
#include "resources/ids_commands.h"

namespace {

std::atomic<AlarmBegins> g_alarm_begins{nullptr};
// Views whose alarm thread could not be started: tried again at the counting thread's next
// pass, then shown on the main thread, so an alarm is never dropped without a sign.
std::atomic<uint32_t> g_alarm_retries{0};
std::atomic<uint32_t> g_alarm_retried{0};
std::atomic<AlarmWindowClosed> g_alarm_window_closed{nullptr};

constexpr uint32_t kAlarmWaitMs = 500;
constexpr uint32_t kRestartOff = 0;
constexpr uint32_t kRestartAtEnd = 1;
constexpr uint32_t kRestartOnButton = 2;
constexpr uint32_t kRestartPresentation = 3;
constexpr uint32_t kRestartCountOn = 4;

// The steps go 1, 2, 3, 2, 3 ... after the end, or up to 6 with "At time end"; a restarted
// view goes 11 to 14.
constexpr uint32_t kEndedLoopBack = 4;
constexpr uint32_t kRestartedLastStep = 14;

bool running_or_stopped(uint32_t s) { return view_stopped(s) || s == view_phase::kRunning; }

bool steps_go_on(uint32_t s) {
    return s < view_phase::kEndedLast || (s >= view_phase::kRestarted && s < kRestartedLastStep);
}

// Waits until no other alarm is signalled, then claims the turn. The claim is one
// compare-and-swap, so two waiting alarms can never both begin. False when the view was
// stopped meanwhile: its alarm was ended before it began, and the thread ends with it.
bool wait_for_turn(uint32_t v) {
    for (;;) {
        uint32_t ticket = plat_alarm_turn_ticket();
        if (view_stopped(g_app.view_state[v].load())) return false;
        if (g_app.alarm_snoozed[v].exchange(0) == 1) return false;
        uint32_t idle = 0;
        if (g_app.alarm_view.load() == kNoView &&
            g_app.alarm_thread_busy.compare_exchange_strong(idle, 1)) {
            if (g_app.alarm_view.load() == kNoView) return true;
            g_app.alarm_thread_busy = 0;
        }
        // Woken as soon as the turn may have come; the timeout is only a safety net.
        plat_wait_alarm_turn(ticket, kAlarmWaitMs);
    }
}

void apply_restart_mode(uint32_t v, uint32_t mode) {
    switch (mode) {
    case kRestartOnButton: {
        ViewGuard guard(v);
        if (shown_extra_views() == 0) load_view_time(v);
        else reload_view_duration(v);
        flip_view_mark(v);
        g_app.view_state[v] = view_phase::kRunning;
        guard.release();
        update_any_view_active();
        // Released here, not at the next step: a count shorter than the interval would end
        // again first and its alarm would wait behind these steps for ever.
        take_alarm_view(v);
        plat_wake_counting();  // the first second of the new count
        break;
    }
    case kRestartAtEnd: break;
    case kRestartCountOn: {
        // The view counts on past its end; only a Stop meanwhile stops it.
        ViewGuard guard(v);
        if (view_counts(g_app.view_state[v].load()))
            g_app.view_state[v] = view_phase::kRunning;
        guard.release();
        update_any_view_active();
        take_alarm_view(v);
        break;
    }
    case kRestartPresentation: {
        // The ended clock still holds its start mark; as a stopped view it keeps the elapsed
        // time, so that Start ends it at the next tick whatever the tick's value.
        ViewGuard guard(v);
        if (!view_stopped(g_app.view_state[v].load())) flip_view_mark(v);
        g_app.view_state[v] = view_phase::kStopped;
        guard.release();
        update_any_view_active();
        take_alarm_view(v);
        // Nothing else repaints a stopped view, which would stay in its flash colours.
        plat_invalidate_window(false);
        break;
    }
    default:
        g_app.view_state[v] = view_phase::kStopped;
        update_any_view_active();
        take_alarm_view(v);
        show_change(ui_change::kStrip);
        load_view_time(v);
        plat_invalidate_window(false);
        break;
    }
    note_run_change();
}

// The view of an ended step stops and shows its own time again, unless the sequence has
// started it meanwhile or the user has stopped it.
void end_step_alarm(uint32_t v) {
    ViewGuard guard(v);
    bool ended = view_ended_alarm(g_app.view_state[v].load());
    if (ended) {
        g_app.view_state[v] = view_phase::kStopped;
        reload_view_duration(v);
    }
    guard.release();
    update_any_view_active();
    take_alarm_view(v);
    if (!ended) return;
    show_change(ui_change::kStrip);
    plat_invalidate_window(false);
}

void alarm_thread_entry(void* param) {
    try {
        alarm_thread(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(param)));
    } catch (const std::bad_alloc&) {
        // The alarm is lost with its memory, but the turn it held must not be: the others
        // would wait for it for ever.
        g_app.alarm_thread_busy = 0;
        plat_wake_alarm_waiters();
    }
}

}  // namespace

void set_alarm_watchers(AlarmBegins begins, AlarmWindowClosed closed) {
    g_alarm_begins = begins;
    g_alarm_window_closed = closed;
}

void start_alarm(uint32_t v) {
    if (v >= kViewCount) return;
    // A new end of the view whose steps are running ends those steps: the new alarm takes
    // over, or it would wait for steps that every end starts again.
    uint32_t own = v;
    if (g_app.alarm_view.compare_exchange_strong(own, kNoView)) plat_wake_alarm_waiters();
    // One waiting alarm of a view signals every end that comes before its turn.
    if (g_app.alarm_waiting[v].exchange(1) == 1) return;
    // The thread's argument is the view's number, carried in the pointer, never dereferenced.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (!plat_start_thread(alarm_thread_entry, reinterpret_cast<void*>(static_cast<uintptr_t>(v)))) {
        g_app.alarm_waiting[v] = 0;
        g_alarm_retries.fetch_or(1u << v);
    }
}

bool retry_failed_alarms() {
    uint32_t views = g_alarm_retries.exchange(0);
    for (uint32_t v = 0; v < kViewCount; ++v) {
        if (!(views & (1u << v))) continue;
        if (view_stopped(g_app.view_state[v].load())) continue;  // stopped before it began
        if (g_alarm_retried.fetch_or(1u << v) & (1u << v)) {
            g_alarm_retried.fetch_and(~(1u << v));
            plat_post_command(CMD_ALARM_ON_MAIN_FIRST + v);
            continue;
        }
        start_alarm(v);
        if (!(g_alarm_retries.load() & (1u << v))) g_alarm_retried.fetch_and(~(1u << v));
    }
    return g_alarm_retries.load() != 0;
}

void alarm_on_main_thread(uint32_t v) {
    if (v >= kViewCount || view_stopped(g_app.view_state[v].load())) return;
    // No thread can wait for the turn here; an alarm that holds it shows its window beside.
    uint32_t idle = 0;
    bool claimed = g_app.alarm_view.load() == kNoView &&
                   g_app.alarm_thread_busy.compare_exchange_strong(idle, 1);
    run_alarm(v, claimed);
}

void alarm_thread(uint32_t v) {
    if (v >= kViewCount) return;
    bool turn = wait_for_turn(v);
    if (turn) g_app.alarm_thread_view = v;
    g_app.alarm_waiting[v] = 0;
    if (!turn) return;
    run_alarm(v, true);
}

void run_alarm(uint32_t v, bool holds_turn) {

    // The alarm works on its own copy of the texts and the file, taken at once, so the menus
    // and the pages may change them meanwhile.
    bool chess = g_app.chess_mode.load() == chess_phase::kRunning;
    char text[kPathSize], file[kPathSize];
    uint32_t kind;
    {
        AlarmTextGuard guard;
        // A flag that falls plays the chess clock's own action, not the clock's view's.
        copy_text(file, sizeof file,
                  chess ? g_settings.chess_alarm_file : g_settings.alarm_file[v]);
        kind = ld(chess ? g_settings.chess_alarm_kind : g_settings.alarm_kind[v]);
        if (chess) {
            copy_text(text, sizeof text, "Time has expired for ");
            append_text(text, sizeof text,
                        v == 0 ? g_settings.chess_left_name : g_settings.chess_right_name);
        } else {
            copy_text(text, sizeof text, g_settings.time_up_text[v]);
        }
    }
    prepare_action(kind, file, setting::alarm_volume(v));

    bool step = !chess && sequence_take_alarm(v);
    uint32_t mode = chess ? kRestartOff : setting::auto_restart(v);
    if (chess && ld(g_settings.chess_hourglass) == 1) {
        g_app.current_view = v == 0 ? 1 : 0;
        plat_post_command(CMD_START_STOP);
    }

    // Counted before the watcher hears of it: the change it posts tells screen readers too.
    g_app.alarms_begun[v].fetch_add(1);
    // Asked before the action, which may open another program in front.
    if (AlarmBegins begins = g_alarm_begins.load()) begins(v, text);
    perform_alarm_action();
    take_alarm_view(v);

    uint32_t snooze = 0;
    if (ld(g_settings.show_window) == 1 || chess || (!step && mode == kRestartOnButton)) {
        MessageRequest request;
        char label[kViewNameSize];
        if (!chess && (view_has_name(v) || shown_extra_views() > 0)) {
            compose_view_label(v, label, sizeof label);
            request.msg_line1 = label;
        }
        request.msg_line2 = text;
        request.msg_top_most = ld(g_settings.on_top_alarm) == 1 ? 1 : 0;
        request.msg_close_seconds = mode == kRestartAtEnd ? 3 : 0;
        uint32_t minutes = setting::snooze_minutes(v);
        if (!chess) {
            request.msg_snooze_minutes = minutes;
            request.msg_dismiss = &g_app.alarm_snoozed[v];
        }
        uint32_t result = show_message(true, request);
        if (result == kResultSnoozeOne) snooze = 1;
        if (result == kResultSnoozeMore) snooze = minutes;
        if (AlarmWindowClosed closed = g_alarm_window_closed.load()) closed(v);
        if (g_app.sound_end.load() != 0) stop_sound();
    }
    // A snooze replaces the restart mode, whether from the window or from a command meanwhile;
    // a snoozed step's view leaves its sequence.
    bool snoozed = g_app.alarm_snoozed[v].exchange(0) == 1;
    if (!snoozed && snooze != 0 && snooze_view(v, snooze)) snoozed = true;
    if (snoozed) {
        if (step) sequence_view_snoozed(v);
    } else if (step) {
        end_step_alarm(v);
    } else {
        apply_restart_mode(v, mode);
    }
    sequence_alarm_done(v);

    if (chess) {
        g_app.chess_mode = chess_phase::kOff;
        plat_post_command(CMD_CHESS);
    }
    g_app.alarm_snoozed[v] = 0;
    if (!holds_turn) return;
    g_app.alarm_thread_view = kNoView;
    g_app.alarm_thread_busy = 0;
    plat_wake_alarm_waiters();
}

void alarm_step(uint32_t v) {
    if (v >= kViewCount) return;
    uint32_t s = g_app.view_state[v].load();
    if (running_or_stopped(s) || view_in_warning(s)) {
        take_alarm_view(v);
        return;
    }
    bool flash = ld(g_settings.flash_display[v]) == 1;
    bool repeat = ld(g_settings.repeat_sound[v]) == 1;
    if (flash) plat_invalidate_window(false);
    if (repeat) perform_alarm_action();
    // The action may take a while; the step goes from the state the view has now, which a
    // Stop meanwhile may have changed.
    ViewGuard guard(v);
    s = g_app.view_state[v].load();
    if (running_or_stopped(s) || view_in_warning(s)) {
        guard.release();
        take_alarm_view(v);
        return;
    }
    if (flash || repeat) {
        if (steps_go_on(s)) {
            ++s;
            if (setting::auto_restart(v) != kRestartAtEnd &&
                (s == kEndedLoopBack || s == kRestartedLastStep))
                s -= 2;
        } else {
            s = view_counts(s) ? view_phase::kRunning : view_phase::kStopped;
        }
    } else {
        s = view_counts(s) ? view_phase::kRunning : view_phase::kStopped;
    }
    // An ended view still holds its start mark; stopped, it must hold its elapsed time, or a
    // later Start would read the mark as one.
    if (view_stopped(s)) flip_view_mark(v);
    g_app.view_state[v] = s;
    guard.release();
    take_alarm_view(v);
    if (!view_in_alarm(s)) note_run_change();
    if (view_stopped(s)) {
        // The steps stopped the view: the caption, the strip and any_view_active follow.
        update_any_view_active();
        show_change(ui_change::kStrip);
    }
}

uint32_t warning_step(uint32_t s, uint32_t shown) {
    constexpr uint32_t kWarningWindowMs = 4600;
    if (shown < kWarningWindowMs && s == view_phase::kRunning) return view_phase::kWarning;
    if (view_in_warning(s)) {
        // A beep at every second tick: three in all.
        uint32_t tick = s - view_phase::kWarning;
        if (tick == 0 || tick == 2 || tick == 4) plat_beep();
        return s + 1;
    }
    return s;
}

void take_alarm_view(uint32_t v) {
    if (v < kViewCount) {
        g_app.step_interval = ld(g_settings.repeat_interval_ms[v]);
        uint32_t s = g_app.view_state[v].load();
        if (running_or_stopped(s)) {
            if (g_app.alarm_view.load() != kNoView) {
                g_app.alarm_view = kNoView;
                plat_wake_alarm_waiters();
            }
        } else if (g_app.alarm_view.load() == kNoView) {
            g_app.alarm_view = v;
            plat_wake_counting();  // its steps are paced by passes, which may be asleep for good
        }
        return;
    }
    if (v == kNoView) release_alarm_view();
}

