/*
 * Drives the timer views through direct calls and through commands, then checks g_app, g_settings
 * and what the fake platform recorded. Time is the fake tick, which the tests move with advance,
 * so the millisecond totals come out exact. The Start caption and the button strip follow in a
 * second step, after fake_show_changes or pump has run. View states often appear as plain numbers:
 * 0 is stopped, 10 is running, 2 and 3 are alarm phases. Time boxes are set in the order days,
 * hours, minutes, seconds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/states.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"

namespace {

using Views = EngineTest;

// The time a running or stopped view shows, from its clock.
uint32_t shown_ms(uint32_t v) {
    // view_mark changes meaning with the state: for a running view it is the tick the clock counts
    // from, for a stopped one the elapsed time itself. The unsigned subtraction stays right when
    // the tick passes its 32-bit limit.
    uint32_t elapsed = g_app.view_state[v] >= 10
                           ? fake.tick - g_app.view_mark[v] + g_app.view_offset[v]
                           : g_app.view_mark[v] + g_app.view_offset[v];
    // A count-down shows what is left of the total. Once elapsed exceeds the total the result
    // wraps to a huge number, so callers ask only within the running time.
    return g_settings.counts_down[v] ? g_app.view_total[v] - elapsed : elapsed;
}

// A flood of messages can fill the main window's queue: the change whose message was refused
// waits for the next message instead of being lost with every change after it.
TEST_F(Views, AChangeWhoseMessageWasRefusedIsCarriedByTheNext) {
    g_settings.hide_buttons = 1;
    fake.state_posts_fail = true;
    run_command(CMD_START_STOP);
    // The view has started, but its message was refused, so there is nothing to pump and the strip
    // still shows its buttons.
    EXPECT_TRUE(pump().empty());
    EXPECT_TRUE(fake.controls[IDC_RESET].visible) << "nothing could tell the window yet";
    fake.state_posts_fail = false;
    run_command(CMD_RESET);
    pump();
    EXPECT_FALSE(fake.controls[IDC_RESET].visible) << "the strip follows the running view";
    EXPECT_FALSE(fake.controls[IDC_START].visible);
}

TEST_F(Views, StartStopKeepsTheElapsedTimeAcrossAPause) {
    reset_view(0);
    EXPECT_EQ(g_app.view_total[0], 300000u);
    toggle_view(0);
    fake_show_changes();
    EXPECT_EQ(state(0), 10u);
    EXPECT_EQ(fake.start_caption, "Stop");
    EXPECT_EQ(g_app.any_view_active, 1u);
    advance(20000);
    toggle_view(0);
    fake_show_changes();
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(fake.start_caption, "Start");
    EXPECT_EQ(g_app.view_mark[0], 20000u) << "a stopped view holds its elapsed time";
    advance(50000);
    toggle_view(0);
    advance(1000);
    fake_show_changes();
    // The 50 s pause must not count: 20000 ms before the stop plus 1000 ms after the restart gives
    // 21000, and 300000 - 21000 = 279000.
    EXPECT_EQ(shown_ms(0), 279000u);
    ASSERT_FALSE(fake.system_menu_builds.empty());
    EXPECT_TRUE(fake.system_menu_builds.back()) << "the system menu offers Stop";
}

TEST_F(Views, StartWithAutoResetLoadsTheBoxesAndAutoMinimiseMinimises) {
    g_settings.auto_reset = 1;
    g_settings.auto_minimise = 1;
    fake_set_time_boxes(0, 0, 0, 42);
    toggle_view(0);
    fake_show_changes();
    EXPECT_EQ(g_app.view_total[0], 42000u);
    EXPECT_EQ(fake.minimised, 1);
}

// Start takes the time just typed only from a view that still stands at its loaded time.
TEST_F(Views, StartTakesTheTypedTimeOnlyFromAViewAtItsLoadedTime) {
    enum Before { kNothing, kRanPartWay, kChess, kRandom, kAutoReset };
    struct Case {
        const char* name;
        Before before;
        bool typed;
        uint32_t total;  // after the Start
    } const cases[] = {
        {"fresh view, boxes changed", kNothing, true, 1500000},
        {"fresh view, boxes unchanged", kNothing, false, 300000},
        {"stopped part-way, boxes changed", kRanPartWay, true, 300000},
        {"chess clock, boxes changed", kChess, true, 300000},
        {"random mode, boxes changed", kRandom, true, 300000},
        {"Auto Reset on, boxes changed", kAutoReset, true, 1500000},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, not once per loop pass, so it is called by hand here to
        // keep one case's modes and view state out of the next.
        SetUp();
        load_all_view_times();  // as the counting thread begins: the boxes' 5 minutes
        fill_time_boxes();      // the program's own filling is not the user's typing
        if (c.before == kRanPartWay) {
            run_command(CMD_START_STOP);
            advance(20000);
            run_command(CMD_START_STOP);
        }
        if (c.before == kChess) g_app.chess_mode = chess_phase::kRunning;
        if (c.before == kRandom) g_app.random_mode = 1;
        if (c.before == kAutoReset) g_settings.auto_reset = 1;
        if (c.typed) fake_set_time_boxes(0, 0, 25, 0);
        run_command(CMD_START_STOP);
        EXPECT_EQ(state(0), view_phase::kRunning) << c.name;
        EXPECT_EQ(g_app.view_total[0], c.total) << c.name;
        // No time passes after the second Start, so a resumed view shows 300000 - 20000 = 280000,
        // where a reloaded one would show a full total.
        if (c.before == kRanPartWay) {
            EXPECT_EQ(shown_ms(0), 280000u) << c.name;
        }
    }
}

// Typing once is not typing for good: once loaded, a later Start leaves the view's time alone.
TEST_F(Views, ALoadedViewStartsWithItsOwnTimeUntilTheNextTyping) {
    load_all_view_times();
    fake_set_time_boxes(0, 0, 25, 0);
    reset_view(0);  // takes the 25 minutes
    // The boxes are edited twice but end at the 25 minutes the view already holds, so the Start
    // that follows has the same total either way.
    fake_set_time_boxes(0, 0, 0, 0);
    fake_set_time_boxes(0, 0, 25, 0);  // back to what the view holds
    run_command(CMD_START_STOP);
    advance(2000);
    run_command(CMD_START_STOP);
    run_command(CMD_START_STOP);  // resumed, not reloaded
    // 1500000 - 2000: a Start that loaded the boxes again would show the full 1500000.
    EXPECT_EQ(shown_ms(0), 1498000u);
    // Start-up's start takes the command line's time through its own reset, never the boxes.
    SetUp();
    load_all_view_times();
    fake_set_time_boxes(0, 0, 7, 0);
    run_command(CMD_START_UP_START_FIRST);
    EXPECT_EQ(g_app.view_total[0], 300000u);
}

TEST_F(Views, StartStopDuringAnAlarmEndsItAndReloadsTheBoxes) {
    // The alarm is built by hand from its state, its view and the end of its sound, which spares
    // the test from counting a view down to zero.
    g_app.view_state[0] = 3;
    g_app.alarm_view = 0;
    g_app.sound_end = 1234;
    fake_set_time_boxes(0, 0, 0, 30);
    toggle_view(0);
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(g_app.alarm_view, kNoView);
    EXPECT_EQ(g_app.sound_end, 0u) << "with the alarm window shown the sound stops";
    EXPECT_EQ(g_app.view_total[0], 30000u);
    EXPECT_EQ(text(0), "30");
}

TEST_F(Views, StartAllAndStopAll) {
    // Two extra views put views 0 to 2 on show. View 3 is beyond them and shows that Stop All
    // reaches a running view the user can't see.
    g_settings.extra_views = 2;
    g_app.view_state[1] = 2;     // an alarm phase keeps its state on Start All
    g_app.view_state[3] = 10;    // hidden, still running
    g_app.alarm_view = 1;
    start_all_views();
    EXPECT_EQ(state(0), 10u);
    EXPECT_EQ(state(1), 2u);
    EXPECT_EQ(state(2), 10u);
    EXPECT_EQ(g_app.alarm_view, kNoView);
    stop_all_views();
    for (uint32_t v = 0; v < 4; ++v) EXPECT_EQ(state(v), 0u) << v;
    EXPECT_EQ(g_app.any_view_active, 0u);
}

TEST_F(Views, ResetInEachState) {
    reset_view(0);
    toggle_view(0);
    advance(100000);
    fake_set_time_boxes(0, 0, 1, 0);
    reset_view(0);
    EXPECT_EQ(state(0), 10u) << "a running view keeps running";
    // The clock must restart with the new total. If the 100000 ms already run still counted, 60000
    // - 100000 would wrap to a huge time.
    EXPECT_EQ(shown_ms(0), 60000u) << "from the full new time";

    g_app.view_state[0] = 2;
    fake_set_time_boxes(0, 0, 2, 0);
    reset_view(0);
    EXPECT_EQ(state(0), 2u) << "the alarm goes on";
    EXPECT_EQ(g_app.view_total[0], 120000u);

    g_settings.counts_down[1] = 0;
    // For a stopped view that counts up, the mark is the time shown, so a reset has to clear it
    // and not just load a new total.
    g_app.view_mark[1] = 777;
    reset_view(1);
    EXPECT_EQ(g_app.view_mark[1], 0u);
    EXPECT_EQ(text(1), "0");
}

TEST_F(Views, ReverseCarriesTheTimeOverBothWays) {
    fake_set_time_boxes(0, 0, 2, 0);
    reset_view(0);
    toggle_view(0);
    advance(30000);  // 90 s left
    // Reversing changes the direction but not the time on show: the 90000 ms that were left become
    // 90000 ms elapsed, and the view counts on from there.
    reverse_view(0);
    EXPECT_EQ(g_settings.counts_down[0], 0u);
    EXPECT_EQ(shown_ms(0), 90000u);
    advance(10000);
    EXPECT_EQ(shown_ms(0), 100000u) << "counts up from 90 s";
    reverse_view(0);
    EXPECT_EQ(g_settings.counts_down[0], 1u);
    // Back in count-down the carried time must not remain in the offset, or it would be subtracted
    // from the total a second time.
    EXPECT_EQ(g_app.view_offset[0], 0u);
    advance(5000);
    EXPECT_EQ(shown_ms(0), 95000u) << "counts down from the time shown at the switch";

    toggle_view(0);  // stopped: the elapsed time is carried the same way
    reverse_view(0);
    EXPECT_EQ(shown_ms(0), 95000u);
    // Two reversals of a stopped view bring back its first direction, and the 95000 ms must
    // survive both.
    reverse_view(0);
    EXPECT_EQ(shown_ms(0), 95000u);
}

TEST_F(Views, NormalisationCarriesAndCapsTheDays) {
    struct Case {
        uint32_t in[4], out[4];
    };
    // Worked through the first row: 90 s is 1 min 30 s, and 75 + 1 = 76 min is 1 h 16 min. In the
    // last, 4000000000 s is 46296 days and 25600 s. The days are cut to 49, while the 25600 s stay
    // as 7 h 6 min 40 s.
    const Case cases[] = {
        {{0, 0, 75, 90}, {0, 1, 16, 30}},
        {{60, 0, 0, 0}, {49, 0, 0, 0}},
        {{0, 23, 59, 60}, {1, 0, 0, 0}},
        {{0, 0, 0, 4000000000u}, {49, 7, 6, 40}},
    };
    for (const Case& c : cases) {
        fake_set_time_boxes(c.in[0], c.in[1], c.in[2], c.in[3]);
        normalise_time_boxes();
        fake_show_changes();
        EXPECT_EQ(fake.time_boxes[1005], c.out[0]);
        EXPECT_EQ(fake.time_boxes[1001], c.out[1]);
        EXPECT_EQ(fake.time_boxes[1002], c.out[2]);
        EXPECT_EQ(fake.time_boxes[1003], c.out[3]);
        EXPECT_EQ(g_settings.edit_minutes, c.out[2]);
    }
}

TEST_F(Views, TotalsBeyondTheTickAreClampedNotWrapped) {
    EXPECT_EQ(time_boxes_ms(0, 1, 0, 0), 3600000u);
    // The last whole second that fits in 32 bits: 4294967 s is 4294967000 ms, just under the limit
    // of 4294967295.
    EXPECT_EQ(time_boxes_ms(49, 17, 2, 47), 4294967000u);
    // 4319999000 ms doesn't fit. Wrapped, it would become 25031704 ms, a timer of about 7 hours
    // instead of almost 50 days.
    EXPECT_EQ(time_boxes_ms(49, 23, 59, 59), 0xFFFFFFFFu);
    fake_set_time_boxes(49, 23, 59, 59);
    reset_view(0);
    EXPECT_EQ(g_app.view_total[0], 0xFFFFFFFFu);
}

TEST_F(Views, ViewCountCommandsMoveTheCurrentView) {
    run_command(CMD_VIEWS_FIRST + 1);
    EXPECT_EQ(g_settings.extra_views, 1u);
    EXPECT_EQ(g_app.current_view, 1u);
    step_current_view(1);
    EXPECT_EQ(g_app.current_view, 0u) << "Right on the last view wraps to view 0";
    step_current_view(-1);
    EXPECT_EQ(g_app.current_view, 1u) << "Left on view 0 wraps to the last";
    // With no extra views left, view 1 is no longer there to be current, so the choice has to fall
    // back to view 0.
    run_command(CMD_VIEWS_FIRST);
    EXPECT_EQ(g_app.current_view, 0u);
}

TEST_F(Views, WordFileCommandsCopyOnlyEntriesThatExist) {
    // Laid out as the commands index them: 200 bytes for a text, 300 for a sound, whose file path
    // starts 30 bytes after its name.
    static char texts[2 * 200] = {};
    static char sounds[300] = {};
    std::strcpy(texts + 200, "Tea is ready");
    std::strcpy(sounds, "Ding");
    std::strcpy(sounds + 30, "C:\\Windows\\Media\\ding.wav");
    g_app.word_texts = texts;
    g_app.word_text_count = 2;
    g_app.word_sounds = sounds;
    g_app.word_sound_count = 1;
    g_app.current_view = 2;
    // Filling the field with x makes leftovers visible: byte 100 lies far past the end of "Tea is
    // ready" and is zero only if the rest was cleared too.
    std::memset(g_settings.time_up_text[2], 'x', 599);
    run_command(CMD_WORD_TEXT_FIRST + 1);
    EXPECT_EQ(g_settings.time_up_text[2][100], 0) << "no tail of the old text stays in the field";
    run_command(CMD_WORD_SOUND_FIRST);
    EXPECT_STREQ(g_settings.time_up_text[2], "Tea is ready");
    EXPECT_STREQ(g_settings.alarm_file[2], "C:\\Windows\\Media\\ding.wav");
    // Both ids lie past the counts of 2 texts and 1 sound, so the fields must keep what the valid
    // commands put there.
    run_command(CMD_WORD_TEXT_FIRST + 5);
    run_command(CMD_WORD_SOUND_FIRST + 1);
    EXPECT_STREQ(g_settings.time_up_text[2], "Tea is ready");
    EXPECT_STREQ(g_settings.alarm_file[2], "C:\\Windows\\Media\\ding.wav");
    // g_app outlives this test, so no pointer to the local arrays, and no count that goes with
    // one, is left in it.
    g_app.word_texts = g_app.word_sounds = nullptr;
    g_app.word_text_count = g_app.word_sound_count = 0;
}

TEST_F(Views, WindowCommands) {
    run_command(CMD_SMALL);
    run_command(CMD_SIZE_MEDIUM);
    run_command(CMD_SIZE_LARGE);
    ASSERT_EQ(fake.window_sizes.size(), 3u);
    EXPECT_EQ(fake.window_sizes[0], std::make_pair(155u, 120u));
    EXPECT_EQ(fake.window_sizes[1], std::make_pair(480u, 320u));
    EXPECT_EQ(fake.window_sizes[2], std::make_pair(800u, 600u));
    // The command is a switch: the first run turns random mode on and locks the time boxes, the
    // second unlocks them.
    run_command(CMD_RANDOM);
    EXPECT_FALSE(fake.controls[IDC_MINUTES].enabled);
    run_command(CMD_RANDOM);
    EXPECT_TRUE(fake.controls[IDC_DAYS].enabled);
    g_app.options_open = 1;
    g_app.about_open = 1;
    g_app.modal_open = 1;
    run_command(CMD_OPTIONS);
    run_command(CMD_ABOUT);
    run_command(CMD_CHESS);
    EXPECT_TRUE(fake.opened.empty()) << "an open dialog is never opened twice";
    // An id that no command owns must be reported as not handled.
    EXPECT_FALSE(run_command(1234));
}

}  // namespace
