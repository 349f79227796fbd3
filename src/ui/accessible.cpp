/*
 * Presents the display to accessibility clients as one object, child 0, with a child for each
 * shown view, numbered from 1, so child c is view c - 1. Questions about names, values,
 * descriptions and places are answered afresh from the shared application state. Changes are found
 * separately, by comparing a new snapshot with the one kept in g_told and raising events for the
 * differences. Nothing here locks g_told, so the calls that tell and forget must not overlap.
 */
#include "ui/accessible.h"

#include <cstring>

#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "engine/schedule.h"
#include "engine/sequence.h"
#include "engine/count_until.h"
#include "engine/time_text.h"
#include "platform/platform.h"

namespace {

// The values index kPhaseText, so the two must keep the same order.
enum class Phase : uint32_t { stopped, running, alarm };

Phase phase_of(uint32_t state) {
    // Alarm is tested first, so a view that is both in alarm and counting is described as in
    // alarm.
    if (view_in_alarm(state)) return Phase::alarm;
    return view_counts(state) ? Phase::running : Phase::stopped;
}

const char* const kPhaseText[] = {"stopped", "running", "alarm"};

// A stopped view holds its elapsed time in its start mark.
uint32_t over_ms_of(uint32_t v) {
    // Held across all the reads, so that mark, offset, total and state are taken together.
    ViewGuard guard(v);
    uint32_t start = g_app.view_mark[v].load(), offset = g_app.view_offset[v].load();
    uint32_t total = g_app.view_total[v].load();
    if (view_counts(g_app.view_state[v].load()))
        return overtime_ms(plat_tick(), start, offset, total);
    // With a mark of 64000, an offset of 1000 and a count end of 60000, 5000 ms are over. The
    // arithmetic is unsigned and would wrap before the end is reached; the caller asks only when
    // view_over is 1.
    return start + offset - count_end_ms(total);
}

bool chess_on() { return g_app.chess_mode.load() != chess_phase::kOff; }

void name_of(uint32_t v, char* out) {
    if (chess_on() && v < 2) {
        char player[kNameSize];
        copy_text(player, sizeof player,
                  v == 0 ? g_settings.chess_left_name : g_settings.chess_right_name);
        copy_text(out, kAccessibleNameSize, player);
        // An empty player name falls through to the ordinary view label.
        if (out[0]) return;
    }
    compose_view_label(v, out, kAccessibleNameSize);
}

// Digits count alike: "04:55" and "04:54" share a pattern, "10:00" and "9:59" do not.
void pattern_of(const char* text, char* out) {
    size_t i = 0;
    // Stops one short of the size, leaving room for the terminator.
    for (; text[i] && i + 1 < kTimeTextSize; ++i)
        out[i] = text[i] >= '0' && text[i] <= '9' ? '0' : text[i];
    out[i] = 0;
}

// What was last told, or noted, for each view. Until `primed` is set there is nothing to compare
// with.
struct Told {
    bool primed = false;
    uint32_t count = 0;
    char name[kViewCount][kAccessibleNameSize] = {};
    char pattern[kViewCount][kTimeTextSize] = {};
    Phase phase[kViewCount] = {};
    uint32_t alarms[kViewCount] = {};
};

Told g_told;

Rect display_rect() {
    int top = static_cast<int>(blit_offset());
    return {0, top, static_cast<int>(g_app.display_width.load()),
            top + static_cast<int>(g_app.display_height.load())};
}

}  // namespace

uint32_t accessible_child_count() { return shown_extra_views() + 1; }

