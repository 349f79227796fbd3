/*
 * Turns the command line into box times, a start request and a one-run time-up text for view 0.
 * Each argument is found by scanning a bounded copy of the line from its start, with quotes
 * deciding which spaces separate. Switches take effect as they are read, except /t=, which is held
 * until the whole line is done. They write into g_settings, so the settings must be loaded before.
 */
#include "core/command_line.h"

#include <cstring>

#include "core/app_state.h"
#include "core/settings_block.h"
#include "core/text_util.h"
#include "core/typed_time.h"
#include "core/local_clock.h"
#include "platform/system.h"

namespace {

uint32_t count_quotes(const char* line) {
    uint32_t quotes = 0;
    for (; *line; ++line)
        if (*line == '"') ++quotes;
    return quotes;
}

// The working copy: tabs become spaces, and a space between a quote and the next quote is
// marked protected so that it does not end an argument. A longer line is cut to the copy.
struct WorkingCopy {
    char text[kCommandLineCopySize];
    bool protect[kCommandLineCopySize];
};

void make_working_copy(const char* line, WorkingCopy& copy) {
    bool quoted = false;
    uint32_t n = 0;
    for (; n + 1 < kCommandLineCopySize && line[n]; ++n) {
        char c = line[n] == '\t' ? ' ' : line[n];
        if (c == '"') quoted = !quoted;
        copy.text[n] = c;
        copy.protect[n] = quoted && c == ' ';
    }
    copy.text[n] = 0;
    copy.protect[n] = false;
}

bool separates(const WorkingCopy& copy, uint32_t i) {
    return copy.text[i] == ' ' && !copy.protect[i];
}

} // namespace

int read_argument_from(const char* line, uint32_t n, char* out) {
    if (!line) line = "";
    // The count covers the whole line, even what the working copy cuts off. On this return out is
    // left unwritten.
    if (count_quotes(line) % 2 != 0) return kArgumentOddQuotes;

    WorkingCopy copy;
    make_working_copy(line, copy);

    uint32_t i = 0;
    // Each round skips separators and then one argument, until argument n starts at i. For n = 1
    // in "Kobu.exe /m=5" the first round passes the program's name and the second stops at the
    // slash.
    for (uint32_t arg = 0;; ++arg) {
        while (separates(copy, i))
            ++i;
        if (!copy.text[i]) {
            out[0] = 0;
            return kArgumentMissing;
        }
        if (arg == n) break;
        while (copy.text[i] && !separates(copy, i))
            ++i;
    }

    uint32_t used = 0;
    for (; copy.text[i] && !separates(copy, i); ++i) {
        // Quotes are dropped wherever they stand: /a="Tea time" gives /a=Tea time, and a bare pair
        // of quotes gives kArgumentEmpty.
        if (copy.text[i] == '"') continue;
        if (used + 1 < kArgumentSize) out[used++] = copy.text[i];
    }
    out[used] = 0;
    return used ? kArgumentFound : kArgumentEmpty;
}

int read_argument(uint32_t n, char* out) {
    return read_argument_from(plat_command_line(), n, out);
}

namespace {

uint32_t g_set_time_asked = 0;

void take_time_up_text(const char* text) {
    // A second /a= must not overwrite the saved copy with the first one's text, or the
    // settings file would keep a text that was meant for this run only.
    if (!g_app.cmdline_time_up_text) {
        std::memcpy(g_app.saved_time_up_text, g_settings.time_up_text[0], kPathSize);
        terminate_field(g_app.saved_time_up_text);
    }
    copy_text(g_settings.time_up_text[0], kPathSize, text);
    g_app.cmdline_time_up_text = 1;
}

// The last readable /t= of the line; it sets all four boxes, whatever /h=, /m= and /s= say.
struct TypedSwitch {
    bool given = false;
    TypedTime time;
};

void take_typed_time(const char* value, TypedSwitch& typed) {
    TypedTime t = read_typed_time(value);
    // An unreadable value leaves an earlier /t= in force and adds nothing to the request.
    if (t.kind == TypedKind::none) return;
    typed.given = true;
    typed.time = t;
    g_app.startup_request += 1;
}

void apply_typed_switch(const TypedSwitch& typed) {
    uint32_t seconds = typed.time.seconds;
    g_app.startup_until_time = 0;
    if (typed.time.kind == TypedKind::time_of_day) {
        ClockZone zone;
        plat_clock_zone(&zone);
        uint64_t now = plat_utc_now();
        NextMoment m = next_moment_showing(zone, now, typed.time.seconds);
        // Goes to the next whole second, so the count is never shorter than the time left: 1500 ms
        // gives 2 and 2000 ms gives 3.
        seconds = static_cast<uint32_t>((m.utc - now + 1000) / 1000);
        // One is added because 0 means none: midnight is stored as 1, and 07:30, second 27000, as
        // 27001.
        g_app.startup_until_time = typed.time.seconds + 1;
        g_app.startup_until_local = m.local;
        g_app.startup_until_utc = m.utc;
    }
    BoxTime b = box_time_of(seconds);
    st(g_settings.edit_days, b.days);
    st(g_settings.edit_hours, b.hours);
    st(g_settings.edit_minutes, b.minutes);
    st(g_settings.edit_seconds, b.seconds);
}

void examine_argument(const char* arg, TypedSwitch& typed) {
    size_t length = std::strlen(arg);
    // This index needs a non-empty argument; the calling loop passes on only those reported as
    // kArgumentFound.
    char last = arg[length - 1];
    if (last == 'g' || last == 'G') {
        // A go adds 10 and a time switch adds 1, so "/m=5 /s=30 g" brings a request of 0 to 12.
        g_app.startup_request += 10;
        return;
    }
    if (length < 3) return;
    const char* value = arg + 3;
    if (std::strncmp(arg, "/s=", 3) == 0) {
        st(g_settings.edit_seconds, read_decimal(value));
        g_app.startup_request += 1;
    } else if (std::strncmp(arg, "/m=", 3) == 0) {
        st(g_settings.edit_minutes, read_decimal(value));
        g_app.startup_request += 1;
    } else if (std::strncmp(arg, "/h=", 3) == 0) {
        st(g_settings.edit_hours, read_decimal(value));
        g_app.startup_request += 1;
    } else if (std::strncmp(arg, "/a=", 3) == 0) {
        take_time_up_text(value);
    } else if (std::strncmp(arg, "/t=", 3) == 0) {
        take_typed_time(value, typed);
    } else if (std::strcmp(arg, "/settime") == 0) {
        g_set_time_asked = 1;
    }
}

} // namespace

bool read_command_line_switches_from(const char* line) {
    char arg[kArgumentSize];
    TypedSwitch typed;
    // Any result but kArgumentFound ends the reading, so an empty pair of quotes stops it just as
    // the end of the line does.
    for (uint32_t n = 1; read_argument_from(line, n, arg) == kArgumentFound; ++n)
        examine_argument(arg, typed);
    // Applied after the loop, so that an /h=, /m= or /s= further along the line cannot change the
    // boxes that /t= sets.
    if (typed.given) apply_typed_switch(typed);
    return typed.given;
}

bool read_command_line_switches() { return read_command_line_switches_from(plat_command_line()); }

bool take_set_time_asked() {
    bool asked = g_set_time_asked != 0;
    g_set_time_asked = 0;
    return asked;
}
