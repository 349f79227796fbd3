// Time controls in stages, the named time controls, the low-time warning and the time-out's
// own action.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess_fixture.h"
#include "engine/chess_stages.h"
#include "options/chess_options.h"
#include "ui/high_contrast.h"
#include "ui/layout.h"

namespace {

// Slot 0 describes stage 2 and slot 1 stage 3. The minutes come with move number `after` itself,
// and the new increment counts from the move after it; an `after` of 0 means there is no such
// stage.
void set_stage(uint32_t i, uint32_t after, uint32_t add_minutes, uint32_t increment) {
    g_settings.chess_stage_after[i] = after;
    g_settings.chess_stage_add_minutes[i] = add_minutes;
    g_settings.chess_stage_increment[i] = increment;
}

class ChessStagesGame : public Chess {
  protected:
    // The settings a named time control leaves, as the dialog's Start stores them.
    void store_time_control(uint32_t index) {
        const ChessTimeControl& t = kChessTimeControls[index];
        // The entries hold bare pointers into these strings, so the strings must live until
        // store_chess_entries has read them. That is also why the stage texts are declared outside
        // the loop.
        std::string minutes = std::to_string(t.minutes), increment = std::to_string(t.increment);
        std::string stage[2][3];
        ChessEntries e = {"White", "Black", minutes.c_str(), "0", minutes.c_str(), "0", "5", "",
                          0, 0, 0, increment.c_str(), 0};
        for (int i = 0; i < 2; ++i) {
            stage[i][0] = std::to_string(t.after[i]);
            stage[i][1] = std::to_string(t.add_minutes[i]);
            stage[i][2] = std::to_string(t.stage_increment[i]);
            e.stage_after[i] = stage[i][0].c_str();
            e.stage_add_minutes[i] = stage[i][1].c_str();
            e.stage_increment[i] = stage[i][2].c_str();
        }
        e.time_control = static_cast<int32_t>(index);
        store_chess_entries(e);
    }
};

// Each player passes move 40 by their own count: White's clock gains the 30 minutes with
// White's 40th move, Black's with Black's, and the 30 s come with every move before and after.
TEST_F(ChessStagesGame, AFideGamePlayedToMoveFortyOne) {
    store_time_control(7);
    // Guards the index: if the list were reordered, the sums below would be checked against
    // another time control.
    ASSERT_STREQ(kChessTimeControls[7].name, "FIDE 90/40+30, 30 s");
    start(0);
    EXPECT_EQ(shown(0), 90 * kMinute);
    for (uint32_t k = 1; k <= 41; ++k) {
        for (uint32_t v = 0; v < 2; ++v) {
            SCOPED_TRACE(testing::Message() << (v == 0 ? "White" : "Black") << "'s move " << k);
            EXPECT_EQ(chess_move_number(), k);
            // The stage belongs to the player to move. After White's 40th move Black is still at
            // move 40 and so in stage 1; both see stage 2 from move 41.
            EXPECT_EQ(chess_stage_shown(), k <= 40 ? 1u : 2u);
            play(1000);
            move();
            // The sum below is a running total, so the 30 minutes stay in it after move 40. After
            // one move the clock shows 5400000 - 1000 + 30000 = 5429000 ms, after forty 5400000 -
            // 40000 + 1200000 + 1800000 = 8360000 ms.
            uint32_t stage_minutes = k >= 40 ? 30 * kMinute : 0;
            ASSERT_EQ(shown(v), 90 * kMinute - k * 1000 + k * 30000 + stage_minutes);
        }
    }
    EXPECT_EQ(chess_move_number(), 42u);
}

TEST_F(ChessStagesGame, ThreeStagesEachWithItsMinutesAndIncrement) {
    set_times(5, 0, 5, 0);
    g_settings.chess_increment_seconds = 1;
    set_stage(0, 2, 1, 5);
    set_stage(1, 4, 2, 10);
    start(1); // White on the right
    // What the right player's clock gains with each of their six moves.
    const uint32_t gains[] = {1000, 1000 + kMinute, 5000, 5000 + 2 * kMinute, 10000, 10000};
    // Stage 2 starts at move 3 and stage 3 at move 5, because the moves numbered 2 and 4 still
    // belong to the stages they end.
    const uint32_t stages[] = {1, 1, 2, 2, 3, 3};
    uint32_t expected = 5 * kMinute;
    for (uint32_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(chess_stage_shown(), stages[k]) << "the stage of the player to move";
        play(1000);
        move();
        // Each move costs one second of play. The clock stands at 300000 ms after move 1, 360000
        // after move 2 with its added minute, and 364000 after move 3 with the 5 s increment.
        expected += gains[k] - 1000;
        EXPECT_EQ(shown(1), expected);
        // The left player's reply only brings the turn back, and its time is not part of the
        // expected sum.
        play(500);
        move();
    }
}

TEST(ChessStages, DamagedAndImpossibleStagesReadAsTheGameCanPlayThem) {
    struct Case {
        const char* what;
        uint32_t after[2], add[2], increment[2], hourglass;
        uint32_t more, after2, add2_ms, increment2_ms;
    };
    // Stage 3 counts only if its move is later than stage 2's; otherwise the game has one further
    // stage. Values past the limits are cut to 200 moves, 600 minutes and 99 seconds, and the
    // hourglass drops stages and increment alike.
    const Case cases[] = {
        {"no stage 2", {0, 50}, {10, 10}, {5, 5}, 0, 0, 0, 0, 0},
        {"stage 3 at stage 2's move", {40, 40}, {30, 10}, {5, 5}, 0, 1, 40, 30 * kMinute, 5000},
        {"stage 3 before stage 2", {40, 20}, {30, 10}, {5, 5}, 0, 1, 40, 30 * kMinute, 5000},
        {"past the limits", {999, 0}, {9999, 0}, {999, 0}, 0, 1, 200, 600 * kMinute, 99000},
        {"under the hourglass", {40, 60}, {30, 10}, {5, 5}, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This test has no fixture, so the defaults are restored here to keep one case's settings
        // out of the next.
        apply_defaults();
        for (uint32_t i = 0; i < 2; ++i)
            set_stage(i, c.after[i], c.add[i], c.increment[i]);
        g_settings.chess_hourglass = c.hourglass;
        g_settings.chess_increment_seconds = 3;
        ChessStages s = chess_stages();
        EXPECT_EQ(s.more, c.more);
        EXPECT_EQ(s.increment_ms[0], c.hourglass ? 0u : 3000u);
        if (c.more == 0) {
            // With no further stage a move of any number earns the base increment alone: 3000 ms,
            // or 0 under the hourglass.
            EXPECT_EQ(move_credit_ms(s, 1000), s.increment_ms[0]);
            continue;
        }
        EXPECT_EQ(s.after[0], c.after2);
        // The move that ends the stage earns the old increment plus the added minutes, and the
        // next one only the new increment. With stage 2 after move 40 that is 3000 + 1800000 =
        // 1803000 ms, then 5000 ms for move 41.
        EXPECT_EQ(move_credit_ms(s, c.after2), 3000 + c.add2_ms);
        EXPECT_EQ(move_credit_ms(s, c.after2 + 1), c.increment2_ms);
        // Stages are numbered from 1, so even a very late move stays in stage 2 when there is no
        // valid stage 3.
        EXPECT_EQ(stage_of_move(s, 100000), 2u);
    }
}

// With a delay a second Space takes the move back: the stage's minutes go with it, and the move
// made again brings them again.
TEST_F(ChessDelay, ATakeBackAcrossAStageTakesItsMinutesBack) {
    // One minute comes with the second move and the increment stays 0, so any change beyond the
    // time played is the stage's.
    set_stage(0, 2, 1, 0);
    start(0);
    for (uint32_t v : {0u, 1u}) {
        // Waits out the delay first, so that the second played next is really taken from the
        // player's clock.
        until_started(v);
        play(1000);
        move();
    }
    until_started(0);
    play(1000);
    move(); // White's second move ends stage 1
    // Two seconds used and one minute gained: 300000 - 2000 + 60000 = 358000 ms.
    EXPECT_EQ(shown(0), 5 * kMinute - 2000 + kMinute);
    play(1000);
    // Only one of Black's five delay seconds has passed and no clock runs yet, which is what makes
    // this press a take-back and not Black's move.
    move(); // within the delay: taken back
    EXPECT_EQ(g_app.chess_turn, 0u);
    EXPECT_EQ(shown(0), 5 * kMinute - 2000);
    EXPECT_EQ(chess_stage_shown(), 1u) << "White is back in the first stage";
    // The take-back starts a delay again, so White's clock has to be waited for before more time
    // can be used.
    until_started(0);
    play(500);
    move();
    // The half second played after the take-back is added to the two used before: 300000 - 2500 +
    // 60000 = 357500 ms. The minute is counted once, although the move was made twice.
    EXPECT_EQ(shown(0), 5 * kMinute - 2500 + kMinute);
    EXPECT_EQ(chess_stage_shown(), 1u) << "Black has made one move";
    until_started(1);
    play(500);
    move();
    EXPECT_EQ(chess_stage_shown(), 2u) << "White plays in the second stage";
}

TEST_F(Chess, TheHourglassIgnoresStages) {
    set_times(1, 0, 1, 0);
    g_settings.chess_hourglass = 1;
    // Were it obeyed, this stage would add ten minutes with the very first move, so a leak could
    // not be missed.
    set_stage(0, 1, 10, 5);
    start(0);
    EXPECT_EQ(chess_stage_shown(), 0u) << "no stage in the bar";
    play(10000);
    move();
    play(4000);
    move();
    // What one player uses the other gains. White's 10 s make it 50 and 70, then Black's 4 s make
    // it 54 and 66, and the sum stays at 120 s.
    EXPECT_EQ(shown(0), 54000u);
    EXPECT_EQ(shown(1), 66000u);
}

TEST_F(Chess, AGameWithoutStagesShowsNone) {
    g_settings.chess_increment_seconds = 2;
    start(0);
    EXPECT_EQ(chess_stage_shown(), 0u);
}

TEST_F(ChessStagesGame, EachTimeControlFillsItsFields) {
    struct Want {
        const char* name;
        uint32_t minutes, increment, after2, add2, inc2, after3, add3, inc3;
    };
    const Want wants[kChessTimeControlCount] = {
        {"Custom", 0, 0, 0, 0, 0, 0, 0, 0},
        {"Bullet 1+0", 1, 0, 0, 0, 0, 0, 0, 0},
        {"Blitz 3+2", 3, 2, 0, 0, 0, 0, 0, 0},
        {"Blitz 5+0", 5, 0, 0, 0, 0, 0, 0, 0},
        {"Rapid 10+5", 10, 5, 0, 0, 0, 0, 0, 0},
        {"Rapid 15+10", 15, 10, 0, 0, 0, 0, 0, 0},
        {"Classical 90+30", 90, 30, 0, 0, 0, 0, 0, 0},
        {"FIDE 90/40+30, 30 s", 90, 30, 40, 30, 30, 0, 0, 0},
        {"Tournament 120/40, 60/20, 30", 120, 0, 40, 60, 0, 60, 30, 0},
    };
    // Starts at 1 because Custom stands for the player's own values and has none to fill in; only
    // its name is checked, after the loop.
    for (uint32_t i = 1; i < kChessTimeControlCount; ++i) {
        const Want& w = wants[i];
        SCOPED_TRACE(w.name);
        EXPECT_STREQ(kChessTimeControls[i].name, w.name);
        store_time_control(i);
        const SettingsBlock& s = g_settings;
        EXPECT_EQ(s.chess_time_control, i);
        EXPECT_EQ(s.chess_left_minutes, w.minutes);
        EXPECT_EQ(s.chess_right_minutes, w.minutes);
        EXPECT_EQ(s.chess_left_seconds + s.chess_right_seconds, 0u);
        EXPECT_EQ(s.chess_increment_seconds, w.increment);
        EXPECT_EQ(s.chess_use_delay, 0u);
        const uint32_t stages[6] = {w.after2, w.add2, w.inc2, w.after3, w.add3, w.inc3};
        const uint32_t stored[6] = {s.chess_stage_after[0],       s.chess_stage_add_minutes[0],
                                    s.chess_stage_increment[0],   s.chess_stage_after[1],
                                    s.chess_stage_add_minutes[1], s.chess_stage_increment[1]};
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(stored[f], stages[f]) << "stage field " << f;
    }
    EXPECT_STREQ(kChessTimeControls[0].name, "Custom");
}

TEST_F(ChessStagesGame, StoringBoundsTheStagesTheWarningAndTheTimeControl) {
    struct Case {
        const char *after, *add, *increment;
        uint32_t warn;
        const char* warn_seconds;
        int32_t time_control;
        uint32_t stored_after, stored_add, stored_increment, stored_warn, stored_control;
    };
    // The rows are: values kept as typed, values cut to their upper limits, unreadable or negative
    // texts stored as 0, and the warning switched off. A warning that is on is at least 1 s, and
    // one that is off is stored as 0 whatever its seconds say. A time control of -1 or 9 lies
    // outside the list and becomes Custom.
    const Case cases[] = {
        {"40", "30", "30", 1, "10", 7, 40, 30, 30, 10, 7},
        {"250", "700", "150", 1, "150", 8, 200, 600, 99, 99, 8},
        {"x", "", "-1", 1, "0", -1, 0, 0, 0, 1, 0},
        {"3", "1", "2", 0, "7", 9, 3, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << " " << c.warn_seconds);
        ChessEntries e = {"a", "b", "1", "0", "1", "0", "5", "", 0, 0, 0, "0", 0};
        // Both stages get the same entries and keep them. Storing bounds each field by itself;
        // that stage 3 must come after stage 2 is judged later, when chess_stages reads the
        // settings.
        for (int i = 0; i < 2; ++i) {
            e.stage_after[i] = c.after;
            e.stage_add_minutes[i] = c.add;
            e.stage_increment[i] = c.increment;
        }
        e.warn = c.warn;
        e.warn_seconds = c.warn_seconds;
        e.time_control = c.time_control;
        store_chess_entries(e);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(g_settings.chess_stage_after[i], c.stored_after);
            EXPECT_EQ(g_settings.chess_stage_add_minutes[i], c.stored_add);
            EXPECT_EQ(g_settings.chess_stage_increment[i], c.stored_increment);
        }
        EXPECT_EQ(g_settings.chess_warn_seconds, c.stored_warn);
        EXPECT_EQ(g_settings.chess_time_control, c.stored_control);
    }
}

TEST(ChessOptionsValues, TheHourglassGreysTheStagesAndStageThreeNeedsStageTwo) {
    struct Case {
        uint32_t hourglass;
        const char* after2;
        uint32_t warn;
        bool stage2, stage3, warn_seconds;
    };
    // An empty move field counts like 0, so stage 3 stays grey until stage 2 has a move. The
    // warning's seconds depend on the warning's box alone, even under the hourglass.
    const Case cases[] = {{0, "0", 0, true, false, false}, {0, "40", 1, true, true, true},
                          {0, "", 0, true, false, false},  {1, "40", 1, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hourglass << " '" << c.after2 << "'");
        ChessStageEnabling on = chess_stage_enabling(c.hourglass, c.after2, c.warn);
        EXPECT_EQ(on.stage2, c.stage2);
        EXPECT_EQ(on.stage3, c.stage3);
        EXPECT_EQ(on.warn_seconds, c.warn_seconds);
    }
}

TEST_F(ChessStagesGame, ResetAndOldFilesHaveNoStagesNoWarningAndCustom) {
    set_stage(0, 40, 30, 30);
    g_settings.chess_warn_seconds = 10;
    g_settings.chess_time_control = 7;
    apply_defaults();
    EXPECT_EQ(chess_stages().more, 0u);
    EXPECT_EQ(g_settings.chess_warn_seconds, 0u);
    EXPECT_EQ(g_settings.chess_time_control, 0u);
    // Written straight into the settings, past the bounds kept on storing, to show that reading
    // bounds the value too. The last valid index is 8.
    g_settings.chess_time_control = 9;
    EXPECT_EQ(setting::chess_time_control(), 0u) << "beyond the list reads as Custom";
}

// --- the low-time warning ---

class ChessWarning : public Chess {
  protected:
    // Six seconds a side with a warning at three, so each clock reaches its warning within a few
    // passes.
    void SetUp() override {
        Chess::SetUp();
        set_times(0, 6, 0, 6);
        g_settings.chess_warn_seconds = 3;
    }
};

TEST_F(ChessWarning, OneBeepAMoveAndRedDigitsUntilTheMoveEnds) {
    start(0);
    play(2000);
    EXPECT_EQ(fake.warning_beeps, 0) << "at 4 s left";
    EXPECT_FALSE(chess_warning_shown(0));
    // The shown seconds are rounded down: 3500 ms left reads as 3 and already warns, while exactly
    // 4 s did not.
    play(500);
    EXPECT_EQ(text(0), "3");
    EXPECT_EQ(fake.warning_beeps, 1);
    EXPECT_TRUE(chess_warning_shown(0));
    EXPECT_EQ(fake.beeps, 0) << "the exclamation, not the alarm's beep";
    play(1000);
    EXPECT_EQ(fake.warning_beeps, 1) << "once in a move";
    EXPECT_TRUE(chess_warning_shown(0));

    fake.view_invalidations.clear();
    // Called without the fixture's pump, so the checks see what the move does at once, before
    // posted commands run. The list was emptied just above so that it holds this move's redraw
    // alone.
    chess_move();
    EXPECT_FALSE(chess_warning_shown(0));
    EXPECT_EQ(fake.view_invalidations, std::vector<uint32_t>{1u}) << "White's digits redrawn";
    pump();
    play(1000);
    EXPECT_FALSE(chess_warning_shown(1)) << "Black at 5 s";
    play(1500);
    EXPECT_EQ(fake.warning_beeps, 2);
    EXPECT_TRUE(chess_warning_shown(1));
    move();
    // White has used 3.5 s of the 6, so the clock restarts with 2.5 s left. The once-a-move limit
    // is lifted with the new move, and the warning sounds again.
    play(1000);
    EXPECT_EQ(fake.warning_beeps, 3) << "White's next move starts below the warning";
    EXPECT_TRUE(chess_warning_shown(0));
    EXPECT_FALSE(chess_warning_shown(1));
}

TEST_F(ChessWarning, SilentUnderMuteStillRed) {
    // Mute holds back the sound only; the red digits at 3 s left must still appear.
    g_settings.mute = 1;
    start(0);
    play(3000);
    EXPECT_EQ(fake.warning_beeps, 0);
    EXPECT_TRUE(chess_warning_shown(0));
}

TEST_F(ChessWarning, OffWithZeroSeconds) {
    g_settings.chess_warn_seconds = 0;
    start(0);
    // One second is left here, well under the fixture's usual three, so silence shows that 0 turns
    // the warning off.
    play(5000);
    EXPECT_EQ(fake.warning_beeps, 0);
    EXPECT_FALSE(chess_warning_shown(0));
}

// The hourglass's waiting clock counts up through the warning's seconds without one.
TEST_F(ChessWarning, NotForTheHourglassCountingUpClock) {
    set_times(1, 0, 0, 1);
    g_settings.chess_hourglass = 1;
    start(0);
    play(2000);
    // The checks below mean something only if Black's clock is counting up. It went from 1 s to 3
    // s, a value that would warn on a clock counting down.
    ASSERT_TRUE(counts_up(1));
    EXPECT_EQ(shown(1), 3000u);
    EXPECT_EQ(fake.warning_beeps, 0);
    EXPECT_FALSE(chess_warning_shown(1));
    play(2000);
    move(); // Black's clock now counts down from 5 s
    // From 5 s down to 2.5 s the clock passes several warned values, yet beeps once.
    play(2500);
    EXPECT_EQ(fake.warning_beeps, 1);
    EXPECT_TRUE(chess_warning_shown(1));
    EXPECT_FALSE(chess_warning_shown(0));
}

// The warned clock's digits are red in the view's own colours; a theme's colours have no red,
// so there the clock takes the highlight pair.
TEST_F(ChessWarning, TheWarnedClockIsDrawnRedOrHighlighted) {
    // The checks below show the order: the first colour is the window's background, the last two
    // are the highlight's background and text.
    constexpr SystemColours kTheme = {0x000000, 0xFFFFFF, 0x00FFFF, 0x800000};
    g_settings.text_colour[0] = 0x0000C0C0;
    g_settings.back_colour[0] = 0x00600000;
    start(0);
    play(3000);
    ASSERT_TRUE(chess_warning_shown(0));
    ViewColours own = view_colours(0);
    EXPECT_EQ(own.text, kWarningRed);
    EXPECT_EQ(own.area, 0x00600000u);
    set_high_contrast(true, kTheme);
    ViewColours theme = view_colours(0);
    EXPECT_EQ(theme.area, 0x00FFFFu);
    EXPECT_EQ(theme.text, 0x800000u);
    EXPECT_EQ(view_colours(1).area, 0x000000u) << "the waiting clock keeps the theme's window";
    // The theme is switched off again before the last check, so that the view's own colours return
    // and no later test inherits the theme.
    set_high_contrast(false, {});
    move();
    EXPECT_EQ(view_colours(0).text, 0x0000C0C0u) << "the move ends the red";
}

// --- the time-out's action ---

TEST_F(Chess, ATimeOutPerformsTheChessClocksOwnAction) {
    struct Case {
        uint32_t kind;
        const char* file;
        const char* action; // nullptr: a beep
    };
    // The first case names a file but has kind 0, which must beep and leave the file alone; only
    // kind 3 opens it.
    const Case cases[] = {{0, "C:\\flag.bat", nullptr}, {3, "C:\\flag.bat", "open C:\\flag.bat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        for (uint32_t v = 0; v < 2; ++v) {
            // Both views get an alarm of their own with another file. If the time-out used the
            // view's alarm, view.bat would turn up among the actions.
            g_settings.alarm_kind[v] = 3;
            std::strcpy(g_settings.alarm_file[v], "C:\\view.bat");
        }
        g_settings.chess_alarm_kind = c.kind;
        std::strcpy(g_settings.chess_alarm_file, c.file);
        set_times(0, 2, 0, 2);
        start(0);
        // Ten passes are 5 s, more than the 2 s on the clock. The cap makes a clock that never
        // runs out fail at the next check instead of looping for ever.
        for (int i = 0; i < 10 && state(0) != 1; ++i)
            play(500);
        ASSERT_EQ(state(0), 1u);
        // Exactly one alarm thread may be waiting, the one for the player whose time ran out.
        EXPECT_EQ(fake_run_deferred_threads(), 1);
        if (c.action) {
            EXPECT_EQ(fake.actions, std::vector<std::string>{c.action});
        } else {
            EXPECT_TRUE(fake.actions.empty());
            EXPECT_EQ(fake.beeps, 1);
        }
        EXPECT_EQ(g_app.chess_mode, 0u);
        // The chess dialog opens again by way of the main thread, so it is recorded only once the
        // posted work has run.
        pump();
        EXPECT_EQ(fake.opened, std::vector<std::string>{"chess"});
    }
}

} // namespace
