#include "ui/thumb_buttons.h"

#include "core/app_state.h"
#include "core/states.h"
#include "resources/ids_commands.h"

ThumbButtons thumb_buttons() {
    // As the Start/Stop button's caption: "Stop" for anything but a stopped view, since the
    // command also ends an alarm.
    bool stop = !view_stopped(current_view_state());
    bool chess = g_app.chess_mode.load() != chess_phase::kOff;
    return {{{CMD_START_STOP, stop ? "Stop" : "Start", stop, true},
             {CMD_RESET, "Reset", false, !chess},
             {CMD_ADD_MINUTE, "+1 Minute", false, !chess}}};
}

uint32_t thumb_buttons_packed() {
    ThumbButtons b = thumb_buttons();
    uint32_t word = 0;
    for (uint32_t i = 0; i < kThumbButtonCount; ++i)
        word |= (b.button[i].enabled ? 1u : 0u) << i;
    return word | (b.button[0].stop ? 1u : 0u) << kThumbButtonCount;
}
