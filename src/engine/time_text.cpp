#include "engine/time_text.h"

#include <cstring>

#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kTwoDaysMs = 172800000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Painting measures the views' font on each text with its digits alike, and the views that
// scale share one height: a text whose length or separators change may resize every view.
bool same_shape(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (*a != *b && !(is_digit(*a) && is_digit(*b))) return false;
    return *a == *b;
}

// Notes a changed text for the next pass to repaint: its view, or every view for a new shape.
void note_change(uint32_t v, const char* before, const char* after) {
    if (std::strncmp(before, after, kTimeTextSize) == 0) return;
    if (same_shape(before, after)) note_view_changed(v);
    else note_all_views_changed();
}

void append_padded(char* text, uint32_t value, bool pad) {
    if (pad && value < 10) append_text(text, kTimeTextSize, "0");
    append_number(text, kTimeTextSize, value);
}

bool days_shown(uint32_t ms) {
    uint32_t day_view = ld(g_settings.day_view);
    return day_view == 2 || (day_view == 1 && ms > kTwoDaysMs);
}

// The weight counts the groups shown, plus one for each count of two digits or more in the
// groups that may grow (days, hours): the font is scaled by it to keep the text in the view.
uint32_t compose(uint32_t ms, char* out) {
    uint32_t weight = 0;
    uint32_t left = ms / 1000;
    out[0] = 0;
    if (days_shown(ms)) {
        uint32_t days = left / kSecondsPerDay;
        if (days > 0) {
            if (days > 9) ++weight;
            append_number(out, kTimeTextSize, days);
            ++weight;
        }
        left -= days * kSecondsPerDay;
    }
    uint32_t hours = left / kSecondsPerHour;
    if (hours > 0 || weight != 0) {
        if (weight != 0) append_text(out, kTimeTextSize, ":");
        append_padded(out, hours, weight != 0);
        if (hours > 9) ++weight;
        ++weight;
        left -= hours * kSecondsPerHour;
    }
    uint32_t minutes = left / 60;
    if (minutes > 0 || weight != 0) {
        if (weight != 0) append_text(out, kTimeTextSize, ":");
        append_padded(out, minutes, true);
        ++weight;
    }
    if (ld(g_settings.show_seconds) == 1 || weight == 0) {
        uint32_t seconds = left - minutes * 60;
        if (weight != 0) append_text(out, kTimeTextSize, ":");
        append_padded(out, seconds, weight != 0);
        ++weight;
    }
    return weight;
}

uint32_t compose_overtime(uint32_t ms, char* out) {
    uint32_t weight = 0;
    uint32_t left = ms / 1000;
    bool seconds_shown = ld(g_settings.show_seconds) == 1;
    copy_text(out, kTimeTextSize, "+");
    auto group = [&](uint32_t value) {
        if (weight != 0) append_text(out, kTimeTextSize, ":");
        append_padded(out, value, weight != 0);
        ++weight;
    };
    if (days_shown(ms)) {
        uint32_t days = left / kSecondsPerDay;
        if (days > 0) {
            group(days);
            if (days > 9) ++weight;
        }
        left -= days * kSecondsPerDay;
    }
    uint32_t hours = left / kSecondsPerHour;
    left -= hours * kSecondsPerHour;
    // Without seconds the minutes need a group before them, or "+5" would read as seconds.
    if (weight != 0 || hours > 0 || !seconds_shown) {
        group(hours);
        if (hours > 9) ++weight;
    }
    group(left / 60);
    if (seconds_shown) group(left % 60);
    return weight;
}

void update_text(uint32_t ms, uint32_t v, uint32_t (*compose_with)(uint32_t, char*)) {
    if (v >= kViewCount) return;
    char before[kTimeTextSize], shown[kTimeTextSize];
    g_app.text_lock[v].lock();
    std::memcpy(before, g_app.time_text[v], kTimeTextSize);
    g_app.text_weight[v] = compose_with(ms, g_app.time_text[v]);
    std::memcpy(shown, g_app.time_text[v], kTimeTextSize);
    g_app.text_lock[v].unlock();
    note_change(v, before, shown);
    // Noted, not shown: the caller may hold the view's lock, which a window call must not.
    if (g_app.window_mode.load() == window_phase::kMinimised && title_view() == v)
        show_change(ui_change::kTitle);
}

void append_unit(char* out, uint32_t cap, uint32_t value, const char* unit, bool& any) {
    if (value == 0) return;
    if (any) append_text(out, cap, " ");
    append_number(out, cap, value);
    append_text(out, cap, " ");
    append_text(out, cap, unit);
    if (value != 1) append_text(out, cap, "s");
    any = true;
}

} // namespace

uint32_t compose_overtime_text(uint32_t ms, char* text) {
    char composed[kTimeTextSize];
    uint32_t weight = compose_overtime(ms, composed);
    if (std::strncmp(composed, text, kTimeTextSize) != 0)
        std::memcpy(text, composed, std::strlen(composed) + 1);
    return weight;
}

void describe_overtime(uint32_t ms, char* out, uint32_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    uint32_t left = ms / 1000;
    bool any = false;
    append_unit(out, cap, left / kSecondsPerDay, "day", any);
    append_unit(out, cap, left % kSecondsPerDay / kSecondsPerHour, "hour", any);
    append_unit(out, cap, left % kSecondsPerHour / 60, "minute", any);
    append_unit(out, cap, left % 60, "second", any);
    if (!any) append_text(out, cap, "0 seconds");
    append_text(out, cap, " over");
}

void update_overtime_text(uint32_t ms, uint32_t v) { update_text(ms, v, compose_overtime_text); }

uint32_t compose_time_text(uint32_t ms, char* text) {
    char composed[kTimeTextSize];
    uint32_t weight = compose(ms, composed);
    if (std::strncmp(composed, text, kTimeTextSize) != 0)
        std::memcpy(text, composed, std::strlen(composed) + 1);
    return weight;
}

void update_view_text(uint32_t ms, uint32_t v) { update_text(ms, v, compose_time_text); }

void set_view_text(uint32_t v, const char* text) {
    if (v >= kViewCount) return;
    char before[kTimeTextSize], after[kTimeTextSize];
    g_app.text_lock[v].lock();
    std::memcpy(before, g_app.time_text[v], kTimeTextSize);
    copy_text(g_app.time_text[v], kTimeTextSize, text);
    std::memcpy(after, g_app.time_text[v], kTimeTextSize);
    g_app.text_lock[v].unlock();
    note_change(v, before, after);
}

void copy_view_text(uint32_t v, char* text, uint32_t* weight) {
    if (v >= kViewCount) {
        text[0] = 0;
        if (weight) *weight = 0;
        return;
    }
    g_app.text_lock[v].lock();
    copy_text(text, kTimeTextSize, g_app.time_text[v]);
    if (weight) *weight = g_app.text_weight[v].load();
    g_app.text_lock[v].unlock();
}

uint32_t title_view() {
    // A move's steps move the current view about; the title stays with the player to move.
    if (g_app.chess_mode.load() != chess_phase::kOff) return g_app.chess_turn.load() & 1;
    uint32_t current = g_app.current_view.load();
    if (current < kViewCount && view_counts(g_app.view_state[current].load())) return current;
    uint32_t last = shown_extra_views();
    for (uint32_t v = 0; v <= last; ++v)
        if (view_counts(g_app.view_state[v].load())) return v;
    return kNoView;
}
