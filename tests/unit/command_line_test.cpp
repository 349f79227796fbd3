/*
 * Checks how a command line is split into arguments and how the switches found there reach the
 * settings. The first part calls read_argument_from directly with a line, an argument number and a
 * buffer, and compares both the status and the text left in the buffer. The second part puts a
 * line into the platform fake, runs read_command_line_switches and looks at the shared g_settings
 * and g_app. Because that state is global, the fixture resets it before each run. The last test
 * follows a time from the switches into the bytes of the saved file.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "engine/views.h"
#include "fake/platform_fake.h"

namespace {

// Argument n counts from 1 after the program's name. The text in out is compared for failing
// statuses too: a missing or empty argument must leave an empty string, while odd quotes must
// leave the buffer as it was.
struct ArgumentCase {
    const char* line;
    uint32_t n;
    int status;
    const char* out;
};

class ReadArgument : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ReadArgument, GivesStatusAndText) {
    const ArgumentCase& c = GetParam();
    char out[kArgumentSize];
    // A known text in the buffer tells "left alone" apart from "set to empty", which an
    // uninitialised buffer could not.
    std::strcpy(out, "untouched");
    EXPECT_EQ(read_argument_from(c.line, c.n, out), c.status);
    EXPECT_STREQ(out, c.out);
}

// An argument written as "" has a status of its own, so it can be told from the end of the line,
// and the arguments after it can still be read by number. Quotes may open in the middle of an
// argument and are dropped, so a"b"c gives abc, and a tab inside them comes out as a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadArgument,
    testing::Values(
        ArgumentCase{"Kobu.exe g", 1, kArgumentFound, "g"},
        ArgumentCase{"Kobu.exe g", 2, kArgumentMissing, ""},
        ArgumentCase{"Kobu.exe", 1, kArgumentMissing, ""},
        ArgumentCase{"", 1, kArgumentMissing, ""},
        ArgumentCase{"   Kobu.exe   /m=5    g  ", 2, kArgumentFound, "g"},
        ArgumentCase{"   Kobu.exe   /m=5    g  ", 3, kArgumentMissing, ""},
        ArgumentCase{"Kobu.exe\t/m=5\t\tg", 2, kArgumentFound, "g"},
        ArgumentCase{"\"C:\\Program Files\\Kobu.exe\" /s=3", 1, kArgumentFound, "/s=3"},
        ArgumentCase{"Kobu.exe \"/a=Tea is ready\"", 1, kArgumentFound, "/a=Tea is ready"},
        ArgumentCase{"Kobu.exe /a=\"Tea is ready\" g", 1, kArgumentFound, "/a=Tea is ready"},
        ArgumentCase{"Kobu.exe /a=\"Tea is ready\" g", 2, kArgumentFound, "g"},
        ArgumentCase{"Kobu.exe /a=\"Tea\tis\" g", 1, kArgumentFound, "/a=Tea is"},
        ArgumentCase{"Kobu.exe \"\" g", 1, kArgumentEmpty, ""},
        ArgumentCase{"Kobu.exe \"\" g", 2, kArgumentFound, "g"},
        ArgumentCase{"Kobu.exe a\"b\"c", 1, kArgumentFound, "abc"},
        // An odd number of quotes anywhere reads nothing and leaves out alone.
        ArgumentCase{"Kobu.exe \"g", 1, kArgumentOddQuotes, "untouched"},
        ArgumentCase{"\"Kobu.exe g", 1, kArgumentOddQuotes, "untouched"},
        ArgumentCase{"Kobu.exe g \"\"\"", 1, kArgumentOddQuotes, "untouched"}));

TEST(ReadArgumentLong, LongLineAndArgumentAreCutInsideTheirBuffers) {
    // One argument far longer than both buffers: the copy keeps 195 characters, of which the
    // argument after "K " keeps the 191 that fit.
    std::string line = "K " + std::string(1000, 'x');
    // The eight spare bytes are filled with '#', so a write past kArgumentSize shows as a changed
    // byte.
    char out[kArgumentSize + 8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(read_argument_from(line.c_str(), 1, out), kArgumentFound);
    EXPECT_EQ(std::strlen(out), kArgumentSize - 1);
    for (size_t i = kArgumentSize; i < sizeof out; ++i)
        EXPECT_EQ(out[i], '#');

    // Arguments beyond the working copy are not there.
    std::string many = "K";
    // The 195 characters kept are "K" and 97 pairs of " g" (1 + 2 * 97), so argument 97 is the
    // last one found and 98 is missing.
    for (int i = 0; i < 200; ++i)
        many += " g";
    char arg[kArgumentSize];
    EXPECT_EQ(read_argument_from(many.c_str(), 97, arg), kArgumentFound);
    EXPECT_EQ(read_argument_from(many.c_str(), 98, arg), kArgumentMissing);
}

class Switches : public testing::Test {
  protected:
    // Days start at 2 and the text at "Own text", so a switch that touches either by mistake is
    // noticed.
    void SetUp() override {
        fake_reset();
        std::strcpy(g_settings.time_up_text[0], "Own text");
        g_settings.edit_days = 2;
    }
    // The quoted program path is argument 0, so what a test passes in args begins at argument 1.
    void run(const std::string& args) {
        fake.command_line = "\"C:\\Kobu\\Kobu.exe\" " + args;
        read_command_line_switches();
    }
};

// In these cases request is a sum: each go switch adds 10 and each accepted time switch adds 1.
// "/m=5 g" therefore gives 11, "g g" gives 20 and "/h=2 /m=3 /s=4" gives 3.
struct SwitchCase {
    const char* args;
    uint32_t request;
    uint32_t hours, minutes, seconds;
};

class SwitchTable : public Switches, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, SetsTimesAndRequest) {
    const SwitchCase& c = GetParam();
    run(c.args);
    EXPECT_EQ(g_app.startup_request.load(), c.request) << c.args;
    EXPECT_EQ(g_settings.edit_hours, c.hours) << c.args;
    EXPECT_EQ(g_settings.edit_minutes, c.minutes) << c.args;
    EXPECT_EQ(g_settings.edit_seconds, c.seconds) << c.args;
    EXPECT_EQ(g_settings.edit_days, 2u) << "there is no switch for days";
    EXPECT_STREQ(g_settings.time_up_text[0], "Own text") << c.args;
}

// Digits are not checked: "/m=1x" gives 1 * 10 + ('x' - '0') = 10 + 72 = 82. The time switches are
// case-sensitive while the go switch is not. An empty argument ends the reading, so in "/m=5 "" g"
// the g is not seen, and an odd quote voids the whole line, even the "/m=5" before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTable,
    testing::Values(SwitchCase{"", 0, 0, 0, 0}, SwitchCase{"g", 10, 0, 0, 0},
                    SwitchCase{"G", 10, 0, 0, 0}, SwitchCase{"-g", 10, 0, 0, 0},
                    SwitchCase{"/g", 10, 0, 0, 0}, SwitchCase{"big", 10, 0, 0, 0},
                    SwitchCase{"g g", 20, 0, 0, 0}, SwitchCase{"/m=5 g", 11, 0, 5, 0},
                    SwitchCase{"/m=5", 1, 0, 5, 0}, SwitchCase{"/s=0", 1, 0, 0, 0},
                    SwitchCase{"/h=2 /m=3 /s=4", 3, 2, 3, 4}, SwitchCase{"/m=5 /m=7", 2, 0, 7, 0},
                    SwitchCase{"/m=1x", 1, 0, 82, 0}, SwitchCase{"/m=", 1, 0, 0, 0},
                    SwitchCase{"/M=5", 0, 0, 0, 0}, SwitchCase{"/S=5 /H=1", 0, 0, 0, 0},
                    SwitchCase{"/d=3 x /m", 0, 0, 0, 0}, SwitchCase{"/m=5 \"\" g", 1, 0, 5, 0},
                    SwitchCase{"\"\" g", 0, 0, 0, 0}, SwitchCase{"/m=5 \"g", 0, 0, 0, 0},
                    // The whole argument is examined, so "/m=5g" is a go switch.
                    SwitchCase{"/m=5g", 10, 0, 0, 0}));

TEST_F(Switches, TimeUpTextInQuotesIsForThisRunOnly) {
    for (const char* args : {"\"/a=Tea is ready\"", "/a=\"Tea is ready\""}) {
        // The first spelling has already replaced the text, so the second needs a fresh state to
        // find "Own text" again.
        SetUp();
        run(args);
        EXPECT_STREQ(g_settings.time_up_text[0], "Tea is ready") << args;
        EXPECT_STREQ(g_app.saved_time_up_text, "Own text") << args;
        EXPECT_EQ(g_app.cmdline_time_up_text, 1u) << args;
        EXPECT_EQ(g_app.startup_request.load(), 0u) << args;
    }
}

TEST_F(Switches, TimeUpTextEndingInGIsAGoSwitch) {
    // The ending g wins over the "/a=" at the front, so neither the text nor its saved copy's flag
    // changes.
    run("/a=Ring");
    EXPECT_EQ(g_app.startup_request.load(), 10u);
    EXPECT_STREQ(g_settings.time_up_text[0], "Own text");
    EXPECT_EQ(g_app.cmdline_time_up_text, 0u);
}

TEST_F(Switches, SecondTimeUpTextKeepsTheOwnTextSaved) {
    // Saving again at the second switch would put "First" in place of the user's own text.
    run("/a=First /a=Second");
    EXPECT_STREQ(g_settings.time_up_text[0], "Second");
    EXPECT_STREQ(g_app.saved_time_up_text, "Own text");
}

TEST_F(Switches, OverlongCommandLineStaysInsideItsBuffers) {
    std::string args = "/a=";
    args += std::string(900, 'T');
    args += " \"";
    args += std::string(300, ' ');
    args += "\" g";
    run(args);
    // The working copy ends first: what is left of it after the program's path and "/a=".
    size_t path = std::strlen("\"C:\\Kobu\\Kobu.exe\" ");
    EXPECT_EQ(std::strlen(g_settings.time_up_text[0]), kCommandLineCopySize - 1 - path - 3);
    EXPECT_EQ(g_app.startup_request.load(), 0u) << "the g lies beyond the working copy";
}

// The longest time the boxes and switches can give is more than the millisecond tick holds;
// it is kept as the longest count there is, never wrapped to a short one (704 ms here).
TEST_F(Switches, ATimeBeyondTheTickSavesTheLongestCount) {
    // 49 days, 17 hours, 2 minutes and 48 seconds are 4233600 + 61200 + 120 + 48 = 4294968
    // seconds. In milliseconds that is 705 more than the largest 32-bit value, 4294967295. The
    // defaults come first because they would overwrite the days set here.
    apply_defaults();
    std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    g_settings.edit_days = 49;
    run("/h=17 /m=2 /s=48");
    fill_time_boxes();
    reset_view(0);
    ASSERT_TRUE(save_settings());
    std::string bytes = fake_file("C:\\Kobu\\dKobu.dat");
    uint32_t duration;
    // The settings block begins 8 bytes into the file. The first element of view_duration is
    // copied out because the string's bytes need not be aligned for a uint32_t.
    std::memcpy(&duration, bytes.data() + 8 + offsetof(SettingsBlock, view_duration), 4);
    EXPECT_EQ(duration, 4294967295u);
}

} // namespace
