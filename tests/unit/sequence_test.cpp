/*
 * Checks sequences of timers that run one after another, from reading and storing the typed steps
 * to the run itself. The Sequence fixture gives three views short countdowns, and its tests write
 * steps into g_settings, start the run, move the fake tick on and call counting_pass so that the
 * engine sees the new time. An alarm waits as a deferred thread until a test runs or drops it, and
 * fake.answer acts while its window is open. Steps name timers from 1, while views are indexed
 * from 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/states.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/schedule.h"
#include "engine/sequence.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "options/options_logic.h"
#include "options/sequence_options.h"
#include "resources/ids_commands.h"
#include "ui/accessible.h"
#include "ui/context_menu.h"
#include "ui/tray.h"

namespace {

// Spaces, tabs and commas separate steps, and several in a row count as one. 12 is one word and so
// no timer, not the steps 1 and 2. A number within 1 to 4 is still refused when it is above the
// shown count, as 4 is with three shown, and that has its own message. With repeat the last step
// is followed by the first, so 1 2 1 is refused, and a single step would follow itself.
TEST(SequenceSteps, TheTextIsReadOrRefusedWithItsReason) {
    const struct {
        const char* text;
        uint32_t shown;
        bool repeat;
        std::vector<uint8_t> steps; // empty with a message: refused
        const char* message;
    } cases[] = {
        {"1 2 1 2 1 2 1 3", 3, false, {1, 2, 1, 2, 1, 2, 1, 3}, ""},
        {"1,2, 3 ,,4", 4, false, {1, 2, 3, 4}, ""},
        {"  2\t1  ", 2, true, {2, 1}, ""},
        {"", 1, false, {}, ""},
        {"1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2",
         2,
         false,
         {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2},
         ""},
        {"1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1", 2, false, {}, "A sequence has at most 16 steps."},
        {"1 0 2", 4, false, {}, "Step 2 is not a timer from 1 to 4."},
        {"1 2 5", 4, false, {}, "Step 3 is not a timer from 1 to 4."},
        {"1 x", 4, false, {}, "Step 2 is not a timer from 1 to 4."},
        {"12", 4, false, {}, "Step 1 is not a timer from 1 to 4."},
        {"1 2 3 4", 3, false, {}, "Step 4 names timer 4, which is not shown."},
        {"1 2 1 1", 2, false, {}, "Steps 3 and 4 both name timer 1."},
        {"1 2 1", 2, false, {1, 2, 1}, ""},
        {"1 2 1", 2, true, {}, "Steps 3 and 1 both name timer 1."},
        {"3", 3, true, {}, "Steps 1 and 1 both name timer 3."},
    };
    for (const auto& c : cases) {
        StepsReading r = read_sequence_steps(c.text, c.shown, c.repeat);
        std::string message = c.message;
        EXPECT_EQ(r.ok, message.empty()) << c.text;
        EXPECT_EQ(std::string(r.message), message) << c.text;
        if (!r.ok) continue;
        EXPECT_EQ(std::vector<uint8_t>(r.steps, r.steps + r.count), c.steps) << c.text;
        // Unused places must be 0, because a stored list of steps ends at the first 0.
        for (uint32_t i = r.count; i < kSequenceSteps; ++i)
            EXPECT_EQ(r.steps[i], 0) << c.text;
    }
}

class Sequence : public EngineTest {
  protected:
    CountingState cs;
    void SetUp() override {
        EngineTest::SetUp();
        g_settings.extra_views = 2;
        set_duration(0, 3000);
        set_duration(1, 4000);
        set_duration(2, 6000);
        // Must come after the durations: set_duration only writes g_settings, and this makes the
        // views take them.
        load_all_view_times();
    }
    void set_duration(uint32_t v, uint32_t ms) {
        g_settings.counts_down[v] = 1;
        g_settings.view_duration[v] = ms;
    }
    void set_steps(std::vector<uint8_t> steps, uint32_t repeat) {
        // Cleared first, so that a shorter list keeps no steps of an earlier one behind it. The
        // caller passes at most kSequenceSteps steps.
        std::memset(g_settings.sequence_steps, 0, sizeof g_settings.sequence_steps);
        for (size_t i = 0; i < steps.size(); ++i)
            g_settings.sequence_steps[i] = steps[i];
        g_settings.sequence_repeat = repeat;
    }
    // Passes as late as a busy machine gives them: `late` ms after each half second.
    void pass_until(uint32_t v, uint32_t late = 37) {
        // The limit of 1000 passes, 537 seconds of fake time at the default lateness, lets a count
        // that does not end fail the caller's next check instead of looping forever.
        for (int i = 0; i < 1000 && !view_ended_alarm(state(v)); ++i) {
            advance(500 + late);
            counting_pass(cs);
        }
    }
    uint32_t end_tick(uint32_t v, uint32_t start) {
        return start + count_end_ms(g_settings.view_duration[v]);
    }
    uint32_t step_view() { return sequence_step_view(); }
};

// Each step starts at the tick its predecessor ended on, however late the pass that saw the
// end: the next view counts as if it had been started at that moment.
TEST_F(Sequence, EachStepStartsAtTheTickThePreviousEnded) {
    for (uint32_t repeat : {0u, 1u}) {
        SetUp();
        set_steps({1, 2, 3}, repeat);
        start_sequence();
        ASSERT_TRUE(sequence_running());
        uint32_t start = fake.tick;
        EXPECT_EQ(state(0), view_phase::kRunning);
        EXPECT_EQ(g_app.view_mark[0].load(), start);
        for (uint32_t step = 0; step < 3; ++step) {
            uint32_t v = step;
            ASSERT_EQ(step_view(), v) << repeat;
            pass_until(v);
            ASSERT_TRUE(view_ended_alarm(state(v))) << v;
            uint32_t ended = end_tick(v, start);
            // Makes sure the pass really was late. If it fell on the end tick itself, the next
            // view's mark could not show which of the two ticks was used.
            EXPECT_LT(ended, fake.tick) << "the pass came after the end";
            if (step < 2) {
                EXPECT_EQ(state(v + 1), view_phase::kRunning);
                EXPECT_EQ(g_app.view_mark[v + 1].load(), ended) << "no millisecond is lost";
            }
            // The expected start is carried from end to end and not read back from the engine, so
            // a delay at one step would show at the next.
            start = ended;
        }
        if (repeat) {
            EXPECT_TRUE(sequence_running());
            EXPECT_EQ(step_view(), 0u);
            // The first view counts again although its alarm from the first round is still queued.
            EXPECT_EQ(state(0), view_phase::kRunning);
            EXPECT_EQ(g_app.view_mark[0].load(), start) << "begun again at the last end";
        } else {
            EXPECT_FALSE(sequence_running());
            EXPECT_TRUE(view_ended_alarm(state(2)));
        }
        fake.deferred_threads.clear();
    }
}

// The ended step's alarm takes its window while the next step counts; closing it stops the
// ended view at its own time, not at the time boxes', and no restart mode applies.
TEST_F(Sequence, TheEndedStepsAlarmRunsBesideTheNextStep) {
    g_settings.auto_restart[0] = 2; // "When button pressed" would restart it
    g_settings.auto_restart[1] = 1; // "At time end" would restart it at once
    set_steps({1, 2}, 0);
    start_sequence();
    pass_until(0);
    EXPECT_EQ(state(1), view_phase::kRunning);
    uint32_t running_meanwhile = 0;
    // Stands in for the user while the alarm window is open, so the state read here shows whether
    // the second view counts on behind it.
    fake.answer = [&](const MessageRequest&) {
        running_meanwhile = state(1);
        return kResultOk;
    };
    EXPECT_EQ(fake_run_deferred_threads(), 1);
    EXPECT_EQ(running_meanwhile, view_phase::kRunning);
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(text(0), "3") << "its own time";
    pass_until(1);
    EXPECT_EQ(state(1), view_phase::kEnded) << "not restarted at its end";
    EXPECT_FALSE(sequence_running());
    fake.deferred_threads.clear();
}

TEST_F(Sequence, NextStepEndsTheStepWithoutItsAlarm) {
    set_steps({1, 2}, 1);
    start_sequence();
    advance(700);
    run_command(CMD_NEXT_STEP);
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(text(0), "3");
    EXPECT_EQ(state(1), view_phase::kRunning);
    // A step begun by the command starts at the current tick, whereas one that follows a finished
    // count starts at the earlier end tick.
    EXPECT_EQ(g_app.view_mark[1].load(), fake.tick);
    EXPECT_TRUE(fake.deferred_threads.empty()) << "no alarm";
    run_command(CMD_NEXT_STEP);
    EXPECT_EQ(step_view(), 0u) << "repeat begins again";
    EXPECT_EQ(state(0), view_phase::kRunning);
    EXPECT_EQ(state(1), view_phase::kStopped);
}

// Stop, Stop All and Reset of the running step's view end the sequence; the views keep their
// times. The same commands on another view leave it running.
TEST_F(Sequence, StopStopAllAndResetOfTheStepsViewEndIt) {
    // View 1 is the running step in each row. Stop and Reset end the sequence only when that view
    // is current, while Stop All ends it although view 0 is current.
    const struct {
        const char* name;
        uint32_t current;
        uint32_t command;
        bool ends;
    } cases[] = {
        {"Stop", 1, CMD_START_STOP, true},
        {"Stop All", 0, CMD_STOP_ALL, true},
        {"Reset", 1, CMD_RESET, true},
        {"Stop of another view", 2, CMD_START_STOP, false},
        {"Reset of another view", 0, CMD_RESET, false},
    };
    for (const auto& c : cases) {
        SetUp();
        set_steps({1, 2, 3}, 1);
        start_sequence();
        pass_until(0);
        fake.deferred_threads.clear();
        ASSERT_EQ(step_view(), 1u);
        // The command toggles, so view 2 has to run already for the command to stop it and not
        // start it.
        if (c.current == 2) toggle_view(2); // another view that runs beside it
        advance(1200);
        // Taken before the command, because view_mark holds the start tick of a running view but
        // the elapsed milliseconds of a stopped one. The step began at the end of the first, so
        // this is 1200 plus the lateness of the pass.
        uint32_t elapsed = fake.tick - g_app.view_mark[1].load();
        g_app.current_view = c.current;
        run_command(c.command);
        EXPECT_EQ(sequence_running(), !c.ends) << c.name;
        if (c.command == CMD_START_STOP && c.ends) {
            EXPECT_EQ(state(1), view_phase::kStopped) << c.name;
            EXPECT_EQ(g_app.view_mark[1].load(), elapsed) << c.name << ": keeps its time";
        }
    }
}

TEST_F(Sequence, ASnoozeFromTheEndedStepsWindowEndsIt) {
    set_steps({1, 2}, 1);
    start_sequence();
    pass_until(0);
    bool running_before = false;
    // The snoozes are sent from inside the answer, when the first step's window is open and the
    // second step counts. View 2 belongs to no step, so only the snooze of view 0 ends the run.
    fake.answer = [&](const MessageRequest&) {
        running_before = sequence_running();
        sequence_view_snoozed(2); // another view's snooze is nothing to the sequence
        EXPECT_TRUE(sequence_running());
        sequence_view_snoozed(0);
        return kResultOk;
    };
    fake_run_deferred_threads();
    // Also fails if the alarm never ran, since the flag is set only inside the answer.
    EXPECT_TRUE(running_before);
    EXPECT_FALSE(sequence_running());
}

TEST_F(Sequence, ChessHasNoSequenceAndEndsOne) {
    set_steps({1, 2}, 0);
    start_sequence();
    ASSERT_TRUE(sequence_running());
    start_chess_game(0);
    EXPECT_FALSE(sequence_running());
    run_command(CMD_START_SEQUENCE);
    EXPECT_FALSE(sequence_running()) << "the command does nothing in chess mode";
    for (const MenuEntry& e : build_context_menu())
        EXPECT_TRUE(e.id != CMD_START_SEQUENCE && e.id != CMD_NEXT_STEP) << e.text;
}

TEST_F(Sequence, MiscResetClearsNamesAndStepsAndEndsTheRun) {
    std::strcpy(g_settings.view_name[2], "Tea");
    set_steps({1, 2}, 1);
    start_sequence();
    ASSERT_TRUE(reset_settings_if_confirmed());
    EXPECT_FALSE(sequence_running());
    EXPECT_FALSE(sequence_is_set());
    EXPECT_EQ(g_settings.sequence_repeat, 0u);
    EXPECT_STREQ(g_settings.view_name[2], "");
}

// A step that names a view no longer shown ends the sequence when it is reached.
TEST_F(Sequence, AStepOfAHiddenViewEndsIt) {
    set_steps({1, 3}, 0);
    start_sequence();
    // Three shown views become two while the first step counts. The steps were valid at the start,
    // so timer 3 is found hidden only when its turn comes.
    g_settings.extra_views = 1;
    pass_until(0);
    EXPECT_FALSE(sequence_running());
    EXPECT_EQ(state(2), view_phase::kStopped);
    fake.deferred_threads.clear();
}

// Joins the labels of the last n entries with commas, without the & that marks an access key. n
// must not exceed the number of entries, as the unsigned subtraction would wrap.
std::string tail(const MenuTree& menu, size_t n) {
    std::string out;
    for (size_t i = menu.size() - n; i < menu.size(); ++i) {
        if (!out.empty()) out += ",";
        for (char c : menu[i].text)
            if (c != '&') out += c;
    }
    return out;
}

// One menu place serves the sequence: it is absent without steps, reads Start Sequence once steps
// are stored and Next Step while they run, so the tail grows from 7 entries to 8 and stays there.
TEST_F(Sequence, TheMenuOffersStartSequenceThenNextStep) {
    EXPECT_EQ(tail(build_context_menu(), 7),
              "Start All,Stop All,Start,Reset,+1 Minute,Reverse,Exit")
        << "no sequence, no entry";
    set_steps({1, 2}, 0);
    EXPECT_EQ(tail(build_context_menu(), 8),
              "Start Sequence,Start All,Stop All,Start,Reset,+1 Minute,Reverse,Exit");
    start_sequence();
    EXPECT_EQ(tail(build_context_menu(), 8),
              "Next Step,Start All,Stop All,Stop,Reset,+1 Minute,Reverse,Exit");
    g_settings.extra_views = 0; // one view: right before Reverse
    g_app.current_view = 0;
    EXPECT_EQ(tail(build_context_menu(), 2), "Next Step,Reverse");
}

TEST_F(Sequence, NamesAndTheStepShowInTheTitleTipAccessibleNameAndAlarm) {
    std::strcpy(g_settings.view_name[1], "Tea");
    g_app.current_view = 1;
    // The boxes are days, hours, minutes and seconds. reset_view takes them over as the view's
    // time, which gives 03:12.
    fake_set_time_boxes(0, 0, 3, 12);
    reset_view(1);
    toggle_view(1);
    char title[kTipSize];
    compose_title_text(1, title, sizeof title);
    EXPECT_STREQ(title, "Tea 03:12");
    tray_tip_text(title);
    EXPECT_STREQ(title, "Tea 03:12");
    compose_title_text(0, title, sizeof title);
    EXPECT_STREQ(title, "3") << "without a name the time alone";
    AccessibleView view{};
    ASSERT_TRUE(describe_accessible_child(2, &view));
    EXPECT_STREQ(view.name, "Tea");
    ASSERT_TRUE(describe_accessible_child(1, &view));
    EXPECT_STREQ(view.name, "Timer 1");
    toggle_view(1);

    set_steps({1, 2}, 0);
    start_sequence();
    pass_until(0);
    compose_title_text(1, title, sizeof title);
    // The time between the name and the step depends on how late the passes were, so it is not
    // compared.
    EXPECT_EQ(std::string(title).substr(0, 4), "Tea ");
    EXPECT_NE(std::string(title).find(" (2 of 2)"), std::string::npos) << title;
    ASSERT_TRUE(describe_accessible_child(2, &view));
    EXPECT_STREQ(view.description, "running, step 2 of 2");
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line1, "Timer 1") << "several views: which one ended";
    EXPECT_STREQ(fake.messages[0].msg_line2, "The Kobu is Done");
    pass_until(1);
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_STREQ(fake.messages[1].msg_line1, "Tea");
}

TEST_F(EngineTest, AnAlarmOfOneUnnamedViewHasNoNameLine) {
    start_view(0, 2);
    CountingState cs;
    for (int i = 0; i < 10 && state(0) == view_phase::kRunning; ++i) {
        advance(500);
        counting_pass(cs);
    }
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].msg_line1, nullptr);
}

TEST_F(EngineTest, PomodoroSetsThreeNamedTimersAndTheSteps) {
    g_app.view_state[1] = view_phase::kRunning; // a view that counts keeps its count
    apply_pomodoro();
    const char* names[] = {"Work", "Break", "Long break"};
    const uint32_t ms[] = {1500000, 300000, 900000};
    // View 1 is marked as counting, yet its name and duration are expected as well: the settings
    // change for all three views.
    for (uint32_t v = 0; v < 3; ++v) {
        EXPECT_STREQ(g_settings.view_name[v], names[v]);
        EXPECT_EQ(g_settings.view_duration[v], ms[v]);
    }
    EXPECT_EQ(text(0), "25:00");
    EXPECT_EQ(g_settings.extra_views, 2u);
    // Four times Work, with a Break after the first three and the Long break after the last. The
    // places left out are 0, so the comparison also proves that nothing follows step 8.
    const uint8_t steps[kSequenceSteps] = {1, 2, 1, 2, 1, 2, 1, 3};
    EXPECT_EQ(std::memcmp(g_settings.sequence_steps, steps, sizeof steps), 0);
    EXPECT_EQ(g_settings.sequence_repeat, 0u);
}

TEST_F(EngineTest, StoringRefusedStepsTellsWhyAndKeepsTheOldOnes) {
    g_settings.extra_views = 2;
    ASSERT_TRUE(store_sequence_settings("1, 2 3", 1));
    EXPECT_EQ(g_settings.sequence_steps[2], 3);
    EXPECT_EQ(g_settings.sequence_steps[3], 0);
    EXPECT_EQ(g_settings.sequence_repeat, 1u);
    // This call asks for no repeat, so the checks below show that a refusal leaves both the steps
    // and the repeat flag alone.
    EXPECT_FALSE(store_sequence_settings("1 4", 0));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line2, "Step 2 names timer 4, which is not shown.");
    EXPECT_EQ(g_settings.sequence_steps[1], 2);
    EXPECT_EQ(g_settings.sequence_repeat, 1u);
    ASSERT_TRUE(store_sequence_settings("", 0));
    EXPECT_FALSE(sequence_is_set());
}

// A damaged file: a byte above 4 ends the list, as a 0 does.
TEST_F(EngineTest, StoredStepsEndAtTheFirstByteThatIsNoView) {
    // The 7 ends the list, so the valid 1 after it is not reached. Counting and formatting must
    // both stop there.
    const uint8_t stored[kSequenceSteps] = {2, 1, 7, 1};
    std::memcpy(g_settings.sequence_steps, stored, sizeof stored);
    uint8_t steps[kSequenceSteps];
    EXPECT_EQ(stored_sequence_steps(steps), 2u);
    char text[64];
    format_sequence_steps(g_settings.sequence_steps, text, sizeof text);
    EXPECT_STREQ(text, "2 1");
}

} // namespace
