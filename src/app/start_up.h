// The steps of start-up that need no window.
#pragma once

// Steps 1 to 3, in two, so that a second Kobu on the folder can hand over before any load: the
// data folder, then the settings (and the first-run question).
void start_up_choose_folder();
void start_up_load_settings();
// Steps 11 to 13: the command line read into the time boxes and view 0's request.
void start_up_read_command_line();
