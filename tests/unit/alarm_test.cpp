/*
 * Drives alarms on a fake clock, from the end of a count to the view's final state. Half-second
 * passes of `counting_pass` run a view to its end; the alarm thread this starts is parked in
 * `fake.deferred_threads` until the test runs it. An alarm window blocks that thread, so
 * `fake.answer` both stands for the user and runs the passes that would go on meanwhile. Without a
 * window the thread returns and the test makes those passes itself. Settings and `g_app` are
 * global, so loops over several cases call `SetUp` again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <cstring>
#include <thread>

#include "core/states.h"
#include "engine/alarm.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "options/options_logic.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"

namespace {

class Alarm : public EngineTest {
protected:
    // Carried from one pass to the next, and not renewed when a test calls `SetUp` again.
    CountingState cs;
    std::vector<uint32_t> states;  // view 0's state after every pass while the window is open

    void SetUp() override {
        EngineTest::SetUp();
        // Kind 3 opens the file, which leaves one "open" entry in `fake.actions` for each
        // performance; `performances()` counts these.
        g_settings.alarm_kind[0] = 3;
        std::strcpy(g_settings.alarm_file[0], "C:\\run.bat");
    }
    void pass_for(uint32_t ms) {
        // Time moves in steps of 500 ms, so a length that is not a multiple is rounded up: 7500
        // makes 15 passes, 7600 makes 16.
        for (uint32_t t = 0; t < ms; t += 500) {
            advance(500);
            counting_pass(cs);
            states.push_back(state(0));
        }
    }
    // Runs the view to its end; the alarm thread is left waiting to be run.
    void run_to_end(uint32_t v, uint32_t seconds) {
        // These passes are not added to `states`, so the recorded list begins with the alarm's own
        // steps. The loop leaves on whatever state replaces 10: 1 after a short or stopping count,
        // 11 after a longer one that restarts.
        start_view(v, seconds);
        while (state(v) == 10) {
            advance(500);
            counting_pass(cs);
        }
    }
    // The alarm window stays open while `open_ms` of passes run, then OK is pressed.
    void answer_after(uint32_t open_ms) {
        // `open_ms` is captured by value because the answer runs long after this method has
        // returned.
        fake.answer = [this, open_ms](const MessageRequest&) {
            pass_for(open_ms);
            return kResultOk;
        };
    }
    int performances() {
        return static_cast<int>(
            std::count(fake.actions.begin(), fake.actions.end(), "open C:\\run.bat"));
    }
    // Runs the alarm threads as they are started. While one waits for its turn the counting
    // thread's passes go on, as they would beside it; one that waits for ever fails the test.
    void run_alarms() {
        int waits = 0;
        fake.on_sleep = [this, &waits] {
            // Throwing out of the sleep is what breaks the alarm's waiting loop; a plain failed
            // expectation would leave it looping.
            if (++waits > 400) throw std::runtime_error("an alarm waits for its turn for ever");
            counting_pass(cs);
        };
        fake_run_deferred_threads();
        // The hook refers to the local `waits`, so it has to go before this method returns.
        fake.on_sleep = nullptr;
    }
    std::vector<uint32_t> distinct_states() {
        std::vector<uint32_t> out;
        // Only neighbouring equal states are merged: 2, 2, 3, 3, 2 becomes 2, 3, 2, which keeps a
        // flash visible as a flash.
        for (uint32_t s : states)
            if (out.empty() || out.back() != s) out.push_back(s);
        return out;
    }
};

TEST_F(Alarm, RestartedViewWithRepeatSteps11To14ThenRuns) {
    g_settings.auto_restart[0] = 1;
    g_settings.repeat_sound[0] = 1;
    run_to_end(0, 10);
    EXPECT_EQ(state(0), 11u);
    answer_after(8000);
    EXPECT_EQ(fake_run_deferred_threads(), 1);
    EXPECT_EQ(distinct_states(), (std::vector<uint32_t>{11, 12, 13, 14, 10}));
    // One performance as the alarm begins and one for each of the four changes of state, 11 to 12,
    // 13, 14 and back to 10.
    EXPECT_EQ(performances(), 5);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line2, "The Kobu is Done");
    EXPECT_EQ(fake.messages[0].msg_close_seconds, 3u);
    EXPECT_EQ(g_app.alarm_view, kNoView);
    EXPECT_EQ(g_app.alarm_thread_busy, 0u);
}

TEST_F(Alarm, ShortCountAtTimeEndStepsOneToSixThenStops) {
    g_settings.auto_restart[0] = 1;
    g_settings.repeat_sound[0] = 1;
    // The settings are those of the test above; the length alone differs. A count of 2 s takes the
    // steps 1 to 6 and ends stopped, where one of 10 s takes 11 to 14 and runs on.
    run_to_end(0, 2);
    EXPECT_EQ(state(0), 1u);
    answer_after(10000);
    fake_run_deferred_threads();
    EXPECT_EQ(distinct_states(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(performances(), 7);
}

TEST_F(Alarm, OffFlashesUntilTheWindowClosesThenReloads) {
    g_settings.repeat_sound[0] = 1;
    g_settings.show_window = 1;
    run_to_end(0, 3);
    // 42 differs from the 3 s just counted, so the total at the end shows whether the view was
    // loaded from the boxes or kept its old time.
    fake_set_time_boxes(0, 0, 0, 42);
    answer_after(7500);
    fake_run_deferred_threads();
    std::vector<uint32_t> seen = distinct_states();
    ASSERT_GE(seen.size(), 5u);
    // Just the first five are compared, because states 2 and 3 go on alternating for as long as
    // the window is open.
    EXPECT_EQ(std::vector<uint32_t>(seen.begin(), seen.begin() + 5),
              (std::vector<uint32_t>{1, 2, 3, 2, 3}));
    // The first pass only marks the time, so four steps fit in the 7.5 s.
    EXPECT_EQ(performances(), 1 + 4);
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(g_app.view_total[0], 42000u) << "reloaded from the time boxes";
    EXPECT_EQ(g_app.alarm_view, kNoView);
}

TEST_F(Alarm, NeitherFlashNorRepeatEndsAtTheFirstStep) {
    g_settings.flash_display[0] = 0;
    g_settings.show_window = 0;
    g_settings.auto_restart[0] = 1;
    run_to_end(0, 10);
    fake_run_deferred_threads();
    // No window means that the alarm thread has already returned; the remaining step is taken by
    // the counting passes. It goes from 11 straight to 10 and performs nothing more.
    pass_for(2500);
    EXPECT_EQ(distinct_states(), (std::vector<uint32_t>{11, 10}));
    EXPECT_EQ(performances(), 1);
    EXPECT_TRUE(fake.messages.empty()) << "show_window off and not mode 2: no window";
}

TEST_F(Alarm, RestartModesEndStates) {
    struct Case {
        uint32_t mode, show_window, end_state;
        bool window_shown;
    };
    const Case cases[] = {
        {0, 0, 0, false},  // stopped and reloaded at once
        {2, 0, 10, true},  // shown even with the window option off; runs again on OK
        {3, 1, 0, true},   // stays at "0"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case needs fresh settings, messages and view states, since the counts below are
        // absolute.
        SetUp();
        g_settings.auto_restart[0] = c.mode;
        g_settings.show_window = c.show_window;
        run_to_end(0, 5);
        // The count was 5 s and the boxes now say 9, so the text tells the outcomes apart: "9" is
        // a reloaded view, "0" one that kept its ended clock.
        fake_set_time_boxes(0, 0, 0, 9);
        int invalidations_before = fake.invalidations;
        fake_run_deferred_threads();
        EXPECT_EQ(state(0), c.end_state);
        EXPECT_EQ(fake.messages.size(), c.window_shown ? 1u : 0u);
        const char* expected_text = c.mode == 0 ? "9" : c.mode == 2 ? "9" : "0";
        EXPECT_EQ(text(0), expected_text);
        // Mode 2 is left out because its view is running again, not stopped.
        if (c.mode != 2) {
            EXPECT_GT(fake.invalidations, invalidations_before)
                << "the stopped view is repainted in its normal colours";
        }
    }
}

// Minimised, the title follows every change of state, and with no view running reads "Kobu";
// in the tray the tip does the same.
TEST_F(Alarm, TheMinimisedTitleAndTheTipFollowEveryChangeOfState) {
    for (uint32_t mode : {window_phase::kMinimised, window_phase::kInTray}) {
        SCOPED_TRACE(mode);
        SetUp();
        g_settings.show_window = 1;
        g_app.window_mode = mode;
        bool tray = mode == window_phase::kInTray;
        // Pending messages are handled before the title or the tip is read, so each check sees the
        // text after the last command or pass has taken effect.
        auto shown = [&] {
            pump();
            return tray ? fake.tray_tip : fake.title;
        };
        const std::string none = tray ? "Kobu 1.5" : "Kobu";

        run_to_end(0, 4);
        EXPECT_EQ(shown(), none) << "the end of the count";
        answer_after(1000);
        fake_run_deferred_threads();
        EXPECT_EQ(shown(), none) << "the alarm window's OK";

        start_view(0, 30);
        advance(2000);
        counting_pass(cs);
        // 30 s less the 2 s just advanced.
        EXPECT_EQ(shown(), "28") << "running";
        run_command(CMD_START_STOP);
        EXPECT_EQ(shown(), none) << "Stop";

        run_command(CMD_START_STOP);
        EXPECT_NE(shown(), none);
        run_command(CMD_STOP_ALL);
        EXPECT_EQ(shown(), none) << "Stop All";

        run_command(CMD_VIEWS_FIRST + 1);  // Double; view 1 becomes current
        start_view(1, 50);
        EXPECT_EQ(shown(), "50");
        // View 1 is still counting here, so the text has to follow the views on show and not
        // merely ask whether something is running.
        run_command(CMD_VIEWS_FIRST);  // Single: view 1 runs on out of sight
        EXPECT_EQ(shown(), none) << "a change of views";

        start_chess_game(0);
        pump();
        advance(3000);
        counting_pass(cs);
        run_command(CMD_CHESS);  // leaves the game; the mover's clock runs on as a count
        EXPECT_EQ(state(0), view_phase::kRunning);
        EXPECT_EQ(shown(), text(0)) << "the chess game's end";
        run_command(CMD_STOP_ALL);
        EXPECT_EQ(shown(), none);
    }
}

TEST_F(Alarm, TwoViewsEndingTogetherAreSignalledOneAfterTheOther) {
    g_settings.extra_views = 1;
    // Both views load the same 3 s and are started at the same tick, so a single pass ends both.
    // After 2.5 s the time left already reads 0, which is enough to end a count.
    fake_set_time_boxes(0, 0, 0, 3);
    g_app.current_view = 0;
    reset_view(0);
    toggle_view(0);
    g_app.current_view = 1;
    reset_view(1);
    toggle_view(1);
    advance(2500);
    counting_pass(cs);
    ASSERT_EQ(state(0), 1u);
    ASSERT_EQ(state(1), 1u);
    fake.sleep_advances = 0;
    // Atomic because the answer below may run on both alarm threads. `most_open` keeps the highest
    // number of windows seen open at one time.
    std::atomic<int> open{0}, most_open{0};
    fake.answer = [&](const MessageRequest&) {
        int now_open = ++open;
        most_open = std::max(most_open.load(), now_open);
        // Real time, not the fake clock: the window is held open long enough for an alarm that did
        // not wait its turn to overlap it and raise `most_open` to 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --open;
        return kResultOk;
    };
    std::vector<std::thread> alarms;
    {
        // The parked threads are taken over under the fake's lock and the list is emptied, so that
        // they run once, here, on real threads.
        std::lock_guard<std::mutex> guard(fake.lock);
        for (auto& t : fake.deferred_threads) alarms.emplace_back(t.first, t.second);
        fake.deferred_threads.clear();
    }
    ASSERT_EQ(alarms.size(), 2u);
    for (auto& t : alarms) t.join();
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(most_open.load(), 1);
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(state(1), 0u);
}

TEST_F(Alarm, ChessTimeOutNamesThePlayerAndReopensTheOptions) {
    g_app.chess_mode = 2;
    std::strcpy(g_settings.chess_right_name, "Bob");
    g_settings.show_window = 0;
    g_app.view_state[1] = 1;
    // Called directly, with the view as its argument, so no count has to run first; the state set
    // above marks the view as ended. The window appears although `show_window` is off.
    alarm_thread(1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line2, "Time has expired for Bob");
    EXPECT_EQ(g_app.chess_mode, 0u);
    // The command is posted and not run inside the alarm, so the test finds it in the queue.
    EXPECT_EQ(posted_commands(), std::vector<uint32_t>{CMD_CHESS});
}

TEST_F(Alarm, MuteSilencesEveryPerformance) {
    g_settings.mute = 1;
    // Repeats are on so that the silence covers the repetitions as well as the first action.
    g_settings.repeat_sound[0] = 1;
    run_to_end(0, 3);
    answer_after(5000);
    fake_run_deferred_threads();
    EXPECT_EQ(performances(), 0);
}

TEST_F(Alarm, StartStopDuringTheStepsEndsThem) {
    g_settings.show_window = 0;
    g_settings.auto_restart[0] = 1;
    g_settings.repeat_sound[0] = 1;
    run_to_end(0, 10);
    fake_run_deferred_threads();
    pass_for(2500);
    EXPECT_EQ(state(0), 12u);
    run_command(CMD_START_STOP);
    EXPECT_EQ(state(0), 0u);
    // Had the steps merely been hidden, these passes would move the view on from 0. It has to stay
    // there, and `alarm_view` has to be free for the next alarm.
    pass_for(1500);
    EXPECT_EQ(g_app.alarm_view, kNoView);
    EXPECT_EQ(state(0), 0u);
}

TEST_F(Alarm, RestartOnButtonWithACountShorterThanTheIntervalShowsEveryWindow) {
    g_settings.auto_restart[0] = 2;
    // The interval is longer than the 2 s count, so the view ends again before another step could
    // fall due. OK itself must therefore release `alarm_view`; if it did not, the next alarm would
    // wait for its turn until `run_alarms` gives up.
    g_settings.repeat_interval_ms[0] = 5000;
    run_to_end(0, 2);
    for (size_t window = 1; window <= 3; ++window) {
        SCOPED_TRACE(window);
        run_alarms();  // OK at once
        ASSERT_EQ(fake.messages.size(), window);
        ASSERT_EQ(state(0), 10u) << "counts its full length again after OK";
        EXPECT_EQ(g_app.alarm_view, kNoView);
        pass_for(2500);
        ASSERT_EQ(state(0), 1u) << "ended again before the next step";
    }
}

TEST_F(Alarm, PresentationStartedRightAfterOkEndsAtTheNextTickWithANewWindow) {
    // Without flashing or repeats the first step stops the view before OK is pressed.
    for (uint32_t flash : {1u, 0u}) {
        SCOPED_TRACE(flash);
        SetUp();
        fake.tick = 1000;  // an early tick: a raw start mark would read as a short elapsed time
        g_settings.auto_restart[0] = 3;
        g_settings.show_window = 1;
        g_settings.flash_display[0] = flash;
        g_settings.repeat_sound[0] = 0;
        run_to_end(0, 5);
        answer_after(3000);
        // `SetUp` does not empty this list. A 0 recorded in the round with flashing would
        // otherwise satisfy the search below in the round without it.
        states.clear();
        run_alarms();
        if (!flash) {
            EXPECT_NE(std::find(states.begin(), states.end(), 0u), states.end())
                << "the first step stops the view while the box is open";
        }
        ASSERT_EQ(state(0), 0u);
        EXPECT_EQ(text(0), "0");
        // Started without a Reset, so the view takes up the clock it was left with, and one pass
        // is enough to end it again.
        toggle_view(0);
        pass_for(500);
        EXPECT_EQ(state(0), 1u) << "the stopped view kept its ended clock";
        run_alarms();
        EXPECT_EQ(fake.messages.size(), 2u);
    }
}

TEST_F(Alarm, AtTimeEndShorterThanItsStepsAlarmsAtEveryEndWithOneWaiting) {
    for (uint32_t window : {0u, 1u}) {
        SCOPED_TRACE(window);
        SetUp();
        g_settings.auto_restart[0] = 1;
        g_settings.show_window = window;
        size_t most_waiting = 0;
        int ends = 0;
        uint32_t until = plat_tick() + 30000;
        // Passes go on while a window is open, as the counting thread does beside it.
        auto passes_until = [&](uint32_t deadline) {
            // The signed difference keeps working when the tick wraps: with a deadline of 5 and a
            // tick of 0xFFFFFFFB it gives 10, while a plain comparison would call the deadline
            // long past.
            while (static_cast<int32_t>(deadline - plat_tick()) > 0) {
                uint32_t mark = g_app.view_mark[0].load();
                advance(500);
                counting_pass(cs);
                // In mode 1 the view starts over in the same pass that ends it, and its state may
                // not show this. The new start mark does, so a changed mark counts as one end.
                if (g_app.view_mark[0].load() != mark) ++ends;
                std::lock_guard<std::mutex> guard(fake.lock);
                most_waiting = std::max(most_waiting, fake.deferred_threads.size());
            }
        };
        fake.answer = [&](const MessageRequest&) {
            // Capped at the end of the test, so that the last window does not run the clock
            // further and add ends after the 30 s.
            passes_until(std::min(plat_tick() + 3000, until));
            return kResultOk;
        };
        start_view(0, 3);
        while (static_cast<int32_t>(until - plat_tick()) > 0) {
            passes_until(plat_tick() + 500);
            run_alarms();
        }
        EXPECT_GE(ends, 9);
        EXPECT_EQ(performances(), ends) << "every end performs its first action";
        if (window) {
            EXPECT_EQ(fake.messages.size(), static_cast<size_t>(ends));
        }
        EXPECT_LE(most_waiting, 1u) << "at most one alarm of the view waits";
    }
}

TEST_F(Alarm, StepsThatStopAShortCountUpdateTheCaptionAndTheStrip) {
    g_settings.auto_restart[0] = 1;
    g_settings.show_window = 0;
    g_settings.hide_buttons = 1;
    run_to_end(0, 2);
    // The result is dropped; the call is there to take what the engine has posted before the
    // controls are read.
    posted_commands();
    EXPECT_FALSE(fake.controls[IDC_START].visible) << "hidden while the view is active";
    run_alarms();
    pass_for(12000);
    ASSERT_EQ(state(0), 0u);
    EXPECT_EQ(g_app.any_view_active, 0u);
    posted_commands();
    EXPECT_EQ(fake.start_caption, "Start");
    EXPECT_TRUE(fake.controls[IDC_START].visible);
}

TEST_F(Alarm, TestDuringAnAlarmLeavesItsActionAlone) {
    g_settings.repeat_sound[0] = 1;
    // Shorter than one pass, so repetitions are due throughout the second second as well, after
    // the test action has been performed.
    g_settings.repeat_interval_ms[0] = 200;
    run_to_end(0, 3);
    fake.answer = [this](const MessageRequest&) {
        pass_for(1000);
        test_alarm_action(3, "C:\\tested.bat");
        pass_for(1000);
        return kResultOk;
    };
    run_alarms();
    EXPECT_EQ(std::count(fake.actions.begin(), fake.actions.end(), "open C:\\tested.bat"), 1);
    EXPECT_EQ(fake.actions.back(), "open C:\\run.bat") << "the repetitions perform their own file";
}

TEST_F(Alarm, StopAllEndsTheAlarmsWaitingForTheirTurn) {
    g_settings.extra_views = 1;
    g_settings.show_window = 1;
    fake_set_time_boxes(0, 0, 0, 3);
    for (uint32_t v : {0u, 1u}) {
        g_app.current_view = v;
        reset_view(v);
        toggle_view(v);
    }
    advance(2500);
    counting_pass(cs);
    ASSERT_EQ(state(1), 1u);
    fake.answer = [](const MessageRequest&) {
        run_command(CMD_STOP_ALL);
        return kResultOk;
    };
    // View 0's alarm runs first and its answer stops both views. View 1's alarm must then give up
    // its turn, and the two flags below must be cleared, or later alarms would find one still
    // pending.
    run_alarms();
    EXPECT_EQ(fake.messages.size(), 1u) << "the stopped view's alarm never begins";
    EXPECT_EQ(g_app.alarm_thread_busy, 0u);
    EXPECT_EQ(g_app.alarm_waiting[1], 0u);
}

TEST_F(Alarm, AWaitingAlarmBeginsWhenTheStepsAheadOfItEnd) {
    g_settings.extra_views = 1;
    g_settings.show_window = 0;
    g_settings.auto_restart[0] = 1;
    g_settings.repeat_sound[0] = 1;
    fake_set_time_boxes(0, 0, 0, 10);
    for (uint32_t v : {0u, 1u}) {
        g_app.current_view = v;
        reset_view(v);
        toggle_view(v);
    }
    advance(9500);
    counting_pass(cs);
    std::vector<std::pair<void (*)(void*), void*>> alarms;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        alarms.swap(fake.deferred_threads);
    }
    ASSERT_EQ(alarms.size(), 2u);
    // Run on this thread, it returns at once as no window is shown, but it leaves `alarm_view` at
    // 0: the turn stays taken until the steps end.
    alarms[0].first(alarms[0].second);  // view 0's alarm: its steps now run
    ASSERT_EQ(g_app.alarm_view, 0u);
    fake.turn_waits_block = true;  // only a wake can start view 1's alarm
    // The loop that follows holds the test until this thread is really waiting, so the wake at the
    // end of the steps cannot come before there is someone to wake.
    std::thread waiting(alarms[1].first, alarms[1].second);
    while (fake.alarm_turn_waits.load() == 0) std::this_thread::yield();
    // The passes take view 0 through its steps back to 10; the last of them frees the turn.
    while (state(0) != 10) {
        advance(500);
        counting_pass(cs);
    }
    waiting.join();
    EXPECT_EQ(fake.alarm_turn_timeouts, 0) << "the end of the steps woke the waiting alarm";
    EXPECT_EQ(state(1), 0u) << "view 1's alarm ran and stopped it";
}

}  // namespace
