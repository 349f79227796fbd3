/*
 * Reads a command line into the time fields and turns a second start's arguments into posted
 * commands. Both ways in share read_start_line, which leaves view 0's request in g_app for its
 * caller to take.
 */
#include "engine/start_request.h"

#include <cstring>

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/states.h"
#include "engine/views.h"
#include "platform/system.h"
#include "resources/ids_commands.h"

void read_start_line(const char* line) {
    SettingsBlock& s = g_settings;
    // The fields are zeroed so that a value found after reading must come from the line; the old
    // ones are kept for a line that gives no time.
    uint32_t kept[3] = {ld(s.edit_hours), ld(s.edit_minutes), ld(s.edit_seconds)};
    st(s.edit_hours, 0);
    st(s.edit_minutes, 0);
    st(s.edit_seconds, 0);
    bool typed = read_command_line_switches_from(line);
    if (typed || ld(s.edit_seconds) || ld(s.edit_minutes) || ld(s.edit_hours)) {
        fill_time_boxes();
    } else {
        // The boxes still show the stored time, and the fields follow the boxes.
        st(s.edit_hours, kept[0]);
        st(s.edit_minutes, kept[1]);
        st(s.edit_seconds, kept[2]);
    }
}

bool start_request_taken() {
    return g_app.startup_request_ready.load() == kStartRequestTaken;
}

void take_handed_over_arguments(const char* arguments) {
    if (g_app.chess_mode.load() != chess_phase::kOff) return;
    // Argument 0 stands for the program's path, which the hand-over leaves out.
    char line[kCommandLineCopySize] = "K ";
    // The copy starts after "K " and leaves the last byte for the terminator, so overlong
    // arguments are cut.
    std::strncpy(line + 2, arguments ? arguments : "", sizeof line - 3);
    line[sizeof line - 1] = 0;
    g_app.startup_request = 0;
    read_start_line(line);
    uint32_t request = g_app.startup_request.exchange(0);
    constexpr uint32_t kGo = 10;
    // Request 3 posts the reset alone, 10 the start alone, 12 the reset and then the start, and 0
    // neither.
    if (request > kGo || (request >= 1 && request < kGo))
        plat_post_command(CMD_START_UP_RESET_FIRST);
    if (request >= kGo) plat_post_command(CMD_START_UP_START_FIRST);
    if (take_set_time_asked()) plat_post_command(CMD_SET_TIME);
}
