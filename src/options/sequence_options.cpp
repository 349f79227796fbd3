/*
 * Checks and stores the steps of a sequence, and sets up the Pomodoro preset. Typed steps are
 * parsed in full before anything is written, so a refused text leaves the settings as they were.
 * The preset skips the parser and writes its own steps, but both ways end in the same helper,
 * which replaces the whole step field.
 */
#include "options/sequence_options.h"

#include <cstring>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "engine/sequence.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
#include "ui/commands.h"

namespace {

struct Preset {
    const char* name;
    uint32_t minutes;
};
const Preset kPomodoro[] = {{"Work", 25}, {"Break", 5}, {"Long break", 15}};
// The numbers count timers from 1, so 1 is kPomodoro[0]. The eight steps take 4 x 25 + 3 x 5 + 15
// = 130 minutes.
const uint8_t kPomodoroSteps[] = {1, 2, 1, 2, 1, 2, 1, 3};

void store_steps(const uint8_t* steps, uint32_t count, uint32_t repeat) {
    // Clearing first leaves zeros behind a shorter sequence, with no steps of the earlier one.
    std::memset(g_settings.sequence_steps, 0, sizeof g_settings.sequence_steps);
    for (uint32_t i = 0; i < count && i < kSequenceSteps; ++i)
        g_settings.sequence_steps[i] = steps[i];
    st(g_settings.sequence_repeat, repeat ? 1 : 0);
}

} // namespace

bool store_sequence_settings(const char* steps, uint32_t repeat) {
    StepsReading reading = read_sequence_steps(steps, shown_extra_views() + 1, repeat != 0);
    if (!reading.ok) {
        MessageRequest box;
        box.msg_line2 = reading.message;
        show_message(true, box);
        return false;
    }
    store_steps(reading.steps, reading.count, repeat);
    return true;
}

bool apply_pomodoro_if_confirmed() {
    MessageRequest question;
    question.msg_kind = 1;
    question.msg_line1 = "This sets timers 1 to 3 and the steps.";
    question.msg_line2 = "Go on?";
    if (show_message(true, question) != kResultOk) return false;
    apply_pomodoro();
    return true;
}

void apply_pomodoro() {
    // A running sequence ends before its timers and steps are replaced under it.
    end_sequence();
    for (uint32_t v = 0; v < 3; ++v) {
        std::memset(g_settings.view_name[v], 0, kViewNameSize);
        copy_text(g_settings.view_name[v], kViewNameSize, kPomodoro[v].name);
        st(g_settings.counts_down[v], 1);
        // Durations are kept in milliseconds: 25 minutes become 1500000.
        st(g_settings.view_duration[v], kPomodoro[v].minutes * 60 * 1000);
        // A view that counts keeps its count; the new time is its next.
        if (view_stopped(g_app.view_state[v].load())) reload_view_duration(v);
    }
    store_steps(kPomodoroSteps, sizeof kPomodoroSteps, 0);
    run_command(CMD_VIEWS_FIRST + 2);
}
