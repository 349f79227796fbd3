/*
 * Runs the start-up steps that come before any window. The data folder is chosen first because
 * load_settings builds its path from it.
 */
#include "app/start_up.h"

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/settings_file.h"
#include "timing/counting.h"
#include "timing/views.h"

void start_up_load() {
    choose_data_folder();
    load_settings();
}

void start_up_read_command_line() {
    SettingsBlock& s = g_settings;
    uint32_t kept[3] = {ld(s.edit_hours), ld(s.edit_minutes), ld(s.edit_seconds)};
    // Zeroed so that a value found afterwards came from the switches; a command line that gives a
    // time of 0 counts as giving none.
    st(s.edit_hours, 0);
    st(s.edit_minutes, 0);
    st(s.edit_seconds, 0);
    read_command_line_switches();
    if (ld(s.edit_seconds) || ld(s.edit_minutes) || ld(s.edit_hours)) {
        fill_time_boxes();
    } else {
        // The boxes still show the stored time, and the fields follow the boxes.
        st(s.edit_hours, kept[0]);
        st(s.edit_minutes, kept[1]);
        st(s.edit_seconds, kept[2]);
    }
    publish_startup_request();
}
