/*
 * Checks how the arguments of a further start reach the copy already running: the name shared by
 * copies with one data folder, the shape a received block must have, the cutting of the program
 * path from a command line, and what the arguments then do. The HandOver tests send the same
 * arguments through start-up and through the hand-over and compare the posted commands, the time
 * boxes and the text. Both ways work on the globals g_app, g_settings and fake, so the state is
 * rebuilt before each run, and the start request is marked as taken before anything is handed
 * over.
 */
#include "core/hand_over.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "core/app_state.h"
#include "core/command_line.h"
#include "core/states.h"
#include "engine/counting.h"
#include "engine/start_request.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"

namespace {

std::string name_of(const char* path) {
    char out[kInstanceNameSize];
    instance_name_of(path, out);
    return out;
}

TEST(InstanceName, SpellingsOfOneFolderGiveOneName) {
    const std::string name = name_of("C:\\Users\\Ann\\Kobu");
    // The prefix "Local\Kobu-" takes 11 characters, which leaves 16 to tell one folder from
    // another.
    EXPECT_EQ(name.size(), 27u);
    EXPECT_EQ(name.rfind("Local\\Kobu-", 0), 0u);
    for (const char* same :
         {"c:\\users\\ann\\kobu", "C:\\USERS\\ANN\\KOBU\\", "C:\\Users\\Ann\\Kobu\\\\",
          "\\\\?\\C:\\Users\\Ann\\Kobu", "C:/Users/Ann/Kobu/"})
        EXPECT_EQ(name_of(same), name) << same;
    for (const char* other : {"C:\\Users\\Ann\\Kobu2", "C:\\Users\\Ann", "D:\\Users\\Ann\\Kobu"})
        EXPECT_NE(name_of(other), name) << other;
    // Latin-1 letters fold as the file system folds them; a UNC path keeps its two backslashes.
    EXPECT_EQ(name_of("C:\\Z\xc3\xa9ro"), name_of("C:\\Z\xc3\x89RO"));
    // "\\?\UNC\" stands for the two backslashes that open a plain UNC path, so both spell the same
    // share.
    EXPECT_EQ(name_of("\\\\?\\UNC\\server\\share\\k"), name_of("\\\\SERVER\\share\\K\\"));
}

TEST(InstanceName, ShortAndLongFormOfTheDataFolderGiveOneName) {
    fake_reset();
    // The fake resolves both spellings to one path. Folding case and slashes alone could not show
    // that PROGRA~1 and Program Files are the same folder.
    fake.final_paths["C:\\PROGRA~1\\Kobu\\"] = "\\\\?\\C:\\Program Files\\Kobu";
    fake.final_paths["C:\\Program Files\\Kobu\\"] = "\\\\?\\C:\\Program Files\\Kobu";
    char short_name[kInstanceNameSize], long_name[kInstanceNameSize], other[kInstanceNameSize];
    std::strcpy(g_app.data_folder, "C:\\PROGRA~1\\Kobu\\");
    data_folder_instance_name(short_name);
    std::strcpy(g_app.data_folder, "C:\\Program Files\\Kobu\\");
    data_folder_instance_name(long_name);
    // A folder the system cannot resolve is named as it is spelt.
    std::strcpy(g_app.data_folder, "C:\\Elsewhere\\");
    data_folder_instance_name(other);
    EXPECT_STREQ(short_name, long_name);
    EXPECT_STREQ(other, name_of("c:\\elsewhere").c_str());
}

// Gives the bytes in the order Windows keeps them in memory, low byte first: 'g' becomes 67 00. No
// NUL is added, so the callers append one where the block should have it.
std::vector<uint8_t> utf16(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

TEST(HandOverCheck, OnlyKobusOwnKindAndShapeAreTaken) {
    auto ok = utf16(std::u16string(u"/m=5 g") + u'\0');
    EXPECT_TRUE(hand_over_acceptable(kHandOverKind, static_cast<uint32_t>(ok.size()), ok.data()));
    auto empty = utf16(std::u16string(1, u'\0'));
    EXPECT_TRUE(hand_over_acceptable(kHandOverKind, 2, empty.data()));
    // With its NUL this is exactly kHandOverMaxUnits long, the largest size taken; too_long has
    // one letter more.
    std::u16string longest(kHandOverMaxUnits - 1, u'g');
    auto at_limit = utf16(longest + u'\0');
    EXPECT_TRUE(hand_over_acceptable(kHandOverKind, static_cast<uint32_t>(at_limit.size()),
                                     at_limit.data()));

    auto no_nul = utf16(u"/m=5 g");
    auto inner_nul = utf16(std::u16string(u"/m=5") + u'\0' + u"g" + u'\0');
    auto too_long = utf16(longest + u'g' + u'\0');
    struct Refused {
        const char* why;
        uint32_t kind, bytes;
        const void* data;
    } refused[] = {
        {"another kind", 0x4B4F4256, static_cast<uint32_t>(ok.size()), ok.data()},
        {"no data", kHandOverKind, 0, nullptr},
        {"a size of zero", kHandOverKind, 0, ok.data()},
        {"an odd size", kHandOverKind, static_cast<uint32_t>(ok.size() - 1), ok.data()},
        {"no NUL", kHandOverKind, static_cast<uint32_t>(no_nul.size()), no_nul.data()},
        {"a NUL inside", kHandOverKind, static_cast<uint32_t>(inner_nul.size()), inner_nul.data()},
        {"more than 32768 characters", kHandOverKind, static_cast<uint32_t>(too_long.size()),
         too_long.data()},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(hand_over_acceptable(r.kind, r.bytes, r.data)) << r.why;
}

// A quoted program path ends at its closing quote, so the space in "Program Files" does not split
// it, and the spaces around the path are skipped. Quotes in the arguments are kept. A quote that
// is never closed takes in the rest of the line and leaves no arguments.
TEST(HandOverArguments, ProgramPathIsLeftOut) {
    struct {
        const char16_t* line;
        const char16_t* arguments;
    } cases[] = {
        {u"Kobu.exe /m=5 g", u"/m=5 g"},
        {u"  \"C:\\Program Files\\Kobu\\Kobu.exe\"   /a=\"Tea is\" g", u"/a=\"Tea is\" g"},
        {u"Kobu.exe", u""},
        {u"\"C:\\odd path", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(arguments_after_program(c.line)), c.arguments);
}

class HandOver : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Called for its effect alone, so that a /settime from one run is not still pending in the
        // next. TearDown is not enough, as one test below calls SetUp again between its runs.
        take_set_time_asked();
        std::strcpy(g_settings.time_up_text[0], "Own text");
        st(g_settings.edit_days, 2);
        fake_set_time_boxes(2, 0, 7, 0);
        st(g_settings.edit_minutes, 7);
    }
    void TearDown() override { take_set_time_asked(); }
    struct Result {
        std::vector<uint32_t> posted;
        std::string boxes, time_up_text;
    };
    Result result() {
        Result r{posted_commands(), {}, g_settings.time_up_text[0]};
        // Box 1005 holds the days and is read first, so the values from SetUp give "2 0 7 0".
        r.boxes = std::to_string(fake.time_boxes[1005]) + " " +
                  std::to_string(fake.time_boxes[1001]) + " " +
                  std::to_string(fake.time_boxes[1002]) + " " +
                  std::to_string(fake.time_boxes[1003]);
        return r;
    }
    // What a first start with `arguments` posts and shows once its counting thread has begun.
    Result at_start_up(const std::string& arguments) {
        fake.command_line = "\"C:\\Kobu\\Kobu.exe\" " + arguments;
        start_up_read_command_line();
        CountingState state;
        counting_start_up(state);
        return result();
    }
    // Takes the bare arguments, without a program path, and does not go through counting_start_up.
    Result handed_over(const std::string& arguments) {
        take_handed_over_arguments(arguments.c_str());
        return result();
    }
};

// Null boxes mark a row where the two ways are only compared with each other, not with fixed
// values.
struct HandOverCase {
    const char* arguments;
    std::vector<uint32_t> posted;
    const char* boxes;
    const char* time_up_text;
};

TEST_F(HandOver, ReadsArgumentsAsStartUpReadsItsCommandLine) {
    const HandOverCase cases[] = {
        {"/m=5 g", {CMD_START_UP_RESET_FIRST, CMD_START_UP_START_FIRST}, "2 0 5 0", "Own text"},
        {"g", {CMD_START_UP_START_FIRST}, "2 0 7 0", "Own text"},
        {"/a=Tea", {}, "2 0 7 0", "Tea"},
        {"/settime", {CMD_SET_TIME}, "2 0 7 0", "Own text"},
        {"", {}, "2 0 7 0", "Own text"},
        // "/t=" is read by the same reader, whatever it makes of it.
        {"/t=90s g", {}, nullptr, nullptr},
    };
    for (const HandOverCase& c : cases) {
        // Set up anew before both runs: after "/m=5 g" the minutes box holds 5, and the second run
        // would otherwise start from what the first one left.
        SetUp();
        Result first = at_start_up(c.arguments);
        SetUp();
        g_app.startup_request_ready = kStartRequestTaken;
        Result second = handed_over(c.arguments);
        EXPECT_EQ(second.posted, first.posted) << c.arguments;
        EXPECT_EQ(second.boxes, first.boxes) << c.arguments;
        EXPECT_EQ(second.time_up_text, first.time_up_text) << c.arguments;
        if (!c.boxes) continue;
        EXPECT_EQ(second.posted, c.posted) << c.arguments;
        EXPECT_EQ(second.boxes, c.boxes) << c.arguments;
        EXPECT_EQ(second.time_up_text, c.time_up_text) << c.arguments;
    }
}

TEST_F(HandOver, StartsViewZeroWithoutStoppingIt) {
    g_app.startup_request_ready = kStartRequestTaken;
    g_app.current_view = 1;
    st(g_settings.extra_views, 1);
    take_handed_over_arguments("/m=3 g");
    // The arguments only post commands; pumping runs them.
    pump();
    EXPECT_TRUE(view_counts(state(0)));
    // The two days from SetUp stay and only the minutes are replaced: 172800 + 180 seconds, or
    // 172980000 ms.
    EXPECT_EQ(g_app.view_total[0].load(), (2u * 86400 + 180) * 1000);
    // A second one resets and keeps it running, where Start/Stop would stop it.
    advance(5000);
    take_handed_over_arguments("/m=4 g");
    pump();
    EXPECT_TRUE(view_counts(state(0)));
    EXPECT_EQ(g_app.view_total[0].load(), (2u * 86400 + 240) * 1000);
    EXPECT_EQ(g_app.current_view.load(), 1u);
}

TEST_F(HandOver, InChessModeNothingApplies) {
    g_app.startup_request_ready = kStartRequestTaken;
    g_app.chess_mode = chess_phase::kRunning;
    // /a= posts no command and only changes a text, so the text is checked as well.
    Result r = handed_over("/m=5 /a=Tea g");
    EXPECT_TRUE(r.posted.empty());
    EXPECT_EQ(r.boxes, "2 0 7 0");
    EXPECT_EQ(r.time_up_text, "Own text");
}

TEST(SeveralCopies, ReadFromTheFileBeforeTheLoad) {
    fake_reset();
    std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    EXPECT_FALSE(several_copies_allowed()) << "no file";
    apply_defaults();
    st(g_settings.allow_several_copies, 1);
    uint8_t image[kSettingsFileSize];
    build_settings_file(image);
    fake.files["C:\\Kobu\\dKobu.dat"] = std::vector<uint8_t>(image, image + sizeof image);
    // Clears the setting in memory, so a yes can come only from the file. The data folder is
    // needed to find that file and is set again after the reset.
    reset_app_state();
    std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    EXPECT_TRUE(several_copies_allowed());
    EXPECT_EQ(ld(g_settings.allow_several_copies), 0u) << "the settings are not loaded by it";
    // Leaves 108 bytes of the image; a file that is too short counts as a no, like a missing one.
    fake.files["C:\\Kobu\\dKobu.dat"].resize(8 + 100);
    EXPECT_FALSE(several_copies_allowed()) << "a file cut short";
}

} // namespace
