#include "app/start_up.h"

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "engine/counting.h"
#include "engine/run_keeping.h"
#include "engine/views.h"
#include "platform/window.h"

void start_up_load() {
    set_message_window(plat_show_message);
    set_before_save(normalise_time_boxes);
    choose_data_folder();
    load_settings();
}

void start_up_read_command_line() {
    SettingsBlock& s = g_settings;
    uint32_t kept[3] = {ld(s.edit_hours), ld(s.edit_minutes), ld(s.edit_seconds)};
    st(s.edit_hours, 0);
    st(s.edit_minutes, 0);
    st(s.edit_seconds, 0);
    bool typed = read_command_line_switches();
    if (typed || ld(s.edit_seconds) || ld(s.edit_minutes) || ld(s.edit_hours)) {
        fill_time_boxes();
    } else {
        // The boxes still show the stored time, and the fields follow the boxes.
        st(s.edit_hours, kept[0]);
        st(s.edit_minutes, kept[1]);
        st(s.edit_seconds, kept[2]);
    }
    resume_running_views();
    publish_startup_request();
}
