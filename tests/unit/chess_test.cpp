/*
 * Plays whole two-clock games against faked time and a faked window, then checks the logic behind
 * the chess options dialog. Settings go into g_settings first and the start turns them into the
 * two views' totals, so a test that sets a time or a rule does so before calling start. Simulated
 * time then passes, and a move posts commands whose effect shows once they have been pumped. View
 * 0 is the left clock and view 1 the right, while start takes the colour of the left player, 0 for
 * White and 1 for Black. The settings, the application state and the fake are shared globals, so a
 * loop that plays several games resets them before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/message_box.h"
#include "core/states.h"
#include "engine/alarm.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "options/chess_options.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "chess_fixture.h"

namespace {

// Minimised, the title shows the clock of the player to move, whatever the move's steps do with
// the current view meanwhile: here an hourglass game with a delay.
TEST_F(Chess, TheMinimisedTitleShowsThePlayerToMoveThroughout) {
    // Unequal times keep the two clocks' texts apart. With equal ones, a title taken from the
    // wrong clock could match by chance.
    set_times(5, 0, 3, 0);
    g_settings.chess_hourglass = 1;
    g_settings.chess_use_delay = 1;
    g_settings.chess_delay_seconds = 2;
    g_app.window_mode = 5;
    start(0);
    int checked = 0;
    for (int m = 0; m < 4; ++m) {
        for (uint32_t t = 0; t < 4000; t += 100) {
            // The steps are made by hand, 100 ms at a time, so that the title can be compared
            // after each pass, including those within the delay and just after a move.
            advance(100);
            counting_pass(cs);
            pump();
            uint32_t mover = g_app.chess_turn.load();
            if (fake.title == "Kobu") continue;  // not shown yet
            ++checked;
            ASSERT_EQ(fake.title, text(mover))
                << "move " << m << ", " << t << " ms in: the title shows the other clock";
        }
        move();
    }
    // Four moves of 40 steps make 160 passes. Requiring more than 100 comparisons keeps the skip
    // above from letting the test succeed with hardly a title checked.
    EXPECT_GT(checked, 100);
}

TEST_F(Chess, LeftWhiteRunsFirstAndEachMovePassesTheClock) {
    start(0);
    EXPECT_EQ(g_app.chess_mode, 2u);
    EXPECT_EQ(g_settings.extra_views, 1u);
    EXPECT_TRUE(running(0));
    EXPECT_FALSE(running(1));
    EXPECT_EQ(g_app.chess_turn, 0u) << "the arrow points left";

    // Five minutes less 3 s is 04:57. The right clock must not run meanwhile, which the exact
    // values after the next move confirm.
    play(3000);
    EXPECT_EQ(text(0), "04:57");
    move();
    EXPECT_FALSE(running(0));
    EXPECT_TRUE(running(1));
    EXPECT_EQ(g_app.chess_turn, 1u);

    // Black's 2 s leave the left clock at 297000 ms and bring the right one to 298000. When the
    // turn returns, the left clock goes on from 297000 and not from its full time.
    play(2000);
    EXPECT_EQ(shown(0), 5 * kMinute - 3000);
    EXPECT_EQ(shown(1), 5 * kMinute - 2000);
    move();
    EXPECT_TRUE(running(0));
    EXPECT_FALSE(running(1));
    EXPECT_EQ(g_app.chess_turn, 0u);
    play(1000);
    EXPECT_EQ(shown(0), 5 * kMinute - 4000);
    EXPECT_EQ(shown(1), 5 * kMinute - 2000);
}

// White moves first wherever White sits, so with Black on the left it is the right clock that
// starts and the turn that begins at 1.
TEST_F(Chess, LeftBlackLetsTheRightClockRunFirst) {
    start(1);
    EXPECT_FALSE(running(0));
    EXPECT_TRUE(running(1));
    EXPECT_EQ(g_app.chess_turn, 1u) << "the arrow points right";
    play(1000);
    move();
    EXPECT_TRUE(running(0));
    EXPECT_FALSE(running(1));
    EXPECT_EQ(g_app.chess_turn, 0u);
}

TEST_F(Chess, TheGameKeepsTheMainWindowsOwnTime) {
    // After start-up the fields are zero while the boxes still show the loaded time.
    g_settings.edit_minutes = 0;
    g_settings.edit_seconds = 0;
    fake_set_time_boxes(0, 0, 7, 8);
    start(0);
    // The boxes win over the zeroed fields: the start must read 7 back into edit_minutes. Taking
    // the fields as the truth would lose the time the user sees.
    EXPECT_EQ(fake.time_boxes[IDC_MINUTES], 7u);
    EXPECT_EQ(fake.time_boxes[IDC_SECONDS], 8u);
    EXPECT_EQ(g_settings.edit_minutes, 7u);
}

TEST_F(Chess, PlayersTimesAreNormalised) {
    struct Case {
        uint32_t minutes, seconds, ms;
    };
    // Minutes are not limited to an hour and seconds may exceed 59: 90:75 is 90 * 60000 + 75 *
    // 1000 = 5475000 ms, and 0:150 is 150000 ms.
    for (Case c : {Case{90, 0, 90 * kMinute}, Case{90, 75, 5475000}, Case{0, 150, 150000}}) {
        SCOPED_TRACE(c.ms);
        fake_reset();
        apply_defaults();
        set_times(c.minutes, c.seconds, 1, 0);
        // Nothing is pumped after this call, so the duration and both totals have to be in place
        // when it returns.
        start_chess_game(0);
        EXPECT_EQ(g_settings.view_duration[0], c.ms);
        EXPECT_EQ(g_app.view_total[0], c.ms);
        EXPECT_EQ(g_app.view_total[1], kMinute);
    }
}

// In an hourglass game both clocks run at once in opposite directions, and a move swaps the
// directions. The sum stays at 120000 ms: 50000 + 70000 after White's 10 s, then 55000 + 65000
// after 5 s of Black's.
TEST_F(Chess, HourglassMovesTheTimeUsedOntoTheOtherClock) {
    set_times(1, 0, 1, 0);
    g_settings.chess_hourglass = 1;
    start(0);
    EXPECT_TRUE(running(0));
    EXPECT_TRUE(running(1));
    EXPECT_FALSE(counts_up(0));
    EXPECT_TRUE(counts_up(1));

    play(10000);
    move();
    EXPECT_EQ(shown(0), 50000u);
    EXPECT_EQ(shown(1), 70000u);
    EXPECT_TRUE(counts_up(0));
    EXPECT_FALSE(counts_up(1));
    play(5000);
    EXPECT_EQ(shown(0), 55000u);
    EXPECT_EQ(shown(1), 65000u);
    EXPECT_EQ(g_app.chess_turn, 1u);
}

TEST_F(Chess, HourglassWithLeftBlackRunsTheRightClockDown) {
    set_times(1, 0, 1, 0);
    g_settings.chess_hourglass = 1;
    start(1);
    play(10000);
    EXPECT_EQ(shown(0), 70000u);
    EXPECT_EQ(shown(1), 50000u);
    EXPECT_TRUE(counts_up(0));
    EXPECT_FALSE(counts_up(1));
}

TEST_F(ChessDelay, EveryMoveBeginsWithFiveStillSeconds) {
    start(0);
    EXPECT_FALSE(running(0));
    EXPECT_FALSE(running(1));
    EXPECT_EQ(g_app.any_view_active, 1u);
    EXPECT_EQ(until_started(0), 5500u) << "the first move is delayed too";
    // The full time is still there once the clock starts running, so the wait costs the player
    // nothing.
    EXPECT_EQ(shown(0), 5 * kMinute);

    play(10000);
    move();
    EXPECT_EQ(g_app.chess_mode, 2u);
    EXPECT_EQ(g_app.chess_turn, 1u);
    EXPECT_EQ(until_started(1), 5500u);
    EXPECT_EQ(shown(0), 5 * kMinute - 10000);
    EXPECT_EQ(shown(1), 5 * kMinute);
}

TEST_F(ChessDelay, ADelayAcrossTheTicksWrapLastsItsLength) {
    // The 32-bit tick count wraps about two seconds into the wait. A deadline five seconds ahead
    // would wrap to 2999, and a plain comparison with the current tick would end the delay at
    // once.
    fake.tick = 0xFFFFFFFFu - 2000;
    start(0);
    EXPECT_EQ(until_started(0), 5500u);
}

TEST_F(ChessDelay, ASecondMoveWithinTheDelayGivesTheMoveBack) {
    start(0);
    until_started(0);
    play(10000);
    move();
    // Two seconds are less than the delay, so Black's clock has not started yet. That is what
    // makes the next call a take-back instead of Black's move, and why Black still has the full
    // five minutes at the end.
    play(2000);
    move();
    EXPECT_EQ(g_app.chess_turn, 0u);
    EXPECT_EQ(until_started(0), 5500u) << "a fresh delay, then the left player again";
    EXPECT_FALSE(running(1));
    EXPECT_EQ(shown(1), 5 * kMinute);
}

TEST_F(ChessDelay, LeftBlackStartsTheRightClockFromItsFullTime) {
    start(1);
    EXPECT_EQ(g_app.chess_turn, 1u);
    EXPECT_EQ(until_started(1), 5500u);
    EXPECT_EQ(shown(1), 5 * kMinute);
    EXPECT_FALSE(counts_up(1));
    play(1000);
    EXPECT_EQ(shown(1), 5 * kMinute - 1000);
    EXPECT_EQ(shown(0), 5 * kMinute);
}

TEST_F(ChessDelay, HourglassStopsBothClocksForTheDelay) {
    set_times(1, 0, 1, 0);
    g_settings.chess_hourglass = 1;
    start(0);
    until_started(0);
    EXPECT_TRUE(running(1));
    play(10000);
    move();
    EXPECT_FALSE(running(0));
    EXPECT_FALSE(running(1));
    EXPECT_EQ(until_started(1), 5500u);
    EXPECT_TRUE(running(0));
    // Time passes between the clocks only while they run: the 10 s White used have moved across,
    // but nothing from the delay before Black's turn.
    EXPECT_EQ(shown(0), 50000u);
    EXPECT_EQ(shown(1), 70000u);
    EXPECT_TRUE(counts_up(0));
    EXPECT_FALSE(counts_up(1));
}

TEST_F(Chess, ATimeOutNamesThePlayerEndsTheGameAndReopensTheOptions) {
    struct Case {
        uint32_t hourglass;
        uint32_t loser;
        const char* text;
    };
    for (Case c :
         {Case{0, 0, "Time has expired for Alice"}, Case{1, 1, "Time has expired for Bob"}}) {
        SCOPED_TRACE(c.text);
        fake_reset();
        apply_defaults();
        std::strcpy(g_settings.chess_left_name, "Alice");
        std::strcpy(g_settings.chess_right_name, "Bob");
        g_settings.chess_hourglass = c.hourglass;
        set_times(0, 3, 0, 3);
        start(0);
        // Bob sits on the right, so White has to move before Bob's clock can run down.
        if (c.loser == 1) move();
        // Twenty steps of 500 ms allow 10 s for a 3 s clock. The bound turns a clock that does not
        // expire into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && state(c.loser) != 1; ++i)
            play(500);
        ASSERT_EQ(state(c.loser), 1u);
        EXPECT_EQ(text(c.loser), "0");

        // The time-out message is left to a deferred thread, which the fake holds back until this
        // call. Chess mode ends with the message, but stopping the other clock and reopening the
        // options wait for the pump below. In the hourglass case the other clock is still counting
        // up until then.
        EXPECT_EQ(fake_run_deferred_threads(), 1);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_STREQ(fake.messages[0].msg_line2, c.text);
        EXPECT_EQ(g_app.chess_mode, 0u);
        pump();
        EXPECT_FALSE(running(0));
        EXPECT_FALSE(running(1)) << "the other clock was stopped too";
        EXPECT_EQ(fake.opened, std::vector<std::string>{"chess"});
    }
}

TEST_F(Chess, TheChessCommandOpensTheOptionsOnlyInNormalModeWithoutABox) {
    g_app.modal_open = 1;
    run_command(CMD_CHESS);
    EXPECT_TRUE(fake.opened.empty());

    // During a game the command means leaving chess mode, so the first call opens nothing. The
    // second finds normal mode and opens the options.
    g_app.modal_open = 0;
    start(0);
    run_command(CMD_CHESS);
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_EQ(g_app.chess_mode, 0u);
    EXPECT_TRUE(running(0)) << "leaving chess mode leaves the clocks alone";

    run_command(CMD_CHESS);
    EXPECT_EQ(fake.opened, std::vector<std::string>{"chess"});
}

// --- increment, Bronstein delay, move count ---

TEST_F(Chess, AnIncrementFollowsEveryMoveTheFirstTooAndShowsAtOnce) {
    g_settings.chess_increment_seconds = 2;
    start(0);
    play(3000);
    // chess_move alone leaves its commands in the queue, so their order can be read. The stop must
    // come before the credit, because the time a move used is known only when its clock has
    // stopped.
    chess_move();
    EXPECT_EQ(posted_commands(),
              (std::vector<uint32_t>{CMD_START_STOP, CMD_CHESS_CREDIT, CMD_CHESS_RIGHT}))
        << "the mover's clock stops, gains, and only then the other starts";
    SetUp();
    g_settings.chess_increment_seconds = 2;
    start(0);
    play(3000);
    move();
    // 300000 - 3000 + 2000 = 299000 ms, which reads 04:59. The text must be redrawn by the credit
    // itself, since a stopped clock gets no further tick to do it.
    EXPECT_EQ(shown(0), 5 * kMinute - 3000 + 2000);
    EXPECT_EQ(text(0), "04:59") << "shown before any tick";
    EXPECT_TRUE(running(1));
    EXPECT_EQ(shown(1), 5 * kMinute) << "the other clock gains nothing";

    play(1000);
    move();
    EXPECT_EQ(shown(1), 5 * kMinute - 1000 + 2000);
    EXPECT_EQ(text(1), "05:01");
    play(500);
    EXPECT_EQ(shown(0), 5 * kMinute - 1000 - 500);
}

TEST_F(Chess, AnIncrementGoesToWhiteFirstWhenWhiteIsOnTheRight) {
    g_settings.chess_increment_seconds = 5;
    start(1);
    play(1000);
    move();
    // 300000 - 1000 + 5000 = 304000 ms: a gain may lift a clock above its starting time.
    EXPECT_EQ(shown(1), 5 * kMinute + 4000);
    EXPECT_EQ(shown(0), 5 * kMinute);
}

TEST_F(Chess, ADamagedIncrementAddsAtMostNinetyNineSecondsAndNeverWraps) {
    // The increment is cut to 99 s before it is used: 10 s less the 1 s played, plus 99 s, gives
    // 108000 ms. Turning the raw value into milliseconds would overflow 32 bits.
    g_settings.chess_increment_seconds = 0xFFFFFFFFu;
    set_times(0, 10, 0, 10);
    start(0);
    play(1000);
    move();
    EXPECT_EQ(shown(0), 9000u + 99000u);

    SetUp();
    g_settings.chess_increment_seconds = 0xFFFFFFFFu;
    start(0);
    // The credit raises the view's total, and the time shown is that total less the time run.
    // Adding 99000 here would wrap round to 98499, so the total has to stop at 0xFFFFFFFF; with
    // 1000 ms run, the clock shows 1000 less than that.
    g_app.view_total[1] = 0xFFFFFFFFu - 500;  // the longest count, nearly
    move();
    play(1000);
    move();
    EXPECT_EQ(g_app.view_total[1], 0xFFFFFFFFu);
    EXPECT_EQ(shown(1), 0xFFFFFFFFu - 1000);
}

// With delay kind 1 the clock starts at once, and the move afterwards gets back the time it used,
// up to three seconds. The simple kind holds the clock still before it starts instead.
class ChessBronstein : public Chess {
  protected:
    void SetUp() override {
        Chess::SetUp();
        g_settings.chess_use_delay = 1;
        g_settings.chess_delay_seconds = 3;
        g_settings.chess_delay_kind = 1;
    }
};

TEST_F(ChessBronstein, AMoveGetsBackTheTimeItUsedUpToTheDelay) {
    struct Case {
        uint32_t used_ms, increment, after_ms;
    };
    // The result is the full time less the time used, plus the smaller of that time and 3000 ms,
    // plus the increment. For 5000 ms and an increment of 2 that is 300000 - 5000 + 3000 + 2000 =
    // 300000.
    const Case cases[] = {{1000, 0, 5 * kMinute},        {3000, 0, 5 * kMinute},
                          {5000, 0, 5 * kMinute - 2000}, {5000, 2, 5 * kMinute},
                          {1000, 2, 5 * kMinute + 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used_ms << " ms, increment " << c.increment);
        SetUp();
        g_settings.chess_increment_seconds = c.increment;
        start(0);
        EXPECT_TRUE(running(0)) << "no still seconds: the clock runs from the start of the move";
        play(c.used_ms);
        EXPECT_EQ(shown(0), 5 * kMinute - c.used_ms);
        move();
        EXPECT_EQ(shown(0), c.after_ms);
        EXPECT_TRUE(running(1));
        // Black's move is measured from Black's own start, not from the game's.
        play(2000);
        // Black used 2000 ms and gets all of it back. Measured from the start of the game it would
        // be at least 3000 ms, and the refund would be 1000 too much.
        move();
        EXPECT_EQ(shown(1), 5 * kMinute + c.increment * 1000);
        EXPECT_TRUE(running(0));
    }
}

TEST_F(ChessBronstein, TheTimeUsedIsTheClocksOwnUpToItsStop) {
    start(0);
    play(1000);
    chess_move();
    // The clock runs 1040 ms in all and must get 1040 back. A refund measured when the move was
    // made would leave it 40 ms short.
    advance(40);  // the main thread reaches the stop a little later
    pump();
    EXPECT_EQ(shown(0), 5 * kMinute) << "what the clock ran until its stop comes back";
}

TEST_F(Chess, TheHourglassIgnoresTheIncrementAndTheDelaysKind) {
    struct Case {
        uint32_t use_delay;
        const char* what;
    };
    for (Case c : {Case{0, "no delay"}, Case{1, "a delay, which stays simple"}}) {
        SCOPED_TRACE(c.what);
        fake_reset();
        apply_defaults();
        set_times(1, 0, 1, 0);
        g_settings.chess_hourglass = 1;
        g_settings.chess_increment_seconds = 5;
        g_settings.chess_delay_kind = 1;
        g_settings.chess_use_delay = c.use_delay;
        g_settings.chess_delay_seconds = 2;
        start(0);
        // Without a delay the clock is already running and the loop ends at once. With one, it
        // waits for the start, so that the 10 s played next all count.
        for (int i = 0; i < 10 && !running(0); ++i)
            play(500);
        play(10000);
        move();
        EXPECT_EQ(shown(0), 50000u);
        EXPECT_EQ(shown(1), 70000u);
        if (c.use_delay) {
            // 1500 ms lie within the 2 s delay. Kind 1 would have started the clocks straight
            // away, so finding both still shows that the kind was ignored.
            play(1500);
            EXPECT_FALSE(running(0) || running(1)) << "both clocks wait out the delay";
        }
    }
}

TEST_F(ChessDelay, ASimpleDelayWithAnIncrementStillWaitsAndTheTakeBackTakesTheGainBack) {
    g_settings.chess_increment_seconds = 2;
    start(0);
    until_started(0);
    play(10000);
    move();
    // The credit brings the left clock from 290000 to 292000 ms, and the take-back below returns
    // it to 290000. Keeping the gain would let a player collect time by moving and taking back.
    EXPECT_EQ(shown(0), 5 * kMinute - 10000 + 2000);
    EXPECT_EQ(chess_move_number(), 1u);
    play(2000);
    move();  // within the delay: the move is taken back
    EXPECT_EQ(g_app.chess_turn, 0u);
    EXPECT_EQ(shown(0), 5 * kMinute - 10000) << "the gain goes with the move";
    EXPECT_EQ(until_started(0), 5500u) << "a fresh delay, then the left player again";
    EXPECT_EQ(shown(1), 5 * kMinute);

    play(1000);
    move();
    // The first of these moves is Black's side of the delay, so it takes White's move back. The
    // next falls within White's fresh delay, yet counts as a move and not as another take-back.
    // The increment ends up added once: 300000 - 11000 + 2000 = 291000 ms.
    play(1000);
    move();  // taken back
    move();  // and made again
    EXPECT_EQ(g_app.chess_turn, 1u);
    EXPECT_EQ(shown(0), 5 * kMinute - 11000 + 2000);
    EXPECT_EQ(until_started(1), 5500u);
    EXPECT_EQ(shown(1), 5 * kMinute);
}

TEST_F(ChessDelay, AMoveTakenBackBeforeItsCreditCameGetsNone) {
    g_settings.chess_increment_seconds = 2;
    start(0);
    until_started(0);
    play(10000);
    chess_move();
    chess_move();  // the second Space was queued before the first move's commands
    // The commands of both calls are carried out together here. The first move's credit must
    // notice that its move is gone, or the left clock would show 292000 instead of 290000 ms.
    pump();
    EXPECT_EQ(shown(0), 5 * kMinute - 10000);
    EXPECT_EQ(chess_move_number(), 1u);
}

TEST_F(ChessDelay, ASpaceInTheFirstDelayIsWhitesMove) {
    g_settings.chess_increment_seconds = 2;
    start(0);
    play(1000);
    // No move has been made that could be taken back, so this one counts although the clock has
    // not started. White has used nothing and gains the whole 2 s.
    move();
    EXPECT_EQ(g_app.chess_turn, 1u);
    EXPECT_EQ(shown(0), 5 * kMinute + 2000);
    EXPECT_EQ(until_started(1), 5500u);
}

TEST_F(Chess, ATimeOutWithAnIncrementSetStillEndsTheGame) {
    std::strcpy(g_settings.chess_right_name, "Bob");
    g_settings.chess_increment_seconds = 5;
    set_times(0, 3, 0, 3);
    start(0);
    play(1000);
    move();
    for (int i = 0; i < 20 && state(1) != 1; ++i)
        play(500);
    ASSERT_EQ(state(1), 1u) << "a player who does not move runs out, increment or not";
    EXPECT_EQ(text(1), "0");
    // White had 3000 - 1000 + 5000 = 7000 ms after moving. Black's clock gets no such gain, as the
    // credit comes with a move and Black makes none.
    EXPECT_EQ(shown(0), 7000u);

    EXPECT_EQ(fake_run_deferred_threads(), 1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line2, "Time has expired for Bob");
    EXPECT_EQ(g_app.chess_mode, 0u);
    pump();
    EXPECT_EQ(fake.opened, std::vector<std::string>{"chess"});
}

TEST_F(Chess, TheMoveNumberGoesUpAfterBlacksMove) {
    for (uint32_t left_colour : {0u, 1u}) {
        SCOPED_TRACE(left_colour);
        SetUp();
        start(left_colour);
        std::vector<uint32_t> numbers = {chess_move_number()};
        for (int i = 0; i < 5; ++i) {
            play(500);
            move();
            numbers.push_back(chess_move_number());
        }
        // The number starts at 1 and rises after every second move, when Black has answered,
        // whichever side Black sits on.
        EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 1, 2, 2, 3, 3}));
    }
}

// --- the options dialog's logic ---

TEST(ChessOptionsValues, DialogNumbers) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Blanks around a number are accepted, but the rest must be digits throughout: "12a" gives 0,
    // not 12. A value too large for 32 bits also gives 0 instead of wrapping, so 4294967295 is the
    // largest that is read.
    const Case cases[] = {{"12", 12},        {" 7 ", 7}, {"0", 0},  {"", 0},
                          {"abc", 0},        {"12a", 0}, {"-3", 0}, {"4294967295", 0xFFFFFFFFu},
                          {"4294967296", 0}, {"1 2", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dialog_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(ChessOptionsValues, ColoursAreAlwaysOpposite) {
    EXPECT_EQ(other_colour(kColourWhite), kColourBlack);
    EXPECT_EQ(other_colour(kColourBlack), kColourWhite);
    EXPECT_STREQ(kChessColourNames[other_colour(kColourWhite)], "Black");
}

TEST(ChessOptionsValues, ChangeOffersTheFileChooserForSingleFiles) {
    // Kinds 1 and 3 name a single file. Kind 0 is a beep and needs none, and kind 2 works on a
    // folder, so neither offers the file chooser.
    const bool file[kChessKindCount] = {false, true, false, true, false};
    for (uint32_t kind = 0; kind < kChessKindCount; ++kind)
        EXPECT_EQ(alarm_kind_chooses_file(kind), file[kind]) << kAlarmKindNames[kind];
}

class ChessOptions : public EngineTest {
  protected:
    // These are members and not locals of entries(), so the pointers from c_str() stay valid while
    // a test uses the result. Both are longer than what is stored, 15 and 599 characters, so that
    // the cutting shows.
    std::string long_name = std::string(20, 'n');
    std::string long_file = std::string(700, 'f');
    ChessEntries entries() {
        return {"Ann", long_name.c_str(), "90", "75", "x", "30", "8", long_file.c_str(), 1, 1, 1,
                "7", 1};
    }
};

TEST_F(ChessOptions, EnablingFollowsTheKindAndTheDelay) {
    for (uint32_t kind = 0; kind < kChessKindCount; ++kind) {
        chess_kind_selected(static_cast<int32_t>(kind));
        EXPECT_EQ(chess_options_enabling(0).file, kind != 0) << kind;
    }
    // The loop has left the last kind selected, and -1 stands for an empty selection. It must not
    // be stored as a kind.
    chess_kind_selected(-1);
    EXPECT_EQ(g_settings.chess_alarm_kind, kChessKindCount - 1) << "no selection changes nothing";
    chess_delay_ticked(1);
    EXPECT_TRUE(chess_options_enabling(0).delay);
    chess_delay_ticked(0);
    EXPECT_FALSE(chess_options_enabling(0).delay);
}

TEST_F(ChessOptions, TheHourglassGreysTheIncrementAndTheDelaysKind) {
    struct Case {
        uint32_t use_delay, hourglass;
        bool delay, kind, increment;
    };
    // The delay field follows its tick alone, the increment needs the hourglass off, and the
    // delay's kind needs both the tick and no hourglass.
    for (Case c : {Case{0, 0, false, false, true}, Case{1, 0, true, true, true},
                   Case{1, 1, true, false, false}, Case{0, 1, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.use_delay << " hourglass " << c.hourglass);
        chess_delay_ticked(c.use_delay);
        ChessEnabling on = chess_options_enabling(c.hourglass);
        EXPECT_EQ(on.delay, c.delay) << "the simple delay still goes with the hourglass";
        EXPECT_EQ(on.delay_kind, c.kind);
        EXPECT_EQ(on.increment, c.increment);
    }
}

// The chess options closing while an alarm's box stays open: the box still counts, so the chess
// command still waits for it.
TEST_F(Chess, ModalWindowsAreCountedOneByOne) {
    begin_modal();  // the alarm's box
    {
        ModalScope chess_options;
        chess_options_opened();
        chess_options_revert(0);
    }
    // Closing the options takes the count back to 1, for the alarm's box. A plain flag would have
    // been cleared here, and the command below would open the options over that box.
    EXPECT_EQ(g_app.modal_open, 1u);
    run_command(CMD_CHESS);
    EXPECT_TRUE(fake.opened.empty()) << "not over the box";
    end_modal();
    EXPECT_EQ(g_app.modal_open, 0u);
    run_command(CMD_CHESS);
    EXPECT_EQ(fake.opened, std::vector<std::string>{"chess"});
}

TEST_F(ChessOptions, OpeningStopsEveryCountdown) {
    g_app.current_view = 0;
    toggle_view(0);
    // State 10 is a running countdown and 0 a stopped one. The assertion makes sure there is
    // something to stop.
    ASSERT_EQ(state(0), 10u);
    chess_options_opened();
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(g_app.any_view_active, 0u);
}

TEST_F(ChessOptions, StoringCutsNamesAndFilesAndReadsNonNumbersAsZero) {
    store_chess_entries(entries());
    EXPECT_STREQ(g_settings.chess_left_name, "Ann");
    EXPECT_EQ(std::string(g_settings.chess_right_name), std::string(15, 'n'));
    EXPECT_EQ(std::string(g_settings.chess_alarm_file), std::string(599, 'f'));
    EXPECT_EQ(g_settings.chess_left_minutes, 90u);
    // The seconds are stored as typed, here 75. They are carried into the total when a game
    // starts, not when the entries are stored.
    EXPECT_EQ(g_settings.chess_left_seconds, 75u);
    EXPECT_EQ(g_settings.chess_right_minutes, 0u);
    EXPECT_EQ(g_settings.chess_right_seconds, 30u);
    EXPECT_EQ(g_settings.chess_delay_seconds, 8u);
    EXPECT_EQ(g_settings.chess_use_delay, 1u);
    EXPECT_EQ(g_settings.chess_hourglass, 1u);
    EXPECT_EQ(g_settings.start_in_chess_mode, 1u);
    EXPECT_EQ(g_settings.chess_increment_seconds, 7u);
    EXPECT_EQ(g_settings.chess_delay_kind, 1u);
}

TEST_F(ChessOptions, TheIncrementIsAtMostNinetyNineAndAnUnknownKindIsSimple) {
    struct Case {
        const char* increment;
        int32_t kind;
        uint32_t stored_increment, stored_kind;
    };
    // 150 is cut to 99, while text that is no number becomes 0. For the kind, -1 and 2 both fall
    // back to 0, and 1 is kept.
    for (Case c : {Case{"150", -1, 99, 0}, Case{"abc", 2, 0, 0}, Case{" 99 ", 0, 99, 0},
                   Case{"0", 1, 0, 1}}) {
        SCOPED_TRACE(c.increment);
        ChessEntries e = entries();
        e.increment_seconds = c.increment;
        e.delay_kind = c.kind;
        store_chess_entries(e);
        EXPECT_EQ(g_settings.chess_increment_seconds, c.stored_increment);
        EXPECT_EQ(g_settings.chess_delay_kind, c.stored_kind);
    }
}

TEST_F(ChessOptions, StartStoresAndStartsTheGameWithTheLeftColour) {
    chess_options_opened();
    ChessEntries e = entries();
    // With the delay on, White's clock would still be waiting after the pump, and in an hourglass
    // game the left clock would run as well. Both are switched off so that the two states checked
    // at the end are definite.
    e.use_delay = 0;
    e.hourglass = 0;
    store_chess_entries(e);
    chess_options_begin_game(kColourBlack);
    EXPECT_EQ(g_app.modal_open, 0u);
    EXPECT_EQ(g_app.chess_mode, 2u);
    EXPECT_EQ(g_app.view_total[0], 5475000u);
    pump();
    EXPECT_EQ(state(1), 10u) << "White, on the right, moves first";
    EXPECT_EQ(state(0), 0u);
}

TEST_F(ChessOptions, RevertKeepsOnlyTheStartUpChoice) {
    chess_options_opened();
    // The argument is the start-up choice, which is stored even though the dialog is dismissed.
    // The names and times keep their defaults, and a later call with 0 clears the choice again.
    chess_options_revert(1);
    EXPECT_EQ(g_settings.start_in_chess_mode, 1u);
    EXPECT_EQ(g_app.modal_open, 0u);
    EXPECT_EQ(g_app.chess_mode, 0u);
    EXPECT_STREQ(g_settings.chess_left_name, "White");
    EXPECT_EQ(g_settings.chess_left_minutes, 60u);
    EXPECT_TRUE(fake_take_commands().empty()) << "nothing starts";
    chess_options_revert(0);
    EXPECT_EQ(g_settings.start_in_chess_mode, 0u);
}

TEST_F(ChessOptions, TestPerformsTheDialogsActionOnce) {
    // Kind 2 picks its sound from a folder. With a single file in it, the expected action is
    // settled however the pick is made.
    fake.folders["C:\\Music/*.*"] = {"a.wav"};
    fake_set_file("C:\\Music\\a.wav", "RIFF");
    struct Case {
        uint32_t kind;
        const char* file;
        const char* action; // nullptr: a beep
    };
    const Case cases[] = {{0, "", nullptr},
                          {1, "C:\\b.mp3", "media C:\\b.mp3"},
                          {2, "C:\\Music", "wave C:\\Music\\a.wav"},
                          {3, "C:\\run.bat", "open C:\\run.bat"}};
    for (const Case& c : cases) {
        fake.actions.clear();
        fake.beeps = 0;
        chess_test_action(c.kind, c.file);
        if (c.action)
            EXPECT_EQ(fake.actions, std::vector<std::string>{c.action});
        else
            EXPECT_EQ(fake.beeps, 1);
        EXPECT_EQ(g_app.action_kind_now, 0u) << "the action in use is left to the alarm";
    }
    EXPECT_EQ(g_settings.chess_alarm_kind, 0u) << "Test stores nothing";
    stop_sound();

    // Muting holds back the test action as well, even for kind 3, which opens a file instead of
    // playing a sound.
    g_settings.mute = 1;
    fake.actions.clear();
    chess_test_action(3, "C:\\run.bat");
    EXPECT_TRUE(fake.actions.empty());
}

} // namespace
