// The moments around a count's end: a minute more, the snooze, counting on past zero, the
// warning minutes ahead and the alarm's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/message_box.h"
#include "core/states.h"
#include "engine/actions.h"
#include "engine/alarm.h"
#include "engine/counting.h"
#include "engine/snooze.h"
#include "engine/time_text.h"
#include "fake/engine_fixture.h"
#include "options/options_logic.h"
#include "resources/ids_commands.h"
#include "ui/accessible.h"
#include "ui/taskbar.h"
#include "ui/tray.h"

namespace {

// Fixture for what happens just before and after a count's end. A test starts a view, moves the
// fake clock with `pass`, and runs the alarm thread when it wants the alarm to happen; commands go
// through `press`, as they would from the window.
class AroundEnd : public EngineTest {
  protected:
    CountingState cs;

    void SetUp() override {
        EngineTest::SetUp();
        g_settings.alarm_kind[0] = 3;  // "Run File": each performance is recorded
        std::strcpy(g_settings.alarm_file[0], "C:\\run.bat");
    }
    void pass(uint32_t ms) {
        // The clock moves first, so the pass sees the new time. `pass(0)` lets a view that was
        // just started or changed bring its text up to date without time going by.
        advance(ms);
        counting_pass(cs);
    }
    void pass_for(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 500) pass(500);
    }
    // Runs view v to its end; its alarm thread is left to be run.
    void run_to_end(uint32_t v, uint32_t seconds) {
        // The loop below also goes on through the warning states: a view that is beeping has left
        // the running state but has not ended.
        start_view(v, seconds);
        pass(0);
        while (state(v) == view_phase::kRunning || view_in_warning(state(v))) pass(500);
    }
    uint32_t left(uint32_t v) {
        // Time counted so far is the time since the mark plus the offset from earlier runs. The
        // arithmetic is unsigned, so the result has a meaning only while the count has not gone
        // past its total.
        return g_app.view_total[v] - (fake.tick - g_app.view_mark[v] + g_app.view_offset[v]);
    }
    void press(uint32_t id) {
        // The command alone may leave messages waiting; they are handled here so that the texts
        // and boxes read next are the final ones.
        run_command(id);
        pump();
    }
};

// --- a minute more ------------------------------------------------------------------------

TEST_F(AroundEnd, AMinuteMoreOnARunningCountMovesItsEnd) {
    start_view(0, 120);
    pump();  // the boxes as the main window shows them after the Reset
    auto boxes = fake.time_boxes;
    pass_for(10000);
    press(CMD_ADD_MINUTE);
    EXPECT_EQ(state(0), view_phase::kRunning);
    // 120 s + 60 s - 10 s counted = 170 s.
    EXPECT_EQ(left(0), 170000u);
    EXPECT_EQ(g_settings.view_duration[0], 120000u) << "the view's own time stays";
    EXPECT_EQ(fake.time_boxes, boxes) << "the boxes stay";
    pass(500);
    // 169.5 s are left, and the fraction is dropped.
    EXPECT_EQ(text(0), "02:49");
}

TEST_F(AroundEnd, AMinuteMoreInTheWarningBeepsBringsThemBackBeforeTheNewEnd) {
    g_settings.warning[0] = 1;
    start_view(0, 10);
    // 3.5 s are left, inside the warning. The added minute makes it 63.5 s, so the view has to
    // leave the warning state, and 62 s later, at 1.5 s, it is in it again.
    pass_for(6500);
    ASSERT_TRUE(view_in_warning(state(0)));
    int beeps = fake.beeps;
    press(CMD_ADD_MINUTE);
    EXPECT_EQ(state(0), view_phase::kRunning);
    pass_for(62000);
    EXPECT_TRUE(view_in_warning(state(0)));
    EXPECT_EQ(fake.beeps - beeps, 3) << "three beeps again before the new end";
}

TEST_F(AroundEnd, AMinuteMoreOnAStoppedViewLoadsItSoThatStartKeepsIt) {
    g_settings.auto_reset = 1;
    start_view(0, 30);
    pass_for(10000);
    press(CMD_START_STOP);
    ASSERT_EQ(state(0), view_phase::kStopped);
    press(CMD_ADD_MINUTE);
    // 30 s less the 10 s counted, plus 60 s, is 80 s. The seconds box still says 30, which is how
    // the checks below tell the two times apart.
    EXPECT_EQ(text(0), "01:20");
    EXPECT_EQ(fake.time_boxes[1003], 30u);
    press(CMD_START_STOP);
    pass(0);
    EXPECT_EQ(text(0), "01:20") << "Auto Reset did not load the boxes over it";
    // The exception holds for one Start: after this Stop, the next Start follows Auto Reset again
    // and loads 30 from the boxes.
    press(CMD_START_STOP);
    press(CMD_START_STOP);
    pass(0);
    EXPECT_EQ(text(0), "30") << "the next Start loads as usual";
}

