#include "engine/views.h"

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "engine/actions.h"
#include "engine/count_until.h"
#include "engine/random.h"
#include "engine/run_keeping.h"
#include "engine/sequence.h"
#include "engine/time_text.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kMaxDays = 49;

bool valid(uint32_t v) { return v < kViewCount; }

// Main thread only: the boxes send their change notices while they are being filled.
bool g_filling_boxes = false;

void note_view_loaded(uint32_t v) {
    g_app.views_fresh.fetch_or(1u << v);
    g_app.boxes_edited.fetch_and(~(1u << v));
}

void note_view_run(uint32_t v) { g_app.views_fresh.fetch_and(~(1u << v)); }

void stop_sound_if_playing() {
    if (g_app.sound_end.load() != 0) stop_sound();
}

}  // namespace

uint32_t time_boxes_ms(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds) {
    uint64_t ms = ((((uint64_t)days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000;
    // A longer time than the tick can measure counts as the longest it can.
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

void fill_time_boxes() { show_change(ui_change::kTimeBoxes); }

bool system_menu_offers_stop() { return view_counts(current_view_state()); }

// Noted only when the entry it shows changes: it is asked at every tick.
void add_system_menu_items() {
    uint32_t wanted = system_menu_offers_stop() ? kOffersStop : kOffersStart;
    if (g_app.menu_shown.load() != wanted) show_change(ui_change::kSystemMenu);
}

namespace {
uint32_t* time_box_field(uint32_t box) {
    SettingsBlock& s = g_settings;
    switch (box) {
    case time_box::kDays: return &s.edit_days;
    case time_box::kHours: return &s.edit_hours;
    case time_box::kMinutes: return &s.edit_minutes;
    case time_box::kSeconds: return &s.edit_seconds;
    default: return nullptr;
    }
}
}  // namespace

void time_box_edited(uint32_t box, uint32_t value) {
    uint32_t* field = time_box_field(box);
    if (!field) return;
    st(*field, value);
    if (!g_filling_boxes) g_app.boxes_edited = (1u << kViewCount) - 1;
}

void set_filling_time_boxes(bool filling) { g_filling_boxes = filling; }

uint32_t time_box_value(uint32_t box) {
    uint32_t* field = time_box_field(box);
    return field ? ld(*field) : 0;
}

bool start_takes_time_boxes(uint32_t v) {
    if (!valid(v) || !view_stopped(g_app.view_state[v].load())) return false;
    if (g_app.chess_mode.load() != chess_phase::kOff || g_app.random_mode.load() != 0) return false;
    uint32_t bit = 1u << v;
    return (g_app.views_fresh.load() & bit) && (g_app.boxes_edited.load() & bit);
}

void user_toggle_view(uint32_t v) {
    // Auto Reset loads the boxes at every start anyway.
    if (ld(g_settings.auto_reset) != 1 && start_takes_time_boxes(v)) load_view_time(v);
    toggle_view(v);
}

void flip_view_mark(uint32_t v) {
    if (!valid(v)) return;
    ViewGuard guard(v);
    g_app.view_mark[v] = plat_tick() - g_app.view_mark[v].load();
}

bool start_caption_offers_start() { return view_stopped(current_view_state()); }

void update_start_caption() {
    if (g_app.chess_mode.load() != chess_phase::kOff) return;
    uint32_t wanted = start_caption_offers_start() ? kOffersStart : kOffersStop;
    if (g_app.caption_shown.load() != wanted) show_change(ui_change::kCaption);
}

namespace {
uint32_t views_active() {
    for (uint32_t v = 0; v <= shown_extra_views(); ++v)
        if (!view_stopped(g_app.view_state[v].load())) return 1;
    return 0;
}
}  // namespace

void update_any_view_active() {
    // Another thread may have changed a view between the look and the store, and stored its
    // own answer first: look again until the stored word agrees with the views.
    uint32_t active;
    do {
        active = views_active();
        g_app.any_view_active = active;
    } while (views_active() != active);
    update_start_caption();
    // Whatever thread ends, stops or starts a count: the title and tip follow the title view.
    uint32_t shown = title_view();
    if (g_app.title_view_shown.exchange(shown) != shown &&
        g_app.window_mode.load() != window_phase::kNormal)
        show_change(ui_change::kTitle);
}

void normalise_time_boxes() {
    SettingsBlock& s = g_settings;
    uint32_t days, hours, minutes, seconds;
    if (g_app.random_mode.load() == 1) {
        days = hours = seconds = 0;
        minutes = random_minutes();
    } else {
        // The fields follow every change of the boxes.
        days = ld(s.edit_days);
        hours = ld(s.edit_hours);
        minutes = ld(s.edit_minutes);
        seconds = ld(s.edit_seconds);
    }
    // Division gives what repeated carrying by one gives, without a loop of billions.
    minutes += seconds / 60;
    seconds %= 60;
    hours += minutes / 60;
    minutes %= 60;
    days += hours / 24;
    hours %= 24;
    if (days > kMaxDays) days = kMaxDays;
    st(s.edit_days, days);
    st(s.edit_hours, hours);
    st(s.edit_minutes, minutes);
    st(s.edit_seconds, seconds);
    fill_time_boxes();
}

namespace {

void set_view_clock(uint32_t v, uint32_t total) {
    ViewGuard guard(v);
    g_app.view_over[v] = 0;
    g_app.view_loaded[v] = 0;
    g_app.warn_stage[v] = 0;
    forget_count_until(v);
    g_app.view_total[v] = total;
    update_view_text(total, v);
    g_app.view_mark[v] = 0;
    g_app.view_offset[v] = 0;
    note_view_loaded(v);
}

// The time the fields hold, once normalise_time_boxes has run.
void load_view_time_from_fields(uint32_t v) {
    SettingsBlock& s = g_settings;
    uint32_t ms = time_boxes_ms(ld(s.edit_days), ld(s.edit_hours), ld(s.edit_minutes),
                                ld(s.edit_seconds));
    ViewGuard guard(v);
    if (ld(s.counts_down[v]) == 1) st(s.view_duration[v], ms);
    set_view_clock(v, ld(s.counts_down[v]) == 1 ? ms : 0);
}

}  // namespace

void load_view_time(uint32_t v) {
    if (!valid(v)) return;
    // On the main thread this reads the boxes, so it comes before the view's lock.
    normalise_time_boxes();
    load_view_time_from_fields(v);
}

void reload_view_duration(uint32_t v) {
    if (!valid(v)) return;
    set_view_clock(v, ld(g_settings.view_duration[v]));
}

void load_all_view_times() {
    for (uint32_t v = 0; v < kViewCount; ++v)
        set_view_clock(v, ld(g_settings.counts_down[v]) == 1 ? ld(g_settings.view_duration[v]) : 0);
}

void toggle_view(uint32_t v) {
    if (!valid(v)) return;
    bool auto_reset =
        ld(g_settings.auto_reset) == 1 && g_app.chess_mode.load() == chess_phase::kOff;
    // A view that counted on past its end starts from its time again; one that a minute more
    // loaded keeps that time.
    bool over = g_app.view_over[v].load() == 1;
    bool load = over || (auto_reset && g_app.view_loaded[v].load() == 0);
    // Reads the boxes on the main thread, so it comes before the view's lock; it changes no
    // view, and only a stopped view takes what it gives.
    if (load && view_stopped(g_app.view_state[v].load())) normalise_time_boxes();
    ViewGuard guard(v);
    uint32_t s = g_app.view_state[v].load();
    if (view_counts(s)) {
        flip_view_mark(v);
        forget_count_until(v);
        note_view_run(v);
        g_app.view_state[v] = view_phase::kStopped;
        guard.release();
        sequence_view_stopped(v);
        update_any_view_active();
        show_change(ui_change::kStrip);
        stop_sound_if_playing();
        update_start_caption();
    } else if (view_ended_alarm(s)) {
        release_alarm_view();
        if (ld(g_settings.show_window) == 1 || setting::auto_restart(v) != 0)
            stop_sound_if_playing();
        g_app.view_state[v] = view_phase::kStopped;
        guard.release();
        update_any_view_active();
        show_change(ui_change::kStrip);
        load_view_time(v);
    } else {
        bool repaint = false;
        if (load) {
            load_view_time_from_fields(v);
            repaint = g_app.any_view_active.load() == 0;
        }
        g_app.view_loaded[v] = 0;
        flip_view_mark(v);
        note_view_run(v);
        g_app.view_state[v] = view_phase::kRunning;
        guard.release();
        if (repaint) plat_invalidate_window(false);
        update_any_view_active();
        // Its first second lasts a second only if the counting thread ticks it now, not after
        // the sleep it is in.
        plat_wake_counting();
        stop_sound_if_playing();
        show_change(ui_change::kStrip);
        if (ld(g_settings.auto_minimise) == 1) show_change(ui_change::kMinimise);
    }
    add_system_menu_items();
    note_run_change();
}

void start_all_views() {
    bool started = false;
    bool any_over = false;
    for (uint32_t v = 0; v <= shown_extra_views(); ++v)
        any_over = any_over || g_app.view_over[v].load() == 1;
    if (any_over) normalise_time_boxes();  // reads the boxes: before the views' locks
    for (uint32_t v = 0; v <= shown_extra_views(); ++v) {
        ViewGuard guard(v);
        if (view_stopped(g_app.view_state[v].load())) {
            // A view stopped past its end starts from its time again, as Start does.
            if (g_app.view_over[v].load() == 1) load_view_time_from_fields(v);
            flip_view_mark(v);
            note_view_run(v);
            g_app.view_state[v] = view_phase::kRunning;
            started = true;
        }
    }
    update_any_view_active();
    if (started) plat_wake_counting();
    if (g_app.alarm_view.load() != kNoView) release_alarm_view();
    update_start_caption();
    show_change(ui_change::kStrip);
    if (started) note_run_change();
}

void stop_all_views() {
    end_sequence();
    bool stopped = false;
    for (uint32_t v = 0; v < kViewCount; ++v) {
        ViewGuard guard(v);
        if (!view_stopped(g_app.view_state[v].load())) {
            g_app.view_state[v] = view_phase::kStopped;
            forget_count_until(v);
            flip_view_mark(v);
            note_view_run(v);
            stopped = true;
        }
    }
    update_any_view_active();
    if (g_app.alarm_view.load() != kNoView) release_alarm_view();
    // A waiting alarm of a view that was stopped ends at once instead of at its next look.
    plat_wake_alarm_waiters();
    if (stopped) note_run_change();
}

void reset_view(uint32_t v) {
    if (!valid(v)) return;
    bool down = ld(g_settings.counts_down[v]) == 1;
    if (down) normalise_time_boxes();  // reads the boxes: before the view's lock
    ViewGuard guard(v);
    g_app.view_offset[v] = 0;
    forget_count_until(v);
    if (!down) {
        if (view_counts(g_app.view_state[v].load())) {
            g_app.view_mark[v] = plat_tick();
        } else {
            g_app.view_mark[v] = 0;
            set_view_text(v, "0");
            note_view_loaded(v);
        }
    } else {
        load_view_time_from_fields(v);
        if (view_counts(g_app.view_state[v].load())) g_app.view_mark[v] = plat_tick();
    }
    bool running = view_counts(g_app.view_state[v].load());
    guard.release();
    sequence_view_stopped(v);
    // A running view's seconds now fall at another phase.
    if (running) {
        plat_wake_counting();
        note_run_change();
    }
    show_change(ui_change::kStrip);
}

void reverse_view(uint32_t v) {
    if (!valid(v)) return;
    ViewGuard guard(v);
    // Past its end a view has no time left to count up from.
    if (g_app.view_over[v].load() == 1) return;
    forget_count_until(v);
    note_view_run(v);
    uint32_t now = plat_tick();
    uint32_t start = g_app.view_mark[v].load();
    uint32_t offset = g_app.view_offset[v].load();
    uint32_t total = g_app.view_total[v].load();
    bool down = ld(g_settings.counts_down[v]) == 1;
    if (!view_stopped(g_app.view_state[v].load())) {
        if (!down) {
            st(g_settings.counts_down[v], 1);
            g_app.view_total[v] = now - start + offset;
            g_app.view_offset[v] = 0;
        } else {
            st(g_settings.counts_down[v], 0);
            g_app.view_offset[v] = total - (now - start);
        }
        g_app.view_mark[v] = now;
        guard.release();
        plat_wake_counting();
        note_run_change();
    } else {
        if (!down) {
            st(g_settings.counts_down[v], 1);
            g_app.view_total[v] = start + offset;
            g_app.view_offset[v] = 0;
        } else {
            st(g_settings.counts_down[v], 0);
            g_app.view_offset[v] = total - start;
        }
        g_app.view_mark[v] = 0;
    }
    guard.release();
    show_change(ui_change::kStrip);
}