bool describe_accessible_child(uint32_t child, AccessibleView* out) {
    // Child 0, the display itself, is refused here, though accessible_child_rect accepts it.
    if (child < 1 || child > accessible_child_count()) return false;
    uint32_t v = child - 1;
    name_of(v, out->name);
    copy_view_text(v, out->value, nullptr);
    copy_text(out->description, kAccessibleNameSize,
              kPhaseText[static_cast<uint32_t>(phase_of(g_app.view_state[v].load()))]);
    if (g_app.view_over[v].load() == 1)
        describe_overtime(over_ms_of(v), out->description, kAccessibleNameSize);
    char until[kAccessibleNameSize];
    if (compose_until_text(v, until, sizeof until)) {
        append_text(out->description, kAccessibleNameSize, " ");
        append_text(out->description, kAccessibleNameSize, until);
    }
    uint32_t step, count;
    // Only the view that runs the sequence gets this ending, such as ", step 2 of 4", and never
    // during chess.
    if (!chess_on() && sequence_step_view() == v && sequence_progress(&step, &count)) {
        append_text(out->description, kAccessibleNameSize, ", step ");
        append_number(out->description, kAccessibleNameSize, step);
        append_text(out->description, kAccessibleNameSize, " of ");
        append_number(out->description, kAccessibleNameSize, count);
    }
    // With a single view there is nothing to choose between, so it is not marked as current.
    out->current = accessible_child_count() > 1 && !chess_on() && g_app.current_view.load() == v;
    return true;
}

Rect accessible_child_rect(uint32_t child) {
    Rect display = display_rect();
    if (child == 0) return display;
    if (child > accessible_child_count()) return Rect{};
    Rect r = view_rect(child - 1, accessible_child_count(), g_app.display_width.load(),
                       g_app.display_height.load());
    // view_rect works from the display's size alone, so the display's top is added to both
    // vertical edges.
    return {r.left, r.top + display.top, r.right, r.bottom + display.top};
}

uint32_t accessible_child_at(int x, int y) {
    Rect display = display_rect();
    // Right and bottom edges are exclusive, so a point on the border of two adjoining views
    // belongs to just one.
    if (x < display.left || x >= display.right || y < display.top || y >= display.bottom)
        return kNoAccessibleChild;
    for (uint32_t child = 1; child <= accessible_child_count(); ++child) {
        Rect r = accessible_child_rect(child);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return child;
    }
    // Inside the display but in no view: the answer is the display itself.
    return 0;
}

void tell_screen_readers() {
    Told now;
    now.count = accessible_child_count();
    // Hidden views are recorded too, so an alarm begun while a view was hidden is not announced
    // later, when the view appears.
    for (uint32_t v = 0; v < kViewCount; ++v) {
        char text[kTimeTextSize];
        copy_view_text(v, text, nullptr);
        pattern_of(text, now.pattern[v]);
        name_of(v, now.name[v]);
        now.phase[v] = phase_of(g_app.view_state[v].load());
        now.alarms[v] = g_app.alarms_begun[v].load();
    }
    Told before = g_told;
    // The new snapshot is stored before any event goes out, so a call made during an event would
    // compare with the current state and not repeat it.
    g_told = now;
    g_told.primed = true;
    // The first call only records; otherwise the whole display would be announced as changed.
    if (!before.primed) return;

    using namespace accessible_event;
    if (now.count != before.count) plat_accessible_event(kReorder, 0);
    for (uint32_t v = 0; v < now.count; ++v) {
        uint32_t child = v + 1;
        // A view that has just appeared is told by the reorder; only its alarm is news.
        bool known = v < before.count;
        if (known && std::strcmp(now.name[v], before.name[v]) != 0)
            plat_accessible_event(kNameChange, child);
        if (known && now.phase[v] != before.phase[v]) {
            plat_accessible_event(kDescriptionChange, child);
            plat_accessible_event(kValueChange, child);
        } else if (known && std::strcmp(now.pattern[v], before.pattern[v]) != 0) {
            // Reached only when the phase stayed the same, so the value change is not sent twice.
            // An ordinary tick keeps the pattern and stays silent.
            plat_accessible_event(kValueChange, child);
        }
        if (now.alarms[v] != before.alarms[v]) plat_accessible_event(kAlert, child);
    }
}

// Clears `primed` as well, so the next tell_screen_readers records a fresh start without raising
// events.
void forget_screen_readers() { g_told = Told{}; }
