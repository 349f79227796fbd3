// A command line read into the time boxes and view 0's request: at start-up, and when a second
// start hands its arguments to the Kobu already running.
#pragma once

// Start-up's steps 11 to 13 on `line`, whose argument 0 is the program's path; leaves view 0's
// request in g_app.startup_request.
void read_start_line(const char* line);
// True once the counting thread has taken start-up's own request: a hand-over before then
// would mix its request into start-up's.
bool start_request_taken();
// The arguments of a second start (without the program's path), read as start-up reads its
// command line; the request and "/settime" are posted as the commands start-up posts. In chess
// mode nothing of it applies.
void take_handed_over_arguments(const char* arguments);
