/*
 * Runs views one after another as the steps of a sequence, and reads and writes the steps' text.
 * Starting or resuming copies the stored steps into g_app as 0-based view numbers, so a later edit
 * of the settings leaves a running sequence alone. Moving on goes through advance and begin_step
 * under the sequence's lock, with the view's lock taken inside it. A step that ends by itself also
 * marks its view, so that the alarm, when its turn comes, knows it belongs to a step.
 */
#include "engine/sequence.h"

#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "engine/views.h"
#include "platform/system.h"

namespace {

bool separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// A refused reading, its message written piece by piece: refused() << "Step " << 2 << ".".
struct Refusal {
    StepsReading reading;
    Refusal& operator<<(const char* text) {
        append_text(reading.message, sizeof reading.message, text);
        return *this;
    }
    Refusal& operator<<(uint32_t number) {
        append_number(reading.message, sizeof reading.message, number);
        return *this;
    }
    // Lets a chain of << be returned as a StepsReading; ok keeps its default of false and count
    // its 0, whatever was read before the refusal.
    operator StepsReading() const { return reading; }
};

Refusal refused() {
    return Refusal{};
}

bool chess_on() {
    return g_app.chess_mode.load() != chess_phase::kOff;
}

// Taken before a view's lock and never while one is held (the counting pass hands on only
// after letting go of the ended view), so the two kinds of lock cannot wait for each other.
struct SequenceGuard {
    SequenceGuard() { g_app.sequence_lock.lock(); }
    ~SequenceGuard() { g_app.sequence_lock.unlock(); }
    SequenceGuard(const SequenceGuard&) = delete;
    SequenceGuard& operator=(const SequenceGuard&) = delete;
};

void stop_running_sequence() {
    // Only the flag is cleared: a pending sequence_alarm mark stays, so the last step's alarm is
    // still known as a step's.
    g_app.sequence_running = 0;
    // The title and the tray tip drop the step.
    show_change(ui_change::kTitle);
}

// Starts view w (0-based) as the running step, counting from `start_tick`; a step whose view
// is no longer shown ends the sequence instead. Under the sequence's lock.
void begin_step(uint32_t w, uint32_t start_tick) {
    if (w >= kViewCount || w > shown_extra_views()) {
        stop_running_sequence();
        return;
    }
    {
        ViewGuard guard(w);
        // Loading the duration zeroes the start mark, so the mark is stored after it.
        reload_view_duration(w);
        g_app.view_mark[w] = start_tick;
        g_app.view_state[w] = view_phase::kRunning;
    }
    update_any_view_active();
    plat_wake_counting();
    show_change(ui_change::kStrip | ui_change::kTitle);
    add_system_menu_items();
}

// Moves on from the running step to the next, or ends the sequence after the last one.
void advance(uint32_t start_tick) {
    uint32_t next = g_app.sequence_step.load() + 1;
    // Steps count from 0: with three steps, step 2 gives next 3, which ends the sequence or, with
    // repeat, becomes 0.
    if (next >= g_app.sequence_count.load()) {
        if (g_app.sequence_repeat.load() == 0) {
            stop_running_sequence();
            return;
        }
        next = 0;
    }
    g_app.sequence_step = next;
    begin_step(g_app.sequence_views[next].load(), start_tick);
}

} // namespace

StepsReading read_sequence_steps(const char* text, uint32_t shown, bool repeat) {
    StepsReading r;
    r.ok = true;
    // Null or empty text passes as zero steps.
    for (const char* p = text ? text : ""; *p;) {
        if (separator(*p)) {
            ++p;
            continue;
        }
        const char* end = p;
        while (*end && !separator(*end))
            ++end;
        if (r.count == kSequenceSteps) return refused() << "A sequence has at most 16 steps.";
        // A step is a single character, so "12" is refused, not read as 1 and 2.
        if (end - p != 1 || *p < '1' || *p > '4')
            return refused() << "Step " << r.count + 1 << " is not a timer from 1 to 4.";
        r.steps[r.count++] = static_cast<uint8_t>(*p - '0');
        p = end;
    }
    for (uint32_t i = 0; i < r.count; ++i)
        if (r.steps[i] > shown)
            return refused() << "Step " << i + 1 << " names timer " << uint32_t{r.steps[i]}
                             << ", which is not shown.";
    // With repeat the last step is followed by the first.
    uint32_t rows = repeat ? r.count : (r.count > 0 ? r.count - 1 : 0);
    // For "1 2 1" with repeat, rows is 3 and i = 2 compares the last step with the first, a
    // refusal; without repeat rows is 2 and the text passes. A single step with repeat follows
    // itself and is refused too.
    for (uint32_t i = 0; i < rows; ++i) {
        uint32_t next = (i + 1) % r.count;
        if (r.steps[i] == r.steps[next])
            return refused() << "Steps " << i + 1 << " and " << next + 1 << " both name timer "
                             << uint32_t{r.steps[i]} << ".";
    }
    return r;
}

void format_sequence_steps(const uint8_t (&steps)[kSequenceSteps], char* out, size_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    for (uint32_t i = 0; i < kSequenceSteps && steps[i] >= 1 && steps[i] <= kViewCount; ++i) {
        if (i) append_text(out, cap, " ");
        append_number(out, cap, steps[i]);
    }
}

