/*
 * Drives the logic behind the options sheet with no real window, file or sound. A test sets up
 * g_settings and g_app, calls the function, then reads what the fake platform recorded in `fake`:
 * messages, actions, beeps, repaints and files. The fixture's SetUp() clears that shared state,
 * and tests that loop over cases call it again where leftovers would spoil the counts. The sheet
 * itself is a pair of calls: begin_options() may ask and opens it, end_options() saves and closes
 * it. The conversion tests at the end use plain values and need no fixture.
 */
#include "options/options_logic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/message_box.h"
#include "ui/open_file.h"
#include "core/settings_file.h"
#include "core/states.h"
#include "fake/platform_fake.h"
#include "resources/ids_main_window.h"

namespace {

// Keeps a null line distinct from an empty one in comparisons; building a std::string from null
// would be undefined behaviour.
std::string line(const char* text) {
    return text ? text : "(absent)";
}

class OptionsTest : public ::testing::Test {
  protected:
    // The order matters: fake_reset() comes first because it starts the shared state afresh, so
    // the folder and the defaults have to be set after it. The defaults leave feature_level at 6,
    // which is outside Simple mode.
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.data_folder, "C:\\Data\\");
        apply_defaults();
    }
    static void answer(uint32_t result) {
        // The result is captured by value because the stored function runs long after this call
        // has returned. It gives the same reply to any message.
        fake.answer = [result](const MessageRequest&) { return result; };
    }
    // Expects exactly one message since the last reset, so a question asked twice fails too. Null
    // stands for a line left out. The ASSERT ends just this helper, which keeps it from reading an
    // empty list; the calling test goes on.
    static void expect_question(const char* l1, const char* l2, const char* l3, const char* l4) {
        ASSERT_EQ(fake.messages.size(), 1u);
        const MessageRequest& q = fake.messages[0];
        EXPECT_EQ(q.msg_kind, 1u);
        EXPECT_EQ(line(q.msg_line1), line(l1));
        EXPECT_EQ(line(q.msg_line2), line(l2));
        EXPECT_EQ(line(q.msg_line3), line(l3));
        EXPECT_EQ(line(q.msg_line4), line(l4));
        EXPECT_TRUE(fake.message_owned[0]) << "owned by the main window";
    }
    static std::string saved() { return fake_file("C:\\Data\\dKobu.dat"); }
    // Reads a 32-bit setting by its offset in the settings block, which follows 8 bytes of header
    // in the file. A missing or short file gives 0, so an expected 0 proves something only beside
    // a check that the file was written.
    static uint32_t saved_word(uint32_t offset) {
        std::string file = saved();
        uint32_t word = 0;
        if (file.size() >= 8 + offset + 4) std::memcpy(&word, file.data() + 8 + offset, 4);
        return word;
    }
};

// --- opening and closing the sheet --------------------------------------------------------

TEST_F(OptionsTest, OutsideSimpleModeTheSheetOpensWithoutAQuestion) {
    EXPECT_TRUE(begin_options());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(g_app.options_open.load(), 1u);
    EXPECT_EQ(g_settings.feature_level, 6u);
}

// feature_level 0 is Simple mode. OK raises it to 6 and opens the sheet; Cancel leaves both as
// they were. The new level stays in memory, because the file is written when the sheet closes.
TEST_F(OptionsTest, InSimpleModeTheUserIsAskedFirst) {
    const struct {
        uint32_t answer;
        bool opens;
        uint32_t level_after;
    } cases[] = {{kResultOk, true, 6}, {kResultCancel, false, 0}};
    for (const auto& c : cases) {
        // Without a fresh start the first case's message would still be listed, and the check for
        // exactly one question would fail in the second.
        SetUp();
        g_settings.feature_level = 0;
        answer(c.answer);
        EXPECT_EQ(begin_options(), c.opens) << c.answer;
        expect_question("This will cancel Simple mode.", nullptr,
                        "Are you sure that you want to do this?", nullptr);
        EXPECT_EQ(g_app.options_open.load(), c.opens ? 1u : 0u);
        EXPECT_EQ(g_settings.feature_level, c.level_after);
        EXPECT_TRUE(saved().empty()) << "nothing is saved when the sheet never opened";
    }
}

TEST_F(OptionsTest, ClosingSavesAndRepaintsOnlyWhileEveryViewIsIdle) {
    for (uint32_t running : {0u, 10u}) {
        SetUp();
        // Puts a view other than the first out of its idle state, so a check that looks at one
        // view alone would miss it. The save is expected either way; just the repaint depends on
        // it.
        g_app.view_state[3] = running;
        begin_options();
        g_settings.time_up_text[1][0] = 'Z';
        end_options();
        EXPECT_EQ(g_app.options_open.load(), 0u);
        ASSERT_EQ(saved().size(), kSettingsFileSize);
        // The header takes 8 bytes, the texts begin at offset 4632 and one text takes 600 bytes,
        // so the first character of view 1's text is byte 8 + 4632 + 600 = 5240.
        EXPECT_EQ(saved()[8 + 4632 + 600], 'Z');
        EXPECT_EQ(fake.invalidations, running ? 0 : 1) << running;
        EXPECT_EQ(fake.erasing_invalidations, 0);
    }
}