TEST_F(AroundEnd, AMinuteMoreDoesNothingOnACountUpOrInChessMode) {
    g_settings.counts_down[0] = 0;
    start_view(0, 0);
    pass_for(5000);
    uint32_t total = g_app.view_total[0];
    press(CMD_ADD_MINUTE);
    // Compared as an absolute total, because a minute added to a count up would move this value
    // and nothing else that is easy to see.
    EXPECT_EQ(g_app.view_total[0], total);
    EXPECT_EQ(g_settings.counts_down[0], 0u);

    SetUp();
    start_view(0, 30);
    g_app.chess_mode = chess_phase::kRunning;
    press(CMD_ADD_MINUTE);
    EXPECT_EQ(g_app.view_total[0], 30000u);
}

TEST_F(AroundEnd, AMinuteMoreInAnAlarmIsASnoozeThatItsWindowDoesNotUndo) {
    // The window is open when the command comes: it closes, and its restart mode is not applied.
    g_settings.auto_restart[0] = 0;
    run_to_end(0, 5);
    ASSERT_EQ(state(0), view_phase::kEnded);
    fake.answer = [this](const MessageRequest& r) {
        // The window is given a flag to watch. The command sets it from outside, which is how an
        // open window learns that it should close.
        EXPECT_NE(r.msg_dismiss, nullptr);
        run_command(CMD_ADD_MINUTE);
        EXPECT_NE(r.msg_dismiss->load(), 0u) << "the open window is told to close";
        // The answer is still OK, and in mode 0 OK would stop and reload the view. The alarm has
        // to notice the snooze and leave the running count alone.
        return kResultOk;
    };
    fake_run_deferred_threads();
    EXPECT_EQ(state(0), view_phase::kRunning);
    // A snooze counts a full minute from the moment of the command, not a minute on top of the old
    // end.
    EXPECT_EQ(left(0), 60000u);
    EXPECT_EQ(g_app.alarm_view, kNoView);
    // The mark is used up by the alarm it cancelled; left set, it would silence the alarm at the
    // end of the snooze.
    EXPECT_EQ(g_app.alarm_snoozed[0], 0u);
    // Half a second short of the minute, where the time left already reads 0.
    pass_for(59500);
    EXPECT_EQ(state(0), view_phase::kEnded) << "the snooze's end alarms as usual";
}

TEST_F(AroundEnd, AMinuteMoreOnAnAlarmWaitingForItsTurnDropsIt) {
    run_to_end(0, 5);
    // The alarm thread has been started but has not begun. It must find out for itself, when it
    // runs, that its view is counting again, and return without a window and without keeping the
    // turn.
    press(CMD_ADD_MINUTE);
    EXPECT_EQ(state(0), view_phase::kRunning);
    fake_run_deferred_threads();
    EXPECT_TRUE(fake.messages.empty()) << "the alarm that was snoozed never shows";
    EXPECT_EQ(g_app.alarm_thread_busy, 0u);
}

// --- the snooze buttons ---------------------------------------------------------------------

