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
    st(g_settings.edit_hours, 0);
    st(g_settings.edit_minutes, 0);
    st(g_settings.edit_seconds, 0);
    read_command_line_switches();
    if (ld(g_settings.edit_seconds) || ld(g_settings.edit_minutes) || ld(g_settings.edit_hours))
        fill_time_boxes();
    publish_startup_request();
}
