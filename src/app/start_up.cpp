/*
 * Runs the window-free steps of start-up in a fixed order: the folder first, then the settings
 * kept there, then the command line, whose switches write over the loaded values.
 */
#include "app/start_up.h"

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "engine/counting.h"
#include "engine/run_keeping.h"
#include "engine/start_request.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"

void start_up_choose_folder() {
    // Registered first, because choose_data_folder may have to show a message.
    set_message_window(plat_show_message);
    set_before_save(normalise_time_boxes);
    choose_data_folder();
}

void start_up_load_settings() { load_settings(); }

void start_up_read_command_line() {
    read_start_line(plat_command_line());
    resume_running_views();
    publish_startup_request();
    // Once the window shows: what is posted now runs after the window's own first steps.
    if (take_set_time_asked()) plat_post_command(CMD_SET_TIME);
}