TEST_F(AroundEnd, EitherSnoozeButtonReplacesEveryRestartMode) {
    struct Case {
        uint32_t mode, result, minutes;
    };
    const Case cases[] = {{0, kResultSnoozeMore, 2}, {1, kResultSnoozeMore, 2},
                          {2, kResultSnoozeOne, 1},  {3, kResultSnoozeMore, 2},
                          {4, kResultSnoozeOne, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        g_settings.auto_restart[0] = c.mode;
        g_settings.snooze_minutes[0] = 2;
        run_to_end(0, 5);
        // Three different times are in play: 5 s counted, 9 s in the boxes, and the snooze. The
        // view must take the last and leave the other two as they are.
        fake_set_time_boxes(0, 0, 0, 9);
        fake.answer = [&](const MessageRequest& r) {
            EXPECT_EQ(r.msg_snooze_minutes, 2u);
            return c.result;
        };
        fake_run_deferred_threads();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(state(0), view_phase::kRunning);
        // The longer button gives the view's own 2 minutes, 120000 ms, and the other one a single
        // minute.
        EXPECT_EQ(left(0), c.minutes * 60000);
        // Matters for mode 4, where the view was already counting past its end when the button was
        // pressed.
        EXPECT_EQ(g_app.view_over[0], 0u);
        EXPECT_EQ(g_settings.view_duration[0], 5000u) << "for this run only";
        EXPECT_EQ(fake.time_boxes[1003], 9u);
        EXPECT_EQ(g_app.alarm_view, kNoView);
        press(CMD_RESET);
        EXPECT_EQ(g_app.view_total[0], 9000u) << "Reset loads the time as usual";
    }
}

TEST_F(AroundEnd, TheAlarmWindowOffersTheViewsSnoozeAndNoneInChessMode) {
    // A stored 0 reads as 5 minutes, and anything above a day is cut to 1440.
    const std::pair<uint32_t, uint32_t> stored_shown[] = {{0, 5}, {1, 1}, {30, 30}, {5000, 1440}};
    for (auto [stored, shown] : stored_shown) {
        SetUp();
        g_settings.snooze_minutes[0] = stored;
        run_to_end(0, 3);
        fake_run_deferred_threads();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].msg_snooze_minutes, shown) << stored;
    }
    SetUp();
    // The window option is off, yet in chess mode the window is still shown. Its snooze minutes
    // are 0 and it has no flag to close it, as a game's clock cannot be snoozed.
    g_settings.show_window = 0;
    g_app.chess_mode = chess_phase::kRunning;
    run_to_end(0, 3);
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].msg_snooze_minutes, 0u);
    EXPECT_EQ(fake.messages[0].msg_dismiss, nullptr);
}

TEST_F(AroundEnd, TheLongerSnoozeButtonMarksADigitOfItsOwn) {
    // The access key is the first digit that is not 1, since 1 belongs to the one-minute button:
    // 10 marks its 0 and 1440 its first 4. 11 has no such digit and marks the "m".
    const std::pair<uint32_t, const char*> cases[] = {
        {5, "+&5 min"}, {2, "+&2 min"}, {10, "+1&0 min"}, {11, "+11 &min"}, {1440, "+1&440 min"}};
    for (auto [minutes, want] : cases) {
        char caption[32];
        snooze_button_caption(minutes, caption, sizeof caption);
        EXPECT_STREQ(caption, want);
    }
}

// --- counting on past zero ------------------------------------------------------------------

TEST_F(AroundEnd, OvertimeTexts) {
    struct Case {
        uint32_t ms, day_view, show_seconds;
        const char* text;
    };
    // Fractions are dropped, so 62999 ms read 1:02. Without seconds the text is hours and minutes:
    // 125000 ms give 0:02. Days are split off with `day_view` 2 alone: 90061000 ms become
    // 1:01:01:01, while under 0 and 1 the hours run on to 25.
    const Case cases[] = {
        {0, 2, 1, "+0:00"},          {12000, 2, 1, "+0:12"},
        {62999, 2, 1, "+1:02"},      {3723000, 2, 1, "+1:02:03"},
        {36000000, 2, 1, "+10:00:00"}, {90061000, 2, 1, "+1:01:01:01"},
        {90000000, 0, 1, "+25:00:00"}, {90000000, 1, 1, "+25:00:00"},
        {125000, 2, 0, "+0:02"},     {3723000, 2, 0, "+1:02"},
    };
    for (const Case& c : cases) {
        g_settings.day_view = c.day_view;
        g_settings.show_seconds = c.show_seconds;
        char text[kTimeTextSize] = {};
        compose_overtime_text(c.ms, text);
        EXPECT_STREQ(text, c.text) << c.ms;
    }
    // Units that are zero are left out and a 1 takes the singular; under one second there is
    // nothing else to name, so it says 0 seconds.
    const std::pair<uint32_t, const char*> described[] = {
        {12000, "12 seconds over"},          {1000, "1 second over"},
        {125000, "2 minutes 5 seconds over"}, {3600000, "1 hour over"},
        {500, "0 seconds over"},             {90061000, "1 day 1 hour 1 minute 1 second over"}};
    for (auto [ms, want] : described) {
        char out[kTimeTextSize];
        describe_overtime(ms, out, sizeof out);
        EXPECT_STREQ(out, want);
    }
}