uint32_t stored_sequence_steps(uint8_t (&out)[kSequenceSteps]) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < kSequenceSteps; ++i)
        out[i] = 0;
    for (uint32_t i = 0; i < kSequenceSteps; ++i) {
        uint8_t step = g_settings.sequence_steps[i];
        if (step < 1 || step > kViewCount) break;
        out[count++] = step;
    }
    return count;
}

bool sequence_is_set() {
    uint8_t steps[kSequenceSteps];
    return stored_sequence_steps(steps) > 0;
}

bool sequence_running() {
    return g_app.sequence_running.load() == 1;
}

uint32_t sequence_step_view() {
    if (!sequence_running()) return kNoView;
    uint32_t step = g_app.sequence_step.load();
    return step < kSequenceSteps ? g_app.sequence_views[step].load() : kNoView;
}

bool sequence_progress(uint32_t* step, uint32_t* count) {
    if (!sequence_running()) return false;
    *step = g_app.sequence_step.load() + 1;
    *count = g_app.sequence_count.load();
    return true;
}

void start_sequence() {
    if (chess_on()) return;
    uint8_t steps[kSequenceSteps];
    uint32_t count = stored_sequence_steps(steps);
    if (count == 0) return;
    SequenceGuard guard;
    if (sequence_running()) {
        // Begun again: the step that ran stops where it is, as a Stop would leave it.
        uint32_t v = sequence_step_view();
        if (v < kViewCount) {
            ViewGuard view(v);
            // A counting view's mark is its start tick, and the flip turns it into elapsed time:
            // 1000 at tick 6000 becomes 5000. A stopped view is left out, since a second flip
            // would undo that.
            if (view_counts(g_app.view_state[v].load())) {
                flip_view_mark(v);
                g_app.view_state[v] = view_phase::kStopped;
            }
        }
    }
    // Stored "1 2 1" becomes views 0, 1, 0, with kNoView in the places left.
    for (uint32_t i = 0; i < kSequenceSteps; ++i)
        g_app.sequence_views[i] = i < count ? steps[i] - 1u : kNoView;
    g_app.sequence_count = count;
    g_app.sequence_repeat = ld(g_settings.sequence_repeat) == 1 ? 1 : 0;
    g_app.sequence_step = 0;
    g_app.sequence_running = 1;
    begin_step(g_app.sequence_views[0].load(), plat_tick());
}

bool resume_sequence(uint32_t step, uint32_t v) {
    if (chess_on()) return false;
    uint8_t steps[kSequenceSteps];
    uint32_t count = stored_sequence_steps(steps);
    // The steps may have changed while Kobu was closed: only the same step goes on.
    if (step >= count || steps[step] - 1u != v) return false;
    SequenceGuard guard;
    for (uint32_t i = 0; i < kSequenceSteps; ++i)
        g_app.sequence_views[i] = i < count ? steps[i] - 1u : kNoView;
    g_app.sequence_count = count;
    g_app.sequence_repeat = ld(g_settings.sequence_repeat) == 1 ? 1 : 0;
    g_app.sequence_step = step;
    // Unlike start_sequence this does not call begin_step, so view v's clock and state are left as
    // they are.
    g_app.sequence_running = 1;
    return true;
}

void next_sequence_step() {
    if (chess_on()) return;
    SequenceGuard guard;
    if (!sequence_running()) return;
    uint32_t v = sequence_step_view();
    if (v < kViewCount) {
        ViewGuard view(v);
        if (view_counts(g_app.view_state[v].load())) g_app.view_state[v] = view_phase::kStopped;
        // The skipped view goes back to its full time. No sequence_alarm mark is set, since this
        // step ends without an alarm.
        reload_view_duration(v);
    }
    update_any_view_active();
    advance(plat_tick());
}

void end_sequence() {
    SequenceGuard guard;
    if (sequence_running()) stop_running_sequence();
}

bool sequence_step_ended(uint32_t v, uint32_t end_tick) {
    SequenceGuard guard;
    if (v >= kViewCount || sequence_step_view() != v) return false;
    g_app.sequence_alarm[v] = 1;
    // Counting from the end tick keeps delays from adding up: an end at 10000 noticed at 10030
    // starts the next view with 30 ms already gone.
    advance(end_tick);
    return true;
}

void sequence_view_stopped(uint32_t v) {
    // A first look without the lock spares views outside the sequence the wait; it is repeated
    // under the lock because the step may have moved on in between.
    if (v >= kViewCount || sequence_step_view() != v) return;
    SequenceGuard guard;
    if (sequence_step_view() == v) stop_running_sequence();
}

bool sequence_take_alarm(uint32_t v) {
    if (v >= kViewCount) return false;
    // Reading and clearing in one go lets each mark count for one alarm only.
    bool step = g_app.sequence_alarm[v].exchange(0) != 0;
    // Stored as v + 1, so that 0 can mean no step's alarm and view 0 stays distinct.
    g_app.sequence_alarm_now = step ? v + 1 : 0;
    return step;
}

void sequence_alarm_done(uint32_t v) {
    uint32_t mine = v + 1;
    // Clears the word only while it still names v, so a late call cannot wipe the entry of another
    // view whose alarm has begun since.
    g_app.sequence_alarm_now.compare_exchange_strong(mine, 0);
}

void sequence_view_snoozed(uint32_t v) {
    if (v < kViewCount && g_app.sequence_alarm_now.load() == v + 1) end_sequence();
}