TEST_F(OptionsTest, SimpleChosenOnTheSheetAppliesTheProfileBeforeTheSave) {
    begin_options();
    // Values the profile has to overwrite. If end_options() saved before applying it, the file
    // would hold 0x112233 and 12 instead of 0x04FFFFFF and 60.
    g_settings.text_colour[0] = 0x112233;
    g_settings.font_size[0] = 12;
    // No answer was set, so this relies on the fake replying OK by default. A refusal would leave
    // the level at 6 and make the checks below pointless, hence the ASSERT.
    ASSERT_TRUE(enter_simple_mode_if_confirmed());
    end_options();
    EXPECT_EQ(g_settings.feature_level, 0u);
    EXPECT_EQ(g_settings.text_colour[0], 0x04FFFFFFu);
    EXPECT_EQ(saved_word(2156), 0x04FFFFFFu) << "text_colour[0] saved with the profile";
    EXPECT_EQ(saved_word(9528), 60u) << "font_size[0] saved with the profile";
    EXPECT_EQ(saved_word(2188), 0u) << "feature_level";
}

// Counterpart of the test above: with the level still 6, closing the sheet must save the user's
// own size of 12.
TEST_F(OptionsTest, WithoutSimpleTheProfileIsLeftAlone) {
    begin_options();
    g_settings.font_size[0] = 12;
    end_options();
    EXPECT_EQ(saved_word(9528), 12u);
}

// --- the Misc page's buttons ----------------------------------------------------------------

TEST_F(OptionsTest, SimpleAsksAndOnlyOkChangesTheLevel) {
    for (uint32_t result : {kResultOk, kResultCancel}) {
        SetUp();
        answer(result);
        EXPECT_EQ(enter_simple_mode_if_confirmed(), result == kResultOk);
        expect_question("In Simple mode most settings are disabled.",
                        "(To change this open the options window.)", nullptr,
                        "Are you sure that you want to do this?");
        EXPECT_EQ(g_settings.feature_level, result == kResultOk ? 0u : 6u);
    }
}

TEST_F(OptionsTest, ResetAsksAndOnlyOkRestoresTheDefaults) {
    for (uint32_t result : {kResultOk, kResultCancel}) {
        SetUp();
        // Each value here differs from its default, so a reset that skips one of them shows up,
        // and so does a Cancel that changes one.
        g_settings.feature_level = 0;
        g_settings.edit_minutes = 42;
        // The window's box is kept apart from the setting, so it is filled by hand to match, as if
        // the user had typed 42.
        fake.time_boxes[IDC_MINUTES] = 42;
        g_settings.random_spread_minutes = 77;
        g_settings.chess_increment_seconds = 3;
        g_settings.chess_delay_kind = 1;
        answer(result);
        bool ok = result == kResultOk;
        EXPECT_EQ(reset_settings_if_confirmed(), ok);
        // The boxes follow the settings when pending changes are shown, so this has to run before
        // time_boxes is read.
        fake_show_changes();
        expect_question("This will reset all settings to default.", nullptr,
                        "Are you sure that you want to do this?", nullptr);
        EXPECT_EQ(g_settings.feature_level, ok ? 6u : 0u);
        EXPECT_EQ(g_settings.random_spread_minutes, ok ? 55u : 77u);
        EXPECT_EQ(g_settings.chess_increment_seconds, ok ? 0u : 3u);
        EXPECT_EQ(g_settings.chess_delay_kind, ok ? 0u : 1u);
        EXPECT_EQ(g_settings.edit_minutes, ok ? 5u : 42u);
        EXPECT_EQ(fake.time_boxes[IDC_MINUTES], ok ? 5u : 42u) << "the main window shows them";
        EXPECT_EQ(fake.invalidations, ok ? 1 : 0);
    }
}

TEST_F(OptionsTest, OpenWordFileOpensTheDataFoldersCopy) {
    edit_word_file();
    ASSERT_EQ(fake.actions.size(), 1u);
    // A path of Kobu's own folders, opened as such (UTF-8), not as a text of the settings.
    EXPECT_EQ(fake.actions[0], "open path C:\\Data\\dWords.txt");
}

