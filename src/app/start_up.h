// The steps of start-up that need no window.
#pragma once

// Steps 1 to 3: data folder, settings (and the first-run question).
void start_up_load();
// Steps 11 to 13: the command line read into the time boxes and view 0's request.
void start_up_read_command_line();
