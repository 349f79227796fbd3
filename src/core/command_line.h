// The command line: a go switch and the switches /s=, /m=, /h=, /t= and /a= for view 0.
#pragma once

#include <cstdint>

constexpr uint32_t kCommandLineCopySize = 196;
constexpr uint32_t kArgumentSize = 192;

enum : int {
    kArgumentFound = 1,
    kArgumentMissing = 2,
    kArgumentOddQuotes = 3,
    kArgumentEmpty = 4,
};

// Argument n >= 1 of `line` (argument 0 is the program's path) into `out` (kArgumentSize
// bytes). A line longer than the working copy is cut to it.
int read_argument_from(const char* line, uint32_t n, char* out);
// The same on the process's own command line.
int read_argument(uint32_t n, char* out);
// Reads every argument: times into edit_seconds/minutes/hours (all four boxes for a typed
// /t=), the request of view 0 into g_app.startup_request, a one-run time-up text into view 0.
// True when a /t= set the boxes.
bool read_command_line_switches();
// The same on a command line given whole, its argument 0 the program's path.
bool read_command_line_switches_from(const char* line);
// True once after a line asked for the Set Time dialog ("/settime").
bool take_set_time_asked();