// Help, the word file's Edit and the About box's folders: a refusal of the shell is told, with
// the path, once for each file; an opened file tells nothing.
TEST_F(OptionsTest, AFileTheShellCannotOpenIsTold) {
    std::strcpy(g_app.program_folder, "C:\\Kobu\\");
    // The path is used twice: as the file the shell is made to refuse and as the second line of
    // the message. Lambdas without captures fit the plain function pointer, and the one around
    // edit_word_file() supplies the bool that the signature needs.
    struct Case {
        const char* path;
        bool (*open)();
        const char* told;
    } const cases[] = {
        {"C:\\Kobu\\ReadMe.htm", open_help, "The help could not be opened."},
        {"C:\\Data\\dWords.txt", [] { edit_word_file(); return true; },
         "The word file could not be opened."},
        {"C:\\Kobu\\", [] { return open_or_tell(g_app.program_folder, "The folder could not be opened."); },
         "The folder could not be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Drops the message and the refusal of the case before, so that the first open of this one
        // succeeds and the count starts at zero.
        fake.messages.clear();
        fake.shell_refuses.clear();
        c.open();
        EXPECT_TRUE(fake.messages.empty()) << "opened: nothing to tell";
        fake.shell_refuses.insert(c.path);
        c.open();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].msg_kind, 0u);
        EXPECT_EQ(line(fake.messages[0].msg_line1), c.told);
        EXPECT_EQ(line(fake.messages[0].msg_line2), c.path);
    }
}

// --- "Test" ---------------------------------------------------------------------------------

TEST_F(OptionsTest, TestPerformsTheGivenKindAndFile) {
    // With kind 1 the extension decides between wave and media, whatever its case. Kind 2 takes a
    // folder and plays a file drawn from it. Kind 4 on a folder with no listing falls back to
    // opening the folder itself.
    const struct {
        uint32_t kind;
        const char* file;
        const char* action;
    } cases[] = {
        {1, "C:\\a.WAV", "wave C:\\a.WAV"}, {1, "C:\\b.mp3", "media C:\\b.mp3"},
        {3, "C:\\c.bat", "open C:\\c.bat"}, {2, "C:\\Sounds", "wave C:\\Sounds\\only.wav"},
        {4, "C:\\Empty", "open C:\\Empty"},
    };
    for (const auto& c : cases) {
        SetUp();
        // One entry makes the random draw certain. The file must exist as well as be listed,
        // because a drawn file that doesn't open counts as a failed attempt.
        fake.folders["C:\\Sounds/*.*"] = {"only.wav"};
        fake_set_file("C:\\Sounds\\only.wav", "RIFF");
        g_settings.alarm_kind[0] = 0;
        test_alarm_action(c.kind, c.file);
        ASSERT_EQ(fake.actions.size(), 1u) << c.file;
        EXPECT_EQ(fake.actions[0], c.action);
        EXPECT_EQ(g_app.action_kind_now.load(), 0u) << "the action in use is left to the alarm";
        EXPECT_EQ(g_settings.alarm_kind[0], 0u) << "no setting changes";
    }
}

// The counter isn't reset between the calls: it stays at 1 from the first, which shows that mute
// stopped the second beep. The batch file shows that mute holds back more than sounds.
TEST_F(OptionsTest, TestOfTheSystemSoundBeepsAndMuteSilencesEverything) {
    test_alarm_action(0, "");
    EXPECT_EQ(fake.beeps, 1);
    g_settings.mute = 1;
    test_alarm_action(0, "");
    test_alarm_action(3, "C:\\c.bat");
    EXPECT_EQ(fake.beeps, 1);
    EXPECT_TRUE(fake.actions.empty());
}

TEST_F(OptionsTest, ALongTestFileIsCutToTheActionsField) {
    // Longer than the field, so the text must be cut to kPathSize - 1 characters, leaving room for
    // the terminating null.
    std::string longest(700, 'x');
    test_alarm_action(3, longest.c_str());
    ASSERT_EQ(fake.actions.size(), 1u);
    EXPECT_EQ(fake.actions[0], "open " + std::string(kPathSize - 1, 'x'));
}

// --- conversions and enabling --------------------------------------------------------------

TEST(OptionsConversions, RepeatIntervalIsNeverBelow100) {
    const struct {
        uint32_t entered, stored;
    } cases[] = {{0, 100},   {50, 100},      {99, 100},         {100, 100},
                 {101, 101}, {32767, 32767}, {1000000, 1000000}};
    for (const auto& c : cases)
        EXPECT_EQ(stored_repeat_interval(c.entered), c.stored);
}