TEST_F(AroundEnd, CountOnAlarmsThenKeepsCountingUpFromItsEnd) {
    g_settings.auto_restart[0] = 4;
    g_settings.repeat_sound[0] = 1;
    run_to_end(0, 5);
    EXPECT_EQ(text(0), "+0:00");
    std::vector<std::string> texts;
    std::vector<uint32_t> states;
    fake.answer = [&](const MessageRequest&) {
        // Eight passes of 500 ms are the 4 s that the last text shows.
        for (int i = 0; i < 8; ++i) {
            pass(500);
            states.push_back(state(0));
            texts.push_back(text(0));
        }
        return kResultOk;
    };
    fake_run_deferred_threads();
    EXPECT_EQ(states.front(), view_phase::kRestarted);
    EXPECT_TRUE(std::find(states.begin(), states.end(), 13u) != states.end())
        << "its alarm steps flash as with Off";
    EXPECT_EQ(texts.back(), "+0:04");
    EXPECT_EQ(state(0), view_phase::kRunning) << "closing the window does not stop it";
    EXPECT_EQ(g_app.alarm_view, kNoView);
    pass_for(8000);
    EXPECT_EQ(text(0), "+0:12");
    EXPECT_EQ(fake.messages.size(), 1u) << "it never ends again";
    press(CMD_RESET);
    pass(500);
    // Counting down from 5 s again, with 4.5 s left after one pass.
    EXPECT_EQ(text(0), "4") << "Reset counts its time down again, still running";
    EXPECT_EQ(state(0), view_phase::kRunning);
}

TEST_F(AroundEnd, OvertimeIsWhatTheTitleTrayTipReadersAndTaskbarShow) {
    g_settings.auto_restart[0] = 4;
    g_settings.show_window = 0;
    run_to_end(0, 5);
    fake_run_deferred_threads();
    g_app.window_mode = window_phase::kMinimised;
    // Twelve seconds past the end; the title, the tip and the accessible value must all agree on
    // the same text.
    pass_for(12000);
    pump();
    EXPECT_EQ(fake.title, "+0:12");
    char tip[kTipSize];
    tray_tip_text(tip);
    EXPECT_STREQ(tip, "+0:12");
    AccessibleView view{};
    // Child 1 is view 0. The value is the short text on show and the description the spoken form.
    ASSERT_TRUE(describe_accessible_child(1, &view));
    EXPECT_STREQ(view.value, "+0:12");
    EXPECT_STREQ(view.description, "12 seconds over");
    TaskbarProgress p = taskbar_progress();
    EXPECT_EQ(p.state, taskbar_state::kError);
    EXPECT_EQ(p.percent, 100u);
}

TEST_F(AroundEnd, OvertimeStopsWhereItStandsAndStartsAgainFromItsTime) {
    g_settings.auto_restart[0] = 4;
    g_settings.show_window = 0;
    run_to_end(0, 5);
    fake_run_deferred_threads();
    pass_for(190000);
    // 190 s are 3 minutes and 10 s.
    EXPECT_EQ(text(0), "+3:10");
    press(CMD_REVERSE);
    EXPECT_EQ(g_settings.counts_down[0], 1u) << "Reverse does nothing past the end";
    press(CMD_START_ALL);
    EXPECT_EQ(state(0), view_phase::kRunning) << "Start All leaves it running";
    press(CMD_STOP_ALL);
    // The clock moves on but the view is stopped, so the text must not.
    pass_for(3000);
    EXPECT_EQ(text(0), "+3:10");
    TaskbarProgress p = taskbar_progress();
    EXPECT_EQ(p.state, taskbar_state::kError) << "red while it is over";
    // Neither the 5 s of the count nor the time over it, so the "20" below can have come from the
    // boxes alone.
    fake_set_time_boxes(0, 0, 0, 20);
    press(CMD_START_STOP);
    pass(0);
    EXPECT_EQ(text(0), "20") << "Start after a Stop loads its time";
    EXPECT_EQ(g_app.view_over[0], 0u);
}

TEST_F(AroundEnd, AMinuteMoreOnARunningOvertimeCountsAMinuteDown) {
    g_settings.auto_restart[0] = 4;
    g_settings.show_window = 0;
    run_to_end(0, 5);
    fake_run_deferred_threads();
    pass_for(30000);
    press(CMD_ADD_MINUTE);
    // The 30 s already over are forgotten and not taken off the new minute.
    EXPECT_EQ(left(0), 60000u);
    EXPECT_EQ(g_app.view_over[0], 0u);
    pass(500);
    EXPECT_EQ(text(0), "59");
}

