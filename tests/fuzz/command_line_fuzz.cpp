// The command line from arbitrary bytes, read as start-up reads it: every argument, the
// request of view 0, the time boxes and the one-run time-up text, and the save after it.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/start_up.h"
#include "core/app_state.h"
#include "core/command_line.h"
#include "core/settings_file.h"
#include "core/typed_time.h"
#include "fake/platform_fake.h"
#include "fuzz_check.h"

namespace {

// Must equal the time-up text that apply_defaults() gives view 0, because the checks compare
// against it whether or not a switch replaces the text.
constexpr char kOwnText[] = "The Kobu is Done";

// Exactly three characters are compared, so a prefix passed here must be three long; a shorter
// argument differs at its terminator.
bool starts(const char* arg, const char* prefix) { return std::strncmp(arg, prefix, 3) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libFuzzer runs many inputs in one process, so the state is rebuilt before each one.
    fake_reset();
    apply_defaults();
    // The process's command line is a C string: it ends at the first NUL.
    const char* bytes = reinterpret_cast<const char*>(data);
    // The input carries no terminator of its own, so the search for a NUL is bounded by size.
    fake.command_line.assign(bytes, strnlen(bytes, size));
    const std::string& line = fake.command_line;
    const uint32_t loaded[3] = {g_settings.edit_hours, g_settings.edit_minutes,
                                g_settings.edit_seconds};

    start_up_read_command_line();

    // The arguments as any reader sees them.
    size_t quotes = 0;
    for (char c : line) quotes += c == '"';
    uint32_t request = 0, time_switches = 0;
    bool text_given = false;
    std::string last_text;
    char arg[kArgumentSize];
    for (uint32_t n = 1;; ++n) {
        // The non-zero fill makes a missing terminator show: strnlen would then return
        // kArgumentSize.
        std::memset(arg, 0x55, kArgumentSize);
        int status = read_argument(n, arg);
        FUZZ_CHECK((status == kArgumentOddQuotes) == (quotes % 2 != 0), "odd quotes read nothing");
        if (status == kArgumentOddQuotes) break;
        size_t length = strnlen(arg, kArgumentSize);
        FUZZ_CHECK(length < kArgumentSize, "an argument is terminated in its buffer");
        FUZZ_CHECK((status == kArgumentFound) == (length > 0), "found means not empty");
        FUZZ_CHECK(std::strchr(arg, '"') == nullptr, "quotes are dropped");
        if (status != kArgumentFound) break;
        FUZZ_CHECK(n < kCommandLineCopySize, "no more arguments than the working copy holds");
        // The last letter is tested before any prefix, so "/a=ring" adds 10 and gives no text. The
        // length is above 0 here, as an argument that was found is never empty.
        char last = arg[length - 1];
        if (last == 'g' || last == 'G') {
            request += 10;
        } else if (starts(arg, "/s=") || starts(arg, "/m=") || starts(arg, "/h=")) {
            // These three count whatever follows the "=". The arguments "/s=5", "/m=2" and "g"
            // make 1 + 1 + 10 = 12.
            request += 1;
            ++time_switches;
        } else if (starts(arg, "/a=")) {
            text_given = true;
            last_text = arg + 3;
        } else if (starts(arg, "/t=") && read_typed_time(arg + 3).kind != TypedKind::none) {
            // Unlike the switches above, "/t=" counts only if its time can be read; otherwise it
            // changes neither counter.
            request += 1;
            ++time_switches;
        }
    }
    FUZZ_CHECK(g_app.startup_request.load() == request, "the request counts the switches");
    FUZZ_CHECK(g_app.startup_request_ready.load() == 1, "the request is published");
    // Checked in one direction only, since a time switch may also leave the values as they were.
    if (time_switches == 0)
        FUZZ_CHECK(g_settings.edit_hours == loaded[0] && g_settings.edit_minutes == loaded[1] &&
                       g_settings.edit_seconds == loaded[2],
                   "without a time switch the times stay as loaded");

    FUZZ_CHECK(fuzz_terminated(g_settings.time_up_text[0]), "time_up_text terminated");
    FUZZ_CHECK(fuzz_terminated(g_app.saved_time_up_text), "saved_time_up_text terminated");
    FUZZ_CHECK(g_app.cmdline_time_up_text == (text_given ? 1u : 0u), "a text switch is recorded");
    if (text_given) {
        FUZZ_CHECK(last_text == g_settings.time_up_text[0], "the last text wins");
        // The switch's text sits in the live settings while view 0's own waits in
        // saved_time_up_text, from which the save must take it.
        FUZZ_CHECK(std::strcmp(g_app.saved_time_up_text, kOwnText) == 0, "view 0's text is kept");
    } else {
        FUZZ_CHECK(std::strcmp(g_settings.time_up_text[0], kOwnText) == 0, "the text is untouched");
    }

    // The text is for this run only: the file keeps view 0's own.
    static uint8_t file[kSettingsFileSize];
    build_settings_file(file);
    // The record follows an 8-byte header, and view 0's text is the first element of time_up_text.
    const char* saved =
        reinterpret_cast<const char*>(file + 8 + offsetof(SettingsBlock, time_up_text));
    FUZZ_CHECK(std::strcmp(saved, kOwnText) == 0, "the file keeps view 0's own text");
    return 0;
}