TEST(OptionsConversions, SpreadZeroIsStoredAsOne) {
    const struct { uint32_t entered, stored; } cases[] = {{0, 1}, {1, 1}, {5, 5}, {1000, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(stored_random_spread(c.entered), c.stored);
}

// The stored size is the bitwise complement of the height: ~(-40) is 39, and ~60 is -61, or
// 0xFFFFFFC3 unsigned. At 96 DPI nothing is scaled, so the way back to the chooser hands over the
// same number.
TEST(OptionsConversions, FontSizeIsTheComplementOfTheChosenHeight) {
    const struct {
        int32_t height;
        uint32_t size;
    } cases[] = {{-40, 39}, {-1, 0}, {-60, 59}, {60, 0xFFFFFFC3u}};
    for (const auto& c : cases) {
        EXPECT_EQ(font_size_from_chooser(c.height, 96), c.size) << c.height;
        EXPECT_EQ(chooser_height(c.size, 96), static_cast<int32_t>(c.size)) << "given unchanged";
    }
}

// The chooser works at the screen's DPI and the setting at 96: a size given to the chooser and
// given back as it was (its height, negated, as the chooser reports the character height)
// stores what it would at 96 DPI, one less, never a pixel more or less.
TEST(OptionsConversions, FontSizesKeepTheirValueThroughTheScreensDpi) {
    for (uint32_t dpi : {96u, 120u, 144u, 192u}) {
        for (uint32_t size = 1; size <= 5000; ++size) {
            int32_t on_screen = chooser_height(size, dpi);
            // Stops at the first size that fails rather than reporting thousands.
            ASSERT_EQ(font_size_from_chooser(-on_screen, dpi), size - 1)
                << size << " at " << dpi << " DPI, " << on_screen << " on the screen";
        }
        // 60 and 40 scale without a remainder at all four DPIs (60 gives 60, 75, 90 and 120), so
        // these two checks don't depend on how the code rounds.
        EXPECT_EQ(chooser_height(60, dpi), static_cast<int32_t>(60 * dpi / 96));
        EXPECT_EQ(font_size_from_chooser(-static_cast<int32_t>(40 * dpi / 96), dpi), 39u);
    }
    // A damaged file's size or an unusable DPI gives a height, not an overflow.
    EXPECT_EQ(chooser_height(0x7FFFFFFFu, 192), INT32_MAX);
    // Read as signed, this size is INT32_MIN, and doubling it for 192 DPI leaves the range. The
    // limit is -INT32_MAX because that value can still be negated.
    EXPECT_EQ(chooser_height(0x80000000u, 192), -INT32_MAX);
    // A DPI of 0 counts as 96, so the size passes through unscaled.
    EXPECT_EQ(chooser_height(60, 0), 60);
    EXPECT_EQ(font_size_from_chooser(-60, 0), 59u);
}

TEST(OptionsConversions, OnlyTheTwoFolderKindsDrawAFile) {
    for (uint32_t kind = 0; kind < 6; ++kind)
        EXPECT_EQ(alarm_kind_picks_random(kind), kind == 2 || kind == 4) << kind;
}

// The three switches are independent: the file box needs a kind other than 0, the interval needs a
// repeat of exactly 1 (2 leaves it off), and the text is locked while the command line supplies
// one.
TEST_F(OptionsTest, TimerEnablingFollowsTheViewsKindRepeatAndTheCommandLine) {
    const struct {
        uint32_t kind, repeat, cmdline;
        bool file, interval, text;
    } cases[] = {
        {0, 0, 0, false, false, true}, {1, 1, 0, true, true, true},  {4, 0, 1, true, false, false},
        {0, 1, 1, false, true, false}, {7, 2, 0, true, false, true},
    };
    for (const auto& c : cases) {
        g_settings.alarm_kind[2] = c.kind;
        g_settings.repeat_sound[2] = c.repeat;
        g_app.cmdline_time_up_text = c.cmdline;
        TimerEnabling rules = timer_enabling(2);
        EXPECT_EQ(rules.file, c.file) << c.kind;
        EXPECT_EQ(rules.interval, c.interval) << c.repeat;
        EXPECT_EQ(rules.time_up_text, c.text) << c.cmdline;
        // The command line's text isn't tied to a view, so view 0 must give the same answer as
        // view 2, though its own kind and repeat weren't set.
        EXPECT_EQ(timer_enabling(0).time_up_text, c.text) << "for every view";
    }
}

// Just the value 1 turns the rows on; a 2, as a damaged file might hold, counts as off.
TEST_F(OptionsTest, QuickSetRowsFollowTheEnableSwitch) {
    for (uint32_t enabled : {0u, 1u, 2u}) {
        g_settings.quick_set_enabled = enabled;
        EXPECT_EQ(quick_set_rows_enabled(), enabled == 1) << enabled;
    }
}

// The view is used as an index, so a number past the last one has to end up in range. Which view
// it becomes is left open; a valid one must be kept.
TEST_F(OptionsTest, TheEditedViewIsAlwaysAView) {
    for (uint32_t v : {0u, 3u, 4u, 99u, 0xFFFFFFFFu}) {
        set_options_view(v);
        EXPECT_LT(options_view(), kViewCount) << v;
    }
    set_options_view(2);
    EXPECT_EQ(options_view(), 2u);
}

} // namespace