TEST_F(AroundEnd, ARestartModeAboveCountOnReadsAsOff) {
    g_settings.auto_restart[0] = 7;
    g_settings.show_window = 0;
    run_to_end(0, 5);
    EXPECT_EQ(text(0), "0");
    // The boxes differ from the counted 5 s, which makes the reload of the Off mode visible.
    fake_set_time_boxes(0, 0, 0, 9);
    fake_run_deferred_threads();
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(text(0), "9") << "stopped and loaded from the boxes, as Off";
}

// --- the warning minutes ahead ---------------------------------------------------------------

class WarnAhead : public AroundEnd {
  protected:
    void SetUp() override {
        // The base goes first because it resets the settings. As `SetUp` is virtual, a test that
        // calls it again gets the warning minute back too.
        AroundEnd::SetUp();
        g_settings.warn_minutes[0] = 1;
    }
    // Passes until the text reads `want`, and a pass more.
    void pass_until(const char* want) {
        // At most 400 passes, 200 s of fake time, so that a text which never appears fails the
        // test instead of looping for ever. It stops at the first pass that shows the text.
        for (int i = 0; i < 400 && text(0) != want; ++i) pass(500);
        ASSERT_EQ(text(0), want);
    }
};

TEST_F(WarnAhead, BeepsOnceAsTheTimeLeftFirstReadsTheMinutes) {
    // Five seconds above the mark, so that the count crosses it while running.
    start_view(0, 65);
    pass_until("01:01");
    EXPECT_EQ(fake.notice_beeps, 0);
    pass_until("01:00");
    EXPECT_EQ(fake.notice_beeps, 1);
    pass_for(30000);
    EXPECT_EQ(fake.notice_beeps, 1) << "once per count";
    EXPECT_EQ(fake.beeps, 0) << "independent of the warning beeps";
}

TEST_F(WarnAhead, ARestartOrAMinuteMorePastTheMarkArmsItAgain) {
    start_view(0, 65);
    pass_until("50");
    ASSERT_EQ(fake.notice_beeps, 1);
    // Past the mark, so the minute lifts the time left above it again; the warning must be due a
    // second time.
    press(CMD_ADD_MINUTE);  // 1:50 left
    pass_until("01:00");
    EXPECT_EQ(fake.notice_beeps, 2);
    press(CMD_RESET);  // running: counts the full time again
    pass_until("01:00");
    EXPECT_EQ(fake.notice_beeps, 3);
    // A minute more past the mark, then a Stop and a Start: it warns as it reads 1:00 again.
    press(CMD_ADD_MINUTE);
    // 2:00 are left. The Stop and the Start must neither lose the warning that is due nor give an
    // extra one.
    press(CMD_START_STOP);
    press(CMD_START_STOP);
    pass_until("01:00");
    EXPECT_EQ(fake.notice_beeps, 4);
}

TEST_F(WarnAhead, ACountShorterThanTheWarningNeverWarnsAndNoneInChessMode) {
    // The count begins below the minute. It never crosses the mark, so being under it must not be
    // enough to warn.
    start_view(0, 50);
    pass_for(52000);
    EXPECT_EQ(fake.notice_beeps, 0);
    SetUp();
    g_app.chess_mode = chess_phase::kRunning;
    start_view(0, 65);
    pass_for(10000);
    EXPECT_EQ(fake.notice_beeps, 0);
}

