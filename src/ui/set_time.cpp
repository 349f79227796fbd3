/*
 * Reads a typed duration or time of day, previews it in words, and applies it to the current view.
 * Preview and apply both parse the text with read_typed_time and look up a time of day against a
 * fresh clock reading, so the preview changes nothing. Applying writes the time boxes, resets the
 * view, starts it if it was stopped, and puts the text at the head of the recent list in
 * g_settings.
 */
#include "ui/set_time.h"

#include <cstring>

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/typed_time.h"
#include "core/local_clock.h"
#include "engine/count_until.h"
#include "engine/views.h"
#include "platform/platform.h"

namespace {

constexpr char kHint[] = "Type a time such as 25, 1h30m, 1:30 or at 17:30";

// Needs `out` to hold an ended string already, since a space goes in only after earlier text. Zero
// amounts are left out: 1 hour, 0 minutes and 5 seconds reads "1 hour 5 seconds".
void append_amount(char* out, uint32_t cap, uint32_t amount, const char* unit) {
    if (amount == 0) return;
    if (out[0]) append_text(out, cap, " ");
    append_number(out, cap, amount);
    append_text(out, cap, " ");
    append_text(out, cap, unit);
    if (amount != 1) append_text(out, cap, "s");
}

void describe_duration(uint32_t seconds, char* out, uint32_t cap) {
    BoxTime b = box_time_of(seconds);
    out[0] = 0;
    append_amount(out, cap, b.days, "day");
    append_amount(out, cap, b.hours, "hour");
    append_amount(out, cap, b.minutes, "minute");
    append_amount(out, cap, b.seconds, "second");
}

// "until 17:30 today (in 2 h 5 min)"
void describe_moment(uint32_t seconds_of_day, const NextMoment& m, uint64_t now, char* out,
                     uint32_t cap) {
    char clock[16];
    compose_clock_time(seconds_of_day, clock, sizeof clock);
    copy_text(out, cap, "until ");
    append_text(out, cap, clock);
    append_text(out, cap, m.days_ahead == 0 ? " today (in " : " tomorrow (in ");
    // Rounds up to whole minutes, so 61 seconds left reads "2 min".
    uint64_t minutes = (m.utc - now + 59999) / 60000;
    if (minutes >= 60) {
        append_number(out, cap, static_cast<uint32_t>(minutes / 60));
        append_text(out, cap, " h");
    }
    // Minutes are dropped only on whole hours: 120 gives "2 h", 125 gives "2 h 5 min", and 0 still
    // gives "0 min".
    if (minutes % 60 != 0 || minutes < 60) {
        if (minutes >= 60) append_text(out, cap, " ");
        append_number(out, cap, static_cast<uint32_t>(minutes % 60));
        append_text(out, cap, " min");
    }
    append_text(out, cap, ")");
}

// Hands back the clock reading used for the search, so callers subtract the same instant from the
// result.
NextMoment next_moment_now(uint32_t seconds_of_day, uint64_t& now) {
    ClockZone zone;
    plat_clock_zone(&zone);
    now = plat_utc_now();
    return next_moment_showing(zone, now, seconds_of_day);
}

// Strips spaces only; tabs and other blanks stay.
void trimmed(const char* text, char* out, uint32_t cap) {
    while (*text == ' ')
        ++text;
    copy_text(out, cap, text);
    for (size_t n = std::strlen(out); n > 0 && out[n - 1] == ' '; --n)
        out[n - 1] = 0;
}

bool same_text(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (lower_ascii(*a) != lower_ascii(*b)) return false;
    // At least one text has ended here, so they match only if both have.
    return *a == *b;
}

} // namespace

// apply_typed_time repeats the chess and random tests, but not the modal one.
bool set_time_allowed() {
    return g_app.chess_mode.load() == chess_phase::kOff && g_app.random_mode.load() == 0 &&
           g_app.modal_open.load() == 0;
}

bool compose_typed_preview(const char* text, char out[kTypedPreviewSize]) {
    TypedTime t = read_typed_time(text);
    if (t.kind == TypedKind::none) {
        copy_text(out, kTypedPreviewSize, kHint);
        return false;
    }
    if (t.kind == TypedKind::duration) {
        describe_duration(t.seconds, out, kTypedPreviewSize);
    } else {
        uint64_t now;
        NextMoment m = next_moment_now(t.seconds, now);
        describe_moment(t.seconds, m, now, out, kTypedPreviewSize);
    }
    return true;
}

bool apply_typed_time(const char* text) {
    TypedTime t = read_typed_time(text);
    // Tested before any write, so a refusal leaves the boxes, the view and the recent list as they
    // were.
    if (t.kind == TypedKind::none || g_app.chess_mode.load() != chess_phase::kOff ||
        g_app.random_mode.load() != 0)
        return false;
    uint32_t seconds = t.seconds;
    NextMoment m{};
    if (t.kind == TypedKind::time_of_day) {
        uint64_t now;
        m = next_moment_now(t.seconds, now);
        // Whole seconds plus one: 4200 ms left gives 5, and exactly 5000 ms gives 6.
        seconds = static_cast<uint32_t>((m.utc - now + 1000) / 1000);
    }
    BoxTime b = box_time_of(seconds);
    st(g_settings.edit_days, b.days);
    st(g_settings.edit_hours, b.hours);
    st(g_settings.edit_minutes, b.minutes);
    st(g_settings.edit_seconds, b.seconds);
    fill_time_boxes();
    // The mask keeps the index within 0 to 3.
    uint32_t v = g_app.current_view.load() & 3;
    // Read before the reset, so the choice to start rests on the state the user left; a view that
    // was running is not toggled.
    bool stopped = view_stopped(g_app.view_state[v].load());
    reset_view(v);
    if (stopped) toggle_view(v);
    add_system_menu_items();
    if (t.kind == TypedKind::time_of_day) count_until(v, m.utc, m.local, t.seconds);
    remember_recent_time(text);
    return true;
}

void recent_time(uint32_t i, char out[kRecentTimeSize]) {
    out[0] = 0;
    if (i >= kRecentTimeCount) return;
    const char* entry = g_settings.recent_times[i];
    // The length is bounded, so a stored entry that fills its slot without an ending zero is still
    // read safely within it and cut by one character.
    size_t n = strnlen(entry, kRecentTimeSize - 1);
    std::memcpy(out, entry, n);
    out[n] = 0;
}

void remember_recent_time(const char* text) {
    // Larger than a slot, so an overlong text still measures too long below and is refused instead
    // of being stored cut short.
    char kept[kRecentTimeSize * 2];
    trimmed(text, kept, sizeof kept);
    if (kept[0] == 0 || std::strlen(kept) >= kRecentTimeSize) return;
    // Built aside because recent_time still reads the old entries from g_settings. With 25, 1h,
    // 30m stored, typing "1H" gives 1H, 25, 30m: the newest spelling wins and the old one is
    // skipped. When the list is full, the oldest entry falls off.
    char list[kRecentTimeCount][kRecentTimeSize] = {};
    copy_text(list[0], kRecentTimeSize, kept);
    uint32_t n = 1;
    for (uint32_t i = 0; i < kRecentTimeCount && n < kRecentTimeCount; ++i) {
        char entry[kRecentTimeSize];
        recent_time(i, entry);
        if (entry[0] == 0 || same_text(entry, kept)) continue;
        copy_text(list[n++], kRecentTimeSize, entry);
    }
    // Copies the whole zeroed array, so slots past the last entry become empty.
    std::memcpy(g_settings.recent_times, list, sizeof list);
}
