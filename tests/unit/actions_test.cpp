/*
 * Checks what an alarm action does on the fake platform and how random files, numbers and minutes
 * are drawn. A test loads `fake` with folders, files and a provider value, calls the engine, then
 * reads the recorded action strings or the buffer it passed in. Sounds share `g_app.sound_window`
 * and `g_app.sound_end`, so a sound left playing by one step changes what the next step records.
 * With the provider switched off, draws depend on `fake.tick` and `g_settings.random_state`
 * instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/actions.h"
#include "engine/random.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"

namespace {

using Actions = EngineTest;

// The ending is compared without regard to case, and just the last path component counts:
// `C:\dir.wav\noext` has no ending of its own, so it goes to the media window.
TEST_F(Actions, EachKindPerformsItsAction) {
    struct Case {
        uint32_t kind;
        const char* file;
        const char* action;  // what the platform saw; "" for the beep
    };
    const Case cases[] = {
        {0, "C:\\x.wav", ""},
        {1, "C:\\Bell.WAV", "wave C:\\Bell.WAV"},
        {1, "C:\\song.mp3", "media C:\\song.mp3"},
        {1, "C:\\dir.wav\\noext", "media C:\\dir.wav\\noext"},
        {3, "C:\\run.bat", "open C:\\run.bat"},
        {7, "C:\\run.bat", ""},  // a damaged kind beeps instead of opening anything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fake.actions.clear();
        fake.beeps = 0;
        prepare_action(c.kind, c.file);
        perform_alarm_action();
        if (*c.action) {
            ASSERT_EQ(fake.actions.size(), 1u);
            EXPECT_EQ(fake.actions[0], c.action);
        } else {
            EXPECT_EQ(fake.beeps, 1);
            EXPECT_TRUE(fake.actions.empty());
        }
        // Two media cases follow each other in the table. Without this stop the second would
        // record a "close" before its "media", and the check for exactly one action would fail.
        stop_sound();
    }
}

TEST_F(Actions, ASecondMediaSoundClosesTheFirst) {
    fake.media_end = 3000;
    play_media("a.mp3");
    EXPECT_EQ(g_app.sound_end, 3000u);
    play_media("b.mp3");
    EXPECT_EQ(fake.actions, (std::vector<std::string>{"media a.mp3", "close 1", "media b.mp3"}));
    stop_sound();
    EXPECT_EQ(g_app.sound_window, 0u);
    EXPECT_EQ(g_app.sound_end, 0u);
}

// Two plays posted by other threads before the main thread opened the first: the second finds
// no window to stop, so the window opened first must be closed as the second one opens.
TEST_F(Actions, AMediaWindowOpenedOverAnotherClosesIt) {
    media_opened(7, 1000);
    media_opened(8, 2000);
    EXPECT_EQ(fake.actions, (std::vector<std::string>{"close 7"}));
    EXPECT_EQ(g_app.sound_window, 8u);
    EXPECT_EQ(g_app.sound_end, 2000u);
    media_opened(8, 2000);  // the same window again closes nothing
    EXPECT_EQ(fake.actions.size(), 1u);
    stop_sound();
}

TEST_F(Actions, RandomFileFromAFolderOfOnlyFoldersKeepsTheFolder) {
    // The listing key is the folder plus the pattern, joined as given; a picked file is joined
    // with a backslash instead.
    fake.folders["C:\\Sounds/*.*"] = {".", "..", "sub"};
    char path[600] = "C:\\Sounds";
    EXPECT_EQ(pick_random_file(path, "/*.*"), 0u);
    EXPECT_STREQ(path, "C:\\Sounds");
    EXPECT_EQ(fake.listings, 3) << "three attempts, each listing anew";

    prepare_action(4, "C:\\Sounds");
    perform_alarm_action();
    EXPECT_EQ(fake.actions.back(), "open C:\\Sounds") << "the folder itself is opened";
}

TEST_F(Actions, RandomFileDrawsAnOpenableFile) {
    fake.folders["C:\\S/*.*"] = {".", "..", "a.bat", "b.bat"};
    fake_set_file("C:\\S\\a.bat", "x");
    fake_set_file("C:\\S\\b.bat", "x");
    fake.crypto_value = 2;  // 2 % 4 + 1 = entry 3
    char path[600] = "C:\\S";
    // The result counts every listed entry, "." and ".." included, so it is 4 here although two
    // files can be opened. Zero means that no attempt produced a file.
    EXPECT_EQ(pick_random_file(path, "/*.*"), 4u);
    EXPECT_STREQ(path, "C:\\S\\a.bat");
}

TEST_F(Actions, AHugeFolderDrawsAmongTheEntriesTheListingHolds) {
    std::vector<std::string> names;
    for (int i = 0; i < 10050; ++i) names.push_back("f" + std::to_string(i));
    fake.folders["C:\\Big/*.*"] = names;
    fake.crypto_value = 10049;  // would be the last entry of the folder, beyond the listing
    // 10049 % 10000 + 1 = 50, and the 50th entry is f49. It is the one file that exists, so a draw
    // over all 10050 names would find nothing to open.
    fake_set_file("C:\\Big\\f" + std::to_string(10049 % 10000), "x");
    char path[600] = "C:\\Big";
    EXPECT_EQ(pick_random_file(path, "/*.*"), 10000u);
    EXPECT_EQ(std::string(path), "C:\\Big\\f49");
}

TEST_F(Actions, ACandidateTooLongForThePathIsAFailedAttempt) {
    // 3 + 590 characters, a backslash and the 13 of the name make 607, more than the 600-byte
    // buffer holds. The file exists, so its length is what makes the attempt fail.
    std::string folder = "C:\\" + std::string(590, 'd');
    fake.folders[folder + "/*.*"] = {"long-name.wav"};
    fake_set_file(folder + "\\long-name.wav", "x");
    char path[600];
    std::strcpy(path, folder.c_str());
    EXPECT_EQ(pick_random_file(path, "/*.*"), 0u);
    EXPECT_EQ(std::string(path), folder);
}

TEST_F(Actions, RandomNumbersStayWithinOneToN) {
    for (bool provider : {true, false}) {
        SCOPED_TRACE(provider ? "provider" : "fallback");
        fake.crypto_available = provider;
        fake.crypto_draws = 0;
        EXPECT_EQ(random_number(0), 1u);
        EXPECT_EQ(random_number(1), 1u);
        EXPECT_EQ(fake.crypto_draws, 0) << "n <= 1 never asks the provider";
        // For the largest n the upper check cannot fail; what it guards is that adding 1 to the
        // draw does not wrap round to 0.
        const uint32_t ns[] = {2, 3, 7, 1000, 0xFFFFFFFFu};
        for (uint32_t n : ns) {
            for (uint32_t i = 0; i < 300; ++i) {
                fake.crypto_value = i * 2654435761u;
                fake.tick += i * 7 + 1;
                // Rounds 0, 50, 100 and so on make the fallback start from an empty state.
                if (i % 50 == 0) g_settings.random_state = 0;
                uint32_t r = random_number(n);
                ASSERT_GE(r, 1u) << "n " << n;
                ASSERT_LE(r, n) << "n " << n;
            }
        }
    }
}

TEST_F(Actions, TheFallbackNeverDrawsZero) {
    fake.crypto_available = false;
    g_settings.random_state = 0;
    fake.tick = 40;  // state 1600: the shifted product is 0 for n = 2
    uint32_t r = random_number(2);
    EXPECT_GE(r, 1u);
    EXPECT_LE(r, 2u);
    EXPECT_EQ(g_settings.random_state, 1600u) << "the state carries to the next draw";
}

TEST_F(Actions, RandomMinutesLieBetweenBasePlusOneAndBasePlusSpread) {
    g_settings.random_base_minutes = 5;
    g_settings.random_spread_minutes = 55;
    for (uint32_t i = 0; i < 500; ++i) {
        fake.crypto_value = i * 40503u;
        uint32_t m = random_minutes();
        ASSERT_GE(m, 6u);
        ASSERT_LE(m, 60u);
    }
    g_settings.random_spread_minutes = 1;
    EXPECT_EQ(random_minutes(), 6u);
}

TEST_F(Actions, RandomModeLoadsARandomTimeIntoTheBoxes) {
    g_app.random_mode = 1;
    g_settings.random_base_minutes = 59;
    g_settings.random_spread_minutes = 2;
    fake.crypto_value = 1;  // 1 % 2 + 1 = 2: 61 minutes
    reset_view(0);
    fake_show_changes();
    // 61 minutes are split into one hour and one minute, a box for each.
    EXPECT_EQ(fake.time_boxes[1001], 1u);
    EXPECT_EQ(fake.time_boxes[1002], 1u);
    EXPECT_EQ(g_app.view_total[0], 61u * 60000u);
}

}  // namespace