TEST_F(WarnAhead, SilentUnderMuteAndTellsTheUserWhereKobuIsOutOfSight) {
    struct Case {
        const char* what;
        uint32_t minutes, mute, window_mode;
        bool in_front;
        int beeps;
        std::vector<bool> flashes;
        std::vector<std::pair<std::string, std::string>> notices;
    };
    // The beep depends on mute alone. Behind another window the taskbar button flashes as well; in
    // the tray a notification is shown instead, even when muted or when Kobu counts as being in
    // front.
    const Case cases[] = {
        {"in front", 1, 0, window_phase::kNormal, true, 1, {}, {}},
        {"behind another window", 1, 0, window_phase::kNormal, false, 1, {true}, {}},
        {"muted, in the tray", 1, 1, window_phase::kInTray, false, 0, {},
         {{"Kobu", "Timer 1: 1 minute left"}}},
        {"in the tray, five minutes", 5, 0, window_phase::kInTray, true, 1, {},
         {{"Kobu", "Timer 1: 5 minutes left"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g_settings.warn_minutes[0] = c.minutes;
        g_settings.mute = c.mute;
        g_app.window_mode = c.window_mode;
        fake.kobu_in_front = c.in_front;
        // Starts 5 s above the mark and runs 7 s, so each case crosses it once: 65 s go to 58, and
        // 305 to 298.
        start_view(0, c.minutes * 60 + 5);
        pass_for(7000);
        pump();
        EXPECT_EQ(fake.notice_beeps, c.beeps);
        EXPECT_EQ(fake.flashes, c.flashes);
        EXPECT_EQ(fake.notifications, c.notices);
    }
}

// --- the alarm's volume ---------------------------------------------------------------------

TEST_F(AroundEnd, TheVolumeSetsTheMediaWindowAndSendsAQuieterWaveThere) {
    const std::pair<uint32_t, uint32_t> percent_volume[] = {
        {0, 1000}, {1, 10}, {40, 400}, {99, 990}, {100, 1000}, {250, 1000}};
    // The window's scale is ten times the percentage. A stored 0 and anything over 100 mean full
    // volume, 1000, so a setting that was never filled in is not silent.
    for (auto [percent, volume] : percent_volume) EXPECT_EQ(media_volume(percent), volume);

    struct Case {
        const char* file;
        uint32_t stored;
        const char* action;
        std::vector<uint32_t> volumes;
    };
    // A wave at full volume is played directly and sets no volume, so its list is empty. One at 40
    // per cent goes to the media window, which can be made quieter.
    const Case cases[] = {
        {"C:\\bell.wav", 0, "wave C:\\bell.wav", {}},
        {"C:\\bell.wav", 100, "wave C:\\bell.wav", {}},
        {"C:\\bell.WAV", 40, "media C:\\bell.WAV", {400}},
        {"C:\\song.mp3", 0, "media C:\\song.mp3", {1000}},
        {"C:\\song.mp3", 500, "media C:\\song.mp3", {1000}},
        {"C:\\song.mp3", 25, "media C:\\song.mp3", {250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        g_settings.alarm_kind[0] = alarm_kind::kAudioFile;
        std::strcpy(g_settings.alarm_file[0], c.file);
        g_settings.alarm_volume[0] = c.stored;
        g_settings.show_window = 0;
        run_to_end(0, 3);
        fake_run_deferred_threads();
        ASSERT_FALSE(fake.actions.empty());
        EXPECT_EQ(fake.actions[0], c.action);
        EXPECT_EQ(fake.media_volumes, c.volumes);
    }
}

// --- damaged and entered values ---------------------------------------------------------------

TEST_F(AroundEnd, StoredWordsReadWithinTheirLimitsAndEntriesAreKeptThere) {
    g_settings.snooze_minutes[0] = 0;
    g_settings.snooze_minutes[1] = 5000;
    g_settings.warn_minutes[0] = 5000;
    g_settings.alarm_volume[0] = 0;
    g_settings.alarm_volume[1] = 500;
    // The limits are applied on reading, so a damaged stored word never reaches the engine as it
    // stands.
    EXPECT_EQ(setting::snooze_minutes(0), 5u);
    EXPECT_EQ(setting::snooze_minutes(1), 1440u);
    EXPECT_EQ(setting::warn_minutes(0), 999u);
    EXPECT_EQ(setting::alarm_volume(0), 100u);
    EXPECT_EQ(setting::alarm_volume(1), 100u);
    struct Case {
        uint32_t entered, snooze, warn, volume;
    };
    // Entering 0 differs from having 0 stored. A stored 0 reads as the default, 5 minutes or full
    // volume, so an entered 0 is kept as 1; otherwise the quietest choice would come back as the
    // loudest. The warning keeps its 0.
    const Case cases[] = {{0, 1, 0, 1}, {7, 7, 7, 7}, {150, 150, 150, 100},
                          {100000, 1440, 999, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(stored_snooze_minutes(c.entered), c.snooze) << c.entered;
        EXPECT_EQ(stored_warn_minutes(c.entered), c.warn) << c.entered;
        EXPECT_EQ(stored_alarm_volume(c.entered), c.volume) << c.entered;
    }
}

}  // namespace
