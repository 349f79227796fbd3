/*
 * Checks how the settings block is given defaults, loaded from and saved to its file, all against
 * a fake platform that holds files, message boxes and locks in memory. Most tests put bytes under
 * kPath or fill g_settings, run load_settings or save_settings, then compare the block or the file
 * by byte offset, so a moved field shows up as well as a wrong value. The fixture resets the fake
 * and sets the data folder before each test, and the code under test shares g_settings and g_app.
 * Later tests make opening or writing fail and count the boxes the user sees, and the last one
 * pins the saved bytes by hash.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "fake/platform_fake.h"

namespace {

// Must stay the folder that SetUp puts in g_app.data_folder plus the file's name, or the fake
// files set here are not the ones the code opens.
const std::string kPath = "C:\\Kobu\\dKobu.dat";

// Copies the four bytes instead of casting the pointer, because a block inside a file string
// starts 8 bytes in and need not be aligned for a uint32_t.
uint32_t word_at(const void* base, size_t offset) {
    uint32_t w;
    std::memcpy(&w, static_cast<const uint8_t*>(base) + offset, 4);
    return w;
}

// The result points into base, so it is valid only as long as the block or string behind it lives.
const char* text_at(const void* base, size_t offset) {
    return reinterpret_cast<const char*>(base) + offset;
}

// Takes exactly 8 header bytes by count, so a header may contain NULs but must never be shorter
// than 8. A block_bytes below 12000 makes a file that ends early; the full size gives 8 + 12000 =
// 12008 bytes.
std::string file_with(const char* header, const SettingsBlock& block, size_t block_bytes = 12000) {
    std::string bytes(header, 8);
    bytes.append(reinterpret_cast<const char*>(&block), block_bytes);
    return bytes;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    }
};

// Offsets count from the start of the block. In the file the same field lies 8 bytes further on,
// after the header.
struct DefaultWord {
    size_t offset;
    uint32_t value;
};

// Every numeric default, by its offset in the block.
const std::vector<DefaultWord> kDefaultWords = [] {
    std::vector<DefaultWord> t = {
        {0, 1},      {16, 0},     {24, 0},     {28, 0},    {632, 0},   {636, 5},    {640, 0},
        {644, 1},    {1248, 1},   {1252, 1},   {1256, 0},  {1260, 0},  {1264, 1},   {1268, 1},
        {1272, 0},   {1276, 1},   {1324, 0},   {1328, 65}, {2020, 2},  {2128, 5},   {2132, 55},
        {2136, 0},   {2188, 6},   {9560, 0},   {9596, 60}, {9600, 0},  {9604, 60},  {9608, 0},
        {9612, 0},   {9616, 0},   {9620, 5},   {9656, 0},  {10260, 0}, {10264, 0},  {10268, 1},
        {10272, 0},  {10276, 0},
    };
    // Value and period are paired by index: entry 3 is value 5 with period 1, at offsets 2032 + 12
    // = 2044 and 2080 + 12 = 2092.
    const uint32_t quick_values[12] = {30, 60, 90, 5, 10, 15, 30, 60, 90, 6, 12, 2};
    const uint32_t quick_periods[12] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 3};
    for (size_t i = 0; i < 12; ++i) {
        t.push_back({2032 + 4 * i, quick_values[i]});
        t.push_back({2080 + 4 * i, quick_periods[i]});
    }
    const uint32_t text_colours[4] = {0x04FFFFFF, 0x04FFFF00, 0x04FF00FF, 0x0400FFFF};
    const uint32_t font_sizes[4] = {50, 60, 60, 60};
    // Each of these fields is an array with one word for each of the four views, hence the step of
    // 4: view 1's text colour is at 2156 + 4 = 2160 and is 0x04FFFF00.
    for (size_t v = 0; v < 4; ++v) {
        t.push_back({2140 + 4 * v, 300000});
        t.push_back({2156 + 4 * v, text_colours[v]});
        t.push_back({2172 + 4 * v, 0});
        t.push_back({7032 + 4 * v, 0});
        t.push_back({7048 + 4 * v, 0});
        t.push_back({7064 + 4 * v, 0});
        t.push_back({7080 + 4 * v, 0});
        t.push_back({7096 + 4 * v, 1});
        t.push_back({7112 + 4 * v, 1500});
        t.push_back({9528 + 4 * v, font_sizes[v]});
        t.push_back({9544 + 4 * v, 1});
        t.push_back({9564 + 4 * v, 1});
        t.push_back({9580 + 4 * v, 0});
    }
    for (size_t i = 0; i < 10; ++i) t.push_back({2192 + 4 * i, 1});
    // The fields after 10535 that a file of an older Kobu holds as zeros; the recent times before
    // them are history, which Reset keeps.
    for (size_t at = 10536; at < 10800; at += 4)
        if (at < 10608 || at >= 10736) t.push_back({at, 0});
    // The gap from 10608 to 10735 that the last loop leaves out is the four 32-byte texts of
    // kDefaultTexts, 4 * 32 = 128 bytes, so the two tables do not overlap there.
    return t;
}();

// The size is that of the whole field, not of the text, since the test also checks the bytes after
// the text.
struct DefaultText {
    size_t offset, size;
    const char* value;
};

const std::vector<DefaultText> kDefaultTexts = {
    {4632, 600, "The Kobu is Done"}, {5232, 600, "The Kobu is Done"},
    {5832, 600, "The Kobu is Done"}, {6432, 600, "The Kobu is Done"},
    {7128, 600, "Arial"},            {7728, 600, "Arial"},
    {8328, 600, "Arial"},            {8928, 600, "Arial"},
    {9624, 16, "White"},             {9640, 16, "Black"},
    {10608, 32, ""},                 {10640, 32, ""},
    {10672, 32, ""},                 {10704, 32, ""},
};

// Tells whether either table covers a byte. Ranges are half open: the word at 636 covers 636 to
// 639. A default added to the code but not to a table therefore fails the test below as a changed
// byte.
bool is_default_field(size_t offset) {
    for (const auto& w : kDefaultWords)
        if (offset >= w.offset && offset < w.offset + 4) return true;
    for (const auto& t : kDefaultTexts)
        if (offset >= t.offset && offset < t.offset + t.size) return true;
    return false;
}

// Works in both directions: every tabled field must hold its default, and every byte outside the
// tables must keep the fill.
TEST_F(SettingsFile, DefaultsStoreTheTableAndLeaveEveryOtherByteAlone) {
    // No default equals 0xABABABAB, so a field that apply_defaults forgets cannot pass by chance.
    std::memset(&g_settings, 0xAB, sizeof g_settings);
    apply_defaults();
    for (const auto& w : kDefaultWords)
        EXPECT_EQ(word_at(&g_settings, w.offset), w.value) << "offset " << w.offset;
    for (const auto& t : kDefaultTexts) {
        EXPECT_STREQ(text_at(&g_settings, t.offset), t.value) << "offset " << t.offset;
        // The whole field is cleared, so no tail of an older text survives.
        for (size_t i = std::strlen(t.value); i < t.size; ++i)
            ASSERT_EQ(text_at(&g_settings, t.offset)[i], 0) << "offset " << t.offset + i;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&g_settings);
    for (size_t i = 0; i < sizeof g_settings; ++i)
        if (!is_default_field(i)) {
            // ASSERT rather than EXPECT ends the test at the first changed byte instead of
            // reporting thousands.
            ASSERT_EQ(bytes[i], 0xAB) << "offset " << i;
        }
}

TEST_F(SettingsFile, Format500DefaultsTouchOnlyTheFieldsFormat500Added) {
    std::memset(&g_settings, 0xAB, sizeof g_settings);
    apply_format_500_defaults();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&g_settings);
    for (size_t i = 0; i < sizeof g_settings; ++i) {
        // Two half-open ranges, 100 and 20 bytes long. Only bytes outside them are compared with
        // the fill; inside them the test looks at the five fields named below the loop.
        bool added = (i >= 9560 && i < 9660) || (i >= 10260 && i < 10280);
        if (!added) {
            ASSERT_EQ(bytes[i], 0xAB) << "offset " << i;
        }
    }
    EXPECT_EQ(g_settings.counts_down[3], 1u);
    EXPECT_STREQ(g_settings.chess_right_name, "Black");
    EXPECT_EQ(g_settings.menu_size, 1u);
    EXPECT_EQ(g_settings.chess_increment_seconds, 0u) << "a format-400 file plays without one";
    EXPECT_EQ(g_settings.chess_delay_kind, 0u);
}

// Three marks in the block tell the outcomes apart: minutes 7 with Ann means the file was taken as
// it is, 7 with White means the format-500 defaults were laid over it, and 5 means the whole block
// was replaced.
TEST_F(SettingsFile, HeaderAndVersionRule) {
    SettingsBlock block;
    std::memset(&block, 0, sizeof block);
    block.edit_minutes = 7;
    block.counts_down[2] = 0;
    std::strcpy(block.chess_left_name, "Ann");
    struct Case {
        const char* header;
        uint32_t check;
        uint32_t minutes;       // 7 kept, 5 replaced by the defaults
        uint32_t counts_down;   // 0 kept, 1 from the format-500 defaults
        const char* left_name;
    };
    // The check value is built from the last three header bytes, each less '0', as hundreds, tens
    // and units: "abc" gives 4900 + 500 + 51 = 5451. 500 itself is reported as 1000 and a wrong
    // magic as 1001. Three NULs give -5328, which wraps to 4294961968 as unsigned and so counts as
    // a high version, while "4 0" gives 400 - 160 + 0 = 240 and falls below 400.
    const Case cases[] = {
        {"KOBU1500", 1000, 7, 0, "Ann"},   {"KOBU1400", 400, 7, 1, "White"},
        {"KOBU1300", 300, 5, 1, "White"},  {"KOBU1450", 450, 7, 0, "Ann"},
        {"KOBU1600", 600, 7, 0, "Ann"},    {"kobu1500", 1001, 5, 1, "White"},
        {"KOBX1500", 1001, 5, 1, "White"}, {"KOBU1abc", 5451, 7, 0, "Ann"},
        // Every version byte counts with its own code: a NUL is not the end of the digits,
        // and a byte below '0' subtracts.
        {"KOBU150\0", 452, 7, 0, "Ann"},  {"KOBU1\0\0\0", 4294961968u, 7, 0, "Ann"},
        {"KOBU14 0", 240, 5, 1, "White"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Each case needs a fresh fake, since the last check expects that no message at all was
        // shown.
        fake_reset();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
        fake_set_file(kPath, file_with(c.header, block));
        // The header check reads from a handle of its own, closed again before load_settings opens
        // the same path itself.
        PlatFile f = plat_open_read(kPath.c_str());
        EXPECT_EQ(check_settings_header(f), c.check);
        plat_close(f);
        load_settings();
        EXPECT_EQ(g_settings.edit_minutes, c.minutes);
        EXPECT_EQ(g_settings.counts_down[2], c.counts_down);
        EXPECT_STREQ(g_settings.chess_left_name, c.left_name);
        EXPECT_TRUE(fake.messages.empty()) << "an existing file never asks the first-run question";
    }
}

TEST_F(SettingsFile, ShortFilesFillTheBlockFromItsStart) {
    SettingsBlock block;
    std::memset(&block, 0, sizeof block);
    block.remember_times = 9;
    block.edit_hours = 3;
    // 636 bytes cover offsets 0 to 635, so edit_hours at 632 is the last field the file supplies.
    fake_set_file(kPath, file_with("KOBU1500", block, 636));  // ends inside edit_minutes
    load_settings();
    EXPECT_EQ(g_settings.remember_times, 9u);
    EXPECT_EQ(g_settings.edit_hours, 3u);
    EXPECT_EQ(g_settings.edit_minutes, 0u);
    // The default level is 6, so 0 shows that a short file with a good header is not swapped for
    // the defaults.
    EXPECT_EQ(g_settings.feature_level, 0u);

    // The four letters are right, but the header needs 8 bytes, so this counts as no valid header
    // and the whole block gets the defaults.
    fake_set_file(kPath, "KOBU");
    load_settings();
    EXPECT_EQ(g_settings.edit_minutes, 5u) << "a header cut short is a wrong magic";
}

TEST_F(SettingsFile, DamagedTextsAreTerminatedWhereTheyEnd) {
    SettingsBlock block;
    // With 'x' in every byte no text field has a NUL, so loading must put one in the last byte:
    // 600-byte fields then read as 599 characters and 16-byte names as 15.
    std::memset(&block, 'x', sizeof block);
    fake_set_file(kPath, file_with("KOBU1500", block));
    load_settings();
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(std::strlen(g_settings.time_up_text[v]), 599u);
        EXPECT_EQ(std::strlen(g_settings.alarm_file[v]), 599u);
        EXPECT_EQ(std::strlen(g_settings.font_face[v]), 599u);
    }
    EXPECT_EQ(std::strlen(g_settings.chess_left_name), 15u);
    EXPECT_EQ(std::strlen(g_settings.chess_alarm_file), 599u);
    // The stored number of extra views is damaged too, so the function must limit what it returns
    // to the three views that exist beside the first.
    EXPECT_LE(shown_extra_views(), 3u);
}

TEST_F(SettingsFile, SaveWritesTheExactFileAndZeroesReservedBytes) {
    apply_defaults();
    // Reserved bytes are made nonzero in memory to show that the file gets zeros there whatever
    // the block holds.
    g_settings.reserved_32[5] = 7;
    g_settings.reserved_10800[100] = 9;
    // 90 seconds become 1 minute 30, the 76 minutes then become 1 hour 16, and 2 hours become 3,
    // which gives the 1, 3, 16 and 30 checked below.
    fake_set_time_boxes(1, 2, 75, 90);  // normalised on the way out
    save_settings();
    std::string bytes = fake_file(kPath);
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    EXPECT_EQ(bytes.substr(0, 8), "KOBU1500");
    const char* block = bytes.data() + 8;
    EXPECT_EQ(word_at(block, 2024), 1u);
    EXPECT_EQ(word_at(block, 632), 3u);
    EXPECT_EQ(word_at(block, 636), 16u);
    EXPECT_EQ(word_at(block, 640), 30u);
    EXPECT_EQ(word_at(block, 1280), 44u) << "the normal window's placement is stored";
    EXPECT_EQ(block[32 + 5], 0);
    EXPECT_EQ(block[10800 + 100], 0);
    // The copy is taken after the save because saving also stores the time boxes and the window
    // placement in g_settings. Apart from the reserved bytes the file must match it exactly.
    SettingsBlock expected = g_settings;
    std::memset(expected.reserved_32, 0, sizeof expected.reserved_32);
    std::memset(expected.reserved_10800, 0, sizeof expected.reserved_10800);
    EXPECT_EQ(std::memcmp(block, &expected, sizeof expected), 0);
}

TEST_F(SettingsFile, SaveKeepsTheCommandLineTextOutOfTheFile) {
    apply_defaults();
    std::strcpy(g_app.saved_time_up_text, "The Kobu is Done");
    std::strcpy(g_settings.time_up_text[0], "Tea is ready");
    // This flag makes the save write saved_time_up_text for view 0 in place of the text in
    // g_settings, so a text given for one run does not become the stored setting.
    g_app.cmdline_time_up_text = 1;
    save_settings();
    std::string bytes = fake_file(kPath);
    EXPECT_STREQ(text_at(bytes.data() + 8, 4632), "The Kobu is Done");
    EXPECT_STREQ(g_settings.time_up_text[0], "Tea is ready") << "the run keeps its text";
}

TEST_F(SettingsFile, MinimisedSaveKeepsTheLastNormalPlacement) {
    apply_defaults();
    save_settings();
    // Word 7 of the placement is at byte 28 of the field at 1280. Changing it before the minimised
    // save shows whether that save picks up the new placement: it must keep the 10 from the first
    // save, and only the save in mode 0 stores 500.
    fake.placement[7] = 500;
    g_app.window_mode = 5;
    save_settings();
    EXPECT_EQ(word_at(fake_file(kPath).data() + 8, 1280 + 28), 10u);
    g_app.window_mode = 0;
    save_settings();
    EXPECT_EQ(word_at(fake_file(kPath).data() + 8, 1280 + 28), 500u);
}

TEST_F(SettingsFile, AFailedSaveLeavesTheLastGoodFile) {
    // The content need not be a valid settings file, because nothing loads it; it only has to
    // survive byte for byte.
    fake_set_file(kPath, "old bytes");
    fake.fail_writes = true;
    apply_defaults();
    save_settings();
    EXPECT_EQ(fake_file(kPath), "old bytes");
}

TEST_F(SettingsFile, SaveThenLoadRoundTrips) {
    apply_defaults();
    g_settings.extra_views = 3;
    std::strcpy(g_settings.alarm_file[2], "C:\\Media\\tada.wav");
    g_settings.chess_increment_seconds = 2;
    g_settings.chess_delay_kind = 1;
    fake_set_time_boxes(0, 1, 2, 3);
    save_settings();
    // Copied after the save, which updates the time boxes and placement in g_settings, and before
    // the block is cleared, so that equality can only come from what load_settings read.
    SettingsBlock saved = g_settings;
    std::memset(&g_settings, 0, sizeof g_settings);
    load_settings();
    EXPECT_EQ(std::memcmp(&g_settings, &saved, sizeof saved), 0);
}

}  // namespace

namespace {

// Counts all the failed-save boxes since the last reset, not just new ones, so callers compare
// running totals. It also expects the plain path in the second line, which is why the test that
// sets display_prefix looks at the message itself.
size_t failed_save_boxes() {
    size_t boxes = 0;
    for (const MessageRequest& m : fake.messages)
        if (m.msg_line1 && std::strcmp(m.msg_line1, "The settings could not be saved to") == 0) {
            EXPECT_STREQ(m.msg_line2, kPath.c_str()) << "the box says where";
            EXPECT_EQ(m.msg_kind, 0u);
            ++boxes;
        }
    return boxes;
}

TEST_F(SettingsFile, AFileThatCannotBeOpenedIsNoFirstRunAndIsNeverOverwritten) {
    fake_set_file(kPath, "the user's settings");
    fake.locked.insert(kPath);  // held by another program without sharing
    // The fill proves that the 5 and 6 below were written by this load and are not left from
    // before.
    std::memset(&g_settings, 0xAB, sizeof g_settings);
    load_settings();
    EXPECT_TRUE(fake.messages.empty()) << "no first-run question";
    EXPECT_EQ(g_settings.edit_minutes, 5u) << "the run uses the defaults";
    EXPECT_EQ(g_settings.feature_level, 6u);

    fake.locked.clear();  // even once the other program lets go, this run writes nothing
    // Once a load could not open an existing file, saving stays off for the run, since writing
    // would replace the user's settings with defaults. Each refused save returns false and shows
    // its own box.
    EXPECT_FALSE(save_settings());
    EXPECT_FALSE(save_settings());
    EXPECT_EQ(fake_file(kPath), "the user's settings");
    EXPECT_EQ(failed_save_boxes(), 2u) << "each save that did not happen is told once";
    EXPECT_TRUE(fake.message_owned.back()) << "owned by the main window";
}

TEST_F(SettingsFile, AFailedSaveIsToldOnceAndAGoodOneIsNot) {
    fake_set_file(kPath, "old bytes");
    apply_defaults();
    fake.fail_writes = true;
    EXPECT_FALSE(save_settings());
    EXPECT_EQ(failed_save_boxes(), 1u);
    EXPECT_EQ(fake_file(kPath), "old bytes");
    fake.fail_writes = false;
    // A failed write does not block later saves, unlike a failed open at load. The total stays at
    // 1 because success shows nothing.
    EXPECT_TRUE(save_settings());
    EXPECT_EQ(failed_save_boxes(), 1u);
    EXPECT_EQ(fake_file(kPath).size(), kSettingsFileSize);
}

// The path is UTF-8; the box shows it as the system's code page can.
TEST_F(SettingsFile, AFailedSaveShowsThePathAsTheUserCanReadIt) {
    apply_defaults();
    fake.fail_writes = true;
    // The fake puts this prefix on a path converted for display, so finding it in the box proves
    // that the path went through the conversion.
    fake.display_prefix = "shown:";
    EXPECT_FALSE(save_settings());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(std::string(fake.messages[0].msg_line2), "shown:" + kPath);
}

TEST_F(SettingsFile, ATemporaryNameThatCannotBeUsedFallsBackToAnother) {
    apply_defaults();
    // The save writes to a second file first and then puts it in place of the real one. With the
    // first name unusable it must move on to another without telling the user.
    fake.locked.insert(kPath + ".new");  // a folder of that name, or an undeletable file
    EXPECT_TRUE(save_settings());
    std::string bytes = fake_file(kPath);
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, &g_settings, 8), 0);
    EXPECT_TRUE(fake.messages.empty());
    for (const auto& [path, data] : fake.files) EXPECT_EQ(path, kPath) << "no copy left behind";

    // With every temporary name held the save fails, is told, and the old file stays.
    fake_set_file(kPath, "old bytes");
    // These are all the temporary names a save may leave or try, and the same four are used by the
    // test of stray files below; a new name in the code belongs in both lists.
    for (const char* suffix : {".new", ".new1", ".new2", ".tmp"})
        fake.locked.insert(kPath + suffix);
    EXPECT_FALSE(save_settings());
    EXPECT_EQ(fake_file(kPath), "old bytes");
    EXPECT_EQ(failed_save_boxes(), 1u);
}

TEST_F(SettingsFile, AFileReadForAMomentByAnotherProgramIsStillReplaced) {
    fake_set_file(kPath, "old bytes");
    apply_defaults();
    fake.locked.insert(kPath);  // open in another program, which lets go after a while
    int sleeps = 0;
    // Called on each wait of the save, so the lock goes at the third one and the save succeeds
    // only if it keeps retrying that long.
    fake.on_sleep = [&] {
        if (++sleeps == 3) fake.locked.clear();
    };
    EXPECT_TRUE(save_settings());
    EXPECT_EQ(fake_file(kPath).size(), kSettingsFileSize);
    EXPECT_TRUE(fake.messages.empty());

    // Held for good, the save gives up within half a second, tells it and keeps the old file.
    fake_set_file(kPath, "old bytes");
    fake.locked.insert(kPath);
    // Starts the count again for the second save alone. The hook is still set but its counter is
    // already past 3, so this time the lock is never released.
    fake.slept_ms = 0;
    EXPECT_FALSE(save_settings());
    EXPECT_LE(fake.slept_ms, 500u);
    EXPECT_EQ(failed_save_boxes(), 1u);
    fake.locked.clear();
    EXPECT_EQ(fake_file(kPath), "old bytes");
    // The hook refers to the local counter, so it must be gone before the test returns.
    fake.on_sleep = nullptr;
}

TEST_F(SettingsFile, StrayTemporaryFilesDoNotDisturbTheStartAndTheNextSaveRemovesThem) {
    SettingsBlock block;
    std::memset(&block, 0, sizeof block);
    block.edit_minutes = 7;
    fake_set_file(kPath, file_with("KOBU1500", block));
    // Each stray starts with a good header, so a load that picked one up would take it for
    // settings and lose the 7 minutes.
    for (const char* suffix : {".new", ".new1", ".new2", ".tmp"})
        fake_set_file(kPath + suffix, "KOBU1500 cut short");
    load_settings();
    EXPECT_EQ(g_settings.edit_minutes, 7u);
    EXPECT_TRUE(save_settings());
    for (const char* suffix : {".new", ".new1", ".new2", ".tmp"})
        EXPECT_FALSE(fake_has_file(kPath + suffix)) << suffix;
    EXPECT_EQ(fake_file(kPath).size(), kSettingsFileSize);
}

}  // namespace

namespace {

// Mixes in one byte at a time, xor before multiply, wrapping at 64 bits. The loop variable is
// unsigned so that bytes from 0x80 up are not sign-extended. Both expected hashes below depend on
// these constants.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The saved file's bytes must not depend on how the record is described: these are the hashes
// of what Kobu 1.5 wrote before its fields were described by one table, for the defaults and for
// a file in which every byte of every setting is set (the bytes after 10280 were reserved then,
// so a file of that Kobu holds zeros there).
TEST_F(SettingsFile, SavedBytesAreTheOnesKobuAlwaysWrote) {
    apply_defaults();
    // The hashes were taken with the main window's time boxes empty.
    fake_set_time_boxes(0, 0, 0, 0);
    save_settings();
    std::string defaults = fake_file(kPath);
    std::string every(8 + 12000, '\0');
    std::memcpy(every.data(), "KOBU1500", 8);
    // Gives 7, 138, 13 and so on. As 131 is odd, any 256 bytes in a row take each value once, so a
    // field that is moved, dropped or cut changes the hash.
    for (size_t i = 0; i < 10280; ++i) every[8 + i] = static_cast<char>((i * 131 + 7) & 0xFF);
    fake_set_file(kPath, every);
    load_settings();
    // The save takes the times from the boxes, not from the loaded block, so they are emptied
    // again to keep the hash independent of what loading put there.
    fake_set_time_boxes(0, 0, 0, 0);
    save_settings();
    std::string saved = fake_file(kPath);
    // Prints the hashes when the variable is set, before the checks, so the new values can be read
    // even when they fail.
    if (std::getenv("KOBU_PRINT_HASHES"))
        std::printf("defaults %016llx every %016llx\n",
                    static_cast<unsigned long long>(fnv1a(defaults)),
                    static_cast<unsigned long long>(fnv1a(saved)));
    EXPECT_EQ(defaults.size(), 12008u);
    EXPECT_EQ(fnv1a(defaults), 0xecd3b50adfd83d85ull);
    EXPECT_EQ(fnv1a(saved), 0x10c3dda00d7f90c8ull);
}

} // namespace
