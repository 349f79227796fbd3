#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/states.h"
#include "engine/alarm.h"
#include "fake/engine_fixture.h"
#include "paced_passes.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "resources/ids_commands.h"

namespace {

class Counting : public EngineTest {
protected:
    CountingState cs;
    uint32_t pass() { return counting_pass(cs); }
};

// Without its thread Kobu would show a window that never counts: the failure is told, and the
// caller (the main window's creation) ends Kobu.
TEST_F(Counting, AThreadThatCannotStartIsToldAndReported) {
    fake.threads_fail = true;
    EXPECT_FALSE(start_counting_thread());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line1, "Kobu could not start counting");
    EXPECT_STREQ(fake.messages[0].msg_line2, "and ends now.");
    fake.threads_fail = false;
    EXPECT_TRUE(start_counting_thread());
    EXPECT_EQ(fake.messages.size(), 1u);
    fake.deferred_threads.clear();  // the thread's loop never ends: it is not run here
}

// The main window takes commands as soon as it has shown, and on a busy machine its counting
// thread may begin later than that: a view started meanwhile keeps its count.
TEST_F(Counting, AViewStartedBeforeALateThreadBeginsKeepsItsCount) {
    g_settings.counts_down[0] = 1;
    g_settings.view_duration[0] = 30000;
    ASSERT_TRUE(start_counting_thread());
    EXPECT_EQ(text(0), "30") << "the views are loaded before the thread starts";
    g_app.current_view = 0;
    toggle_view(0);
    advance(1000);
    publish_startup_request();
    counting_start_up(cs);
    pass();
    EXPECT_EQ(state(0), view_phase::kRunning);
    EXPECT_EQ(text(0), "29");
    fake.deferred_threads.clear();  // the thread's loop never ends: it is not run here
}

TEST_F(Counting, ACountEndsAtTheFirstPassPastItsLastSecond) {
    start_view(0, 5);
    for (uint32_t t = 500; t <= 4000; t += 500) {
        advance(500);
        pass();
        ASSERT_EQ(state(0), 10u) << "still counting after " << t << " ms";
    }
    EXPECT_EQ(text(0), "1");
    advance(1);
    pass();
    EXPECT_EQ(state(0), 1u);
    EXPECT_EQ(text(0), "0");
    EXPECT_EQ(g_app.any_view_active, 1u) << "the alarm phase keeps the view active";
}

TEST_F(Counting, AShortCountEndsAtOnceWithoutWrapping) {
    for (uint32_t seconds : {0u}) {
        start_view(0, seconds);
        EXPECT_EQ(text(0), "0");
        advance(1);
        pass();
        EXPECT_EQ(state(0), 1u);
        EXPECT_EQ(text(0), "0");
    }
}

TEST_F(Counting, AnEndedViewRestartsFromItsOldDeadline) {
    g_settings.auto_restart[0] = 1;
    start_view(0, 3);
    uint32_t start = g_app.view_mark[0];
    advance(2100);
    pass();
    EXPECT_EQ(state(0), 11u);
    EXPECT_EQ(g_app.view_mark[0], start + 3000) << "the next period begins at the old deadline";
    advance(100);
    pass();
    EXPECT_EQ(state(0), 11u) << "a start mark in the future does not end the count";
    EXPECT_EQ(text(0), "3");

    g_app.view_state[0] = 0;
    start_view(0, 2);
    advance(1100);
    pass();
    EXPECT_EQ(state(0), 1u) << "two seconds or less never restart";
}

TEST_F(Counting, ATickWrapInMidCountChangesNothing) {
    fake.tick = 0xFFFFFFFFu - 10000;
    start_view(0, 60);
    advance(20000);  // the tick wraps past zero
    pass();
    EXPECT_EQ(text(0), "40");
    EXPECT_EQ(state(0), 10u);
}

TEST_F(Counting, WarningBeepsAtTheThreeTicksBeforeTheEnd) {
    g_settings.warning[0] = 1;
    g_settings.mute = 1;  // the warning is not an alarm action
    start_view(0, 10);
    std::vector<uint32_t> states;
    for (int i = 0; i < 19; ++i) {
        advance(500);
        pass();
        states.push_back(state(0));
    }
    // 5.5 s left at pass 9: the first pass under 4.6 s enters the window without a beep.
    EXPECT_EQ(states[10], 17u);
    EXPECT_EQ(states[15], 22u);
    EXPECT_EQ(fake.beeps, 3);
    EXPECT_EQ(states[18], 1u);
}

TEST_F(Counting, StartUpRequests) {
    struct Case {
        uint32_t request;
        std::vector<uint32_t> posted;
    };
    const Case cases[] = {
        {11, {CMD_START_UP_RESET_FIRST, CMD_START_UP_START_FIRST}},
        {20, {CMD_START_UP_RESET_FIRST, CMD_START_UP_START_FIRST}},
        {10, {CMD_START_UP_START_FIRST}},
        {1, {CMD_START_UP_RESET_FIRST}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        fake_reset();
        apply_defaults();
        g_app.startup_request = c.request;
        publish_startup_request();
        CountingState state;
        counting_start_up(state);
        EXPECT_EQ(fake_take_posted(), c.posted);
        EXPECT_EQ(g_app.startup_request, 0u);
        EXPECT_EQ(g_app.current_view, 0u);
    }
}

TEST_F(Counting, StartUpWaitsForTheCommandLineAndAutoStartedViews) {
    g_settings.auto_start[0] = 1;
    g_settings.auto_start[2] = 1;
    g_settings.auto_start[3] = 1;
    g_settings.extra_views = 2;  // view 3 is not shown and does not start
    int sleeps_before_ready = 0;
    fake.on_sleep = [&] {
        if (g_app.startup_request_ready == 0) {
            if (++sleeps_before_ready == 3) publish_startup_request();
            return;
        }
        std::vector<uint32_t> batch = fake_take_posted();
        for (uint32_t id : batch) run_command(id);
    };
    counting_start_up(cs);
    fake.on_sleep = nullptr;
    EXPECT_EQ(sleeps_before_ready, 3);
    EXPECT_EQ(state(0), 10u);
    EXPECT_EQ(state(1), 0u);
    EXPECT_EQ(state(2), 10u);
    EXPECT_EQ(state(3), 0u);
    EXPECT_EQ(g_app.current_view, 0u);
}

TEST_F(Counting, StartUpRequestAutoStartsAndTheUsersKeysLeaveEveryIntendedViewRunning) {
    struct Case {
        uint32_t extra_views, auto_start_mask, request;
        bool user_start_first;  // Start/Stop pressed before start-up's commands ran
        uint32_t running_mask;
    };
    const Case cases[] = {
        {1, 0b10, 11, false, 0b11},    // Double, view 1 auto-started, "/s=3 g"
        {3, 0b1110, 10, false, 0b1111},  // Quad, views 1 to 3 auto-started, "g"
        {3, 0b1111, 0, true, 0b1111},  // four auto-started views and an early Start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auto_start_mask);
        SetUp();
        fake_set_time_boxes(0, 0, 0, 3);
        g_settings.extra_views = c.extra_views;
        for (uint32_t v = 0; v < 4; ++v) g_settings.auto_start[v] = c.auto_start_mask >> v & 1;
        g_app.startup_request = c.request;
        if (c.user_start_first) plat_post_command(CMD_START_STOP);
        publish_startup_request();
        int sleeps = 0;
        // The main thread runs the posted commands whenever start-up waits.
        fake.on_sleep = [&] {
            if (++sleeps > 1000) throw std::runtime_error("start-up waits for ever");
            for (uint32_t id : fake_take_posted()) run_command(id);
        };
        counting_start_up(cs);
        fake.on_sleep = nullptr;
        pump();
        for (uint32_t v = 0; v < 4; ++v)
            EXPECT_EQ(state(v) == 10, (c.running_mask >> v & 1) == 1) << "view " << v;
        if (c.request == 11) {
            EXPECT_EQ(g_app.view_total[0], 3000u) << "view 0 took the time";
        }
    }
}

// Each start wakes start-up's wait for it, so the views it starts are ticked at once.
TEST_F(Counting, StartUpsAutoStartsAreTickedAtOnce) {
    g_settings.extra_views = 2;
    g_settings.auto_start[0] = 1;
    g_settings.auto_start[2] = 1;  // both count the stored five minutes
    load_all_view_times();         // as the main window does before the thread starts
    publish_startup_request();
    fake.on_sleep = [&] { pump(); };
    uint32_t begin = fake.tick;
    counting_start_up(cs);
    EXPECT_EQ(fake.tick - begin, 0u) << "start-up waited out a poll";
    fake.on_sleep = nullptr;
    ASSERT_EQ(state(0), 10u);
    ASSERT_EQ(state(2), 10u);
    EXPECT_EQ(pass(), 1u) << "the next pass comes as their seconds change";
    EXPECT_TRUE(cs.view_ticked[0] && cs.view_ticked[2]);
    advance(1);
    pass();
    EXPECT_EQ(text(0), "04:59");
    EXPECT_EQ(text(2), "04:59");
}

// A main thread that never runs start-up's commands (busy, or a start that cannot take effect)
// holds each wait for a couple of seconds at most: the next start and the first pass follow.
TEST_F(Counting, StartUpGivesUpWaitingForAStartThatNeverTakesEffect) {
    g_settings.extra_views = 1;
    g_settings.auto_start[0] = 1;
    g_settings.auto_start[1] = 1;
    publish_startup_request();
    uint32_t begin = fake.tick, second_posted = 0;
    int waits = 0;
    fake.on_sleep = [&] {
        if (++waits > 1000) throw std::runtime_error("start-up waits for ever");
        std::lock_guard<std::mutex> guard(fake.lock);
        if (second_posted == 0 && fake.posted.size() == 2) second_posted = fake.tick;
    };
    counting_start_up(cs);
    fake.on_sleep = nullptr;
    if (second_posted == 0) second_posted = fake.tick;  // asked with no wait between
    for (uint32_t waited : {second_posted - begin, fake.tick - second_posted}) {
        EXPECT_GE(waited, 1000u) << "start-up hardly gave the start a chance";
        EXPECT_LE(waited, 3000u);
    }
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(state(1), 0u);
    pass();  // the counting thread's loop begins with nothing running

    // The commands are only late, not lost: once the main thread runs them, both views count.
    const std::vector<uint32_t> starts = {CMD_START_UP_START_FIRST, CMD_START_UP_START_FIRST + 1};
    EXPECT_EQ(pump(), starts);
    EXPECT_EQ(state(0), 10u);
    EXPECT_EQ(state(1), 10u);
    pass();
    EXPECT_TRUE(cs.view_ticked[0] && cs.view_ticked[1]);
}

TEST_F(Counting, StartUpLeavesAViewTheUserChoseMeanwhile) {
    g_settings.extra_views = 1;
    g_app.current_view = 1;  // "Double" ran before the thread finished its start-up
    publish_startup_request();
    counting_start_up(cs);
    EXPECT_EQ(g_app.current_view, 1u);
}

TEST_F(Counting, ChessModeSkipsTheOtherAutoStarts) {
    g_settings.start_in_chess_mode = 1;
    g_settings.auto_start[1] = 1;
    g_settings.extra_views = 1;
    publish_startup_request();
    counting_start_up(cs);
    EXPECT_EQ(fake_take_posted(), std::vector<uint32_t>{CMD_CHESS});
}

TEST_F(Counting, AlarmStepsKeepTheirAveragePace) {
    g_app.view_state[1] = 2;
    g_app.alarm_view = 1;
    g_app.step_interval = 1500;
    g_settings.repeat_interval_ms[1] = 1500;
    struct Step {
        uint32_t after_ms;
        uint32_t acc;
    };
    // The first pass only marks the time; later passes accumulate.
    pass();
    EXPECT_EQ(cs.acc, 0u);
    const Step steps[] = {{520, 520}, {520, 1040}, {520, 60}, {2000, 560}, {3100, 660}};
    for (const Step& s : steps) {
        advance(s.after_ms);
        pass();
        EXPECT_EQ(cs.acc, s.acc) << "after " << s.after_ms;
    }
    g_app.file_chooser_open = 1;
    advance(500);
    pass();
    EXPECT_EQ(cs.acc, 0u) << "a file chooser pauses the steps";
    EXPECT_EQ(cs.last_tick, 0u);
}

TEST_F(Counting, ADamagedIntervalNeverSpinsThePass) {
    g_app.view_state[0] = 2;
    g_app.alarm_view = 0;
    g_app.step_interval = 0;
    g_settings.repeat_interval_ms[0] = 0;
    pass();
    advance(5000);
    pass();
    EXPECT_LE(cs.acc, 100u);
}

TEST_F(Counting, IdlePassesSleepUntilWokenAndTheMediaWatchPostsTheEnd) {
    EXPECT_EQ(pass(), kWaitForever);
    EXPECT_TRUE(fake_take_posted().empty());
    start_view(0, 30);
    g_app.sound_window = 1;
    g_app.sound_end = 4000;
    fake.sound_position = 3999;
    pass();
    EXPECT_TRUE(posted_commands().empty());
    fake.sound_position = 4000;
    pass();
    EXPECT_EQ(posted_commands(), std::vector<uint32_t>{CMD_TERMINATE_SOUND});
}

TEST_F(Counting, OnlyShownViewsAreTicked) {
    start_view(0, 30);
    g_app.view_state[3] = 10;
    g_app.view_total[3] = 1000;
    advance(5000);
    pass();
    EXPECT_EQ(state(3), 10u) << "a hidden view is not ticked, so it does not end";
    EXPECT_EQ(text(0), "25");
}

TEST_F(Counting, WorkerThreadsLeaveEveryWindowToTheMainThread) {
    // Each mode reaches the windows from another thread: a restart at the end reloads the
    // boxes on the counting thread, "Off" and "When button pressed" on the alarm thread.
    for (uint32_t mode : {1u, 0u, 2u}) {
        SCOPED_TRACE(mode);
        SetUp();
        g_settings.auto_restart[0] = mode;
        g_settings.hide_buttons = 1;
        g_settings.repeat_sound[0] = 1;
        g_settings.alarm_kind[0] = 1;
        std::strcpy(g_settings.alarm_file[0], "C:\\a.mp3");
        fake.media_end = 7;
        fake.sound_position = 7;  // every sound has reached its end at the next look
        g_app.window_mode = 5;    // minimised: the title follows the counting
        fake_set_time_boxes(0, 0, 0, 3);
        fake.real_threads = true;
        std::atomic<bool> stop{false};
        std::atomic<uint32_t> passes{0};
        std::thread counting([&] {
            CountingState state;
            counting_start_up(state);
            while (!stop.load()) {
                // The fake clock leaps a pass where the thread would wait for a wake.
                plat_sleep(std::min(counting_pass(state), 500u));
                ++passes;
                // The fake clock leaps; a real pause lets the other threads keep up.
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        g_app.startup_request = 11;  // "/s=3 g"
        publish_startup_request();
        while (passes.load() < 150) {
            pump();
            std::this_thread::yield();
        }
        stop = true;
        counting.join();
        run_command(CMD_STOP_ALL);
        while (fake.live_threads.load() > 0) pump();
        pump();
        // An alarm window closed after that Stop All restarts its view "When button pressed":
        // the caption follows the view either way, and a Stop All with no thread left stops it.
        EXPECT_EQ(fake.start_caption, view_counts(state(0)) ? "Stop" : "Start");
        run_command(CMD_STOP_ALL);
        pump();
        EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{});
        EXPECT_EQ(fake.start_caption, "Start") << "the caption followed Stop All";
        std::lock_guard<std::mutex> guard(fake.lock);
        EXPECT_FALSE(fake.messages.empty()) << "alarms ran";
    }
}


// The same sequences when the passes come at the times the schedule asks for, with three more
// views counting at other phases so that the thread wakes far more often than twice a second.
class PacedCounting : public Counting {
protected:
    PacedPasses passes{cs};
    void SetUp() override {
        Counting::SetUp();
        g_settings.extra_views = 3;
        for (uint32_t v = 1; v <= 3; ++v) {
            fake.tick += 113 * v;
            start_view(v, 600);
        }
        g_app.current_view = 0;
    }
    // When view v's count, started at `start`, first shows `seconds` or less (its end for 0).
    static uint32_t shows(uint32_t start, uint32_t total_s, uint32_t seconds) {
        return start + (total_s - seconds - 1) * 1000 + 1;
    }
};

TEST_F(PacedCounting, WarningBeepsComeAsThreeTwoAndOneAppear) {
    g_settings.warning[0] = 1;
    start_view(0, 10);
    uint32_t start = fake.tick;
    std::vector<uint32_t> beeps, ends;
    passes.after_pass = [&](uint32_t) {
        if (fake.beeps > static_cast<int>(beeps.size())) beeps.push_back(fake.tick);
        if (state(0) == 1 && ends.empty()) ends.push_back(fake.tick);
    };
    passes.run_for(11000);
    EXPECT_EQ(beeps, (std::vector<uint32_t>{shows(start, 10, 3), shows(start, 10, 2),
                                            shows(start, 10, 1)}));
    EXPECT_EQ(ends, std::vector<uint32_t>{shows(start, 10, 0)});
}

TEST_F(PacedCounting, AlarmStepsKeepTheirPaceBelowAndAboveAPass) {
    struct Case {
        uint32_t interval;
        std::vector<uint32_t> steps;  // ms after the first pass
    };
    const Case cases[] = {
        {100, {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000}},  // one step per pass length
        {1500, {2000, 3500, 5000, 6500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        g_app.view_state[1] = 0;
        g_settings.auto_restart[1] = 0;
        g_settings.repeat_interval_ms[1] = c.interval;
        cs.acc = cs.last_tick = 0;
        g_app.view_state[1] = 2;
        g_app.alarm_view = 1;
        g_app.step_interval = c.interval;
        std::vector<uint32_t> steps;
        uint32_t last = state(1);
        passes.after_pass = [&](uint32_t at) {
            if (state(1) != last) steps.push_back(at);
            last = state(1);
        };
        passes.run_for(c.steps.back() + 200);
        EXPECT_EQ(steps, c.steps);
        g_app.alarm_view = kNoView;
    }
}

TEST_F(PacedCounting, AnAutomaticRestartKeepsItsSequenceAndItsDeadlines) {
    g_settings.auto_restart[0] = 1;
    g_settings.repeat_sound[0] = 1;
    g_settings.alarm_kind[0] = 3;
    std::strcpy(g_settings.alarm_file[0], "C:\\run.bat");
    g_settings.show_window = 0;
    start_view(0, 10);
    uint32_t start = fake.tick;
    std::vector<uint32_t> ends, sequence;
    passes.after_pass = [&](uint32_t) {
        uint32_t s = state(0);
        if (s == 11 && (sequence.empty() || sequence.back() != 11)) {
            ends.push_back(fake.tick);
            fake_run_deferred_threads();
        }
        if (sequence.empty() || sequence.back() != s) sequence.push_back(s);
    };
    passes.run_for(30500);
    EXPECT_EQ(ends, (std::vector<uint32_t>{shows(start, 10, 0), shows(start, 20, 0),
                                           shows(start, 30, 0)}));
    const std::vector<uint32_t> one_alarm = {11, 12, 13, 14, 10};
    std::vector<uint32_t> expected = {10};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), one_alarm.begin(), one_alarm.end());
    expected.pop_back();  // the third alarm is still stepping
    expected.resize(expected.size() - 3);
    EXPECT_EQ(sequence, expected);
    EXPECT_EQ(std::count(fake.actions.begin(), fake.actions.end(), "open C:\\run.bat"), 2 * 5 + 1);
}

// Four counts a quarter of a second apart change their seconds at four different moments: each
// pass repaints the views whose text it changed, once, and no other.
TEST_F(Counting, APassInvalidatesExactlyTheViewsWhoseTextChanged) {
    g_settings.extra_views = 3;
    for (uint32_t v = 0; v < 4; ++v) {
        start_view(v, 30);
        advance(250);
    }
    pass();
    int whole_display = fake.display_invalidations;
    int repainted[4] = {};
    for (int step = 0; step < 100; ++step) {
        advance(37);
        std::string before[4];
        for (uint32_t v = 0; v < 4; ++v) before[v] = text(v);
        size_t calls = fake.view_invalidations.size();
        pass();
        uint32_t changed = 0;
        for (uint32_t v = 0; v < 4; ++v)
            if (text(v) != before[v]) changed |= 1u << v, ++repainted[v];
        if (changed == 0) {
            EXPECT_EQ(fake.view_invalidations.size(), calls) << "step " << step;
            continue;
        }
        ASSERT_EQ(fake.view_invalidations.size(), calls + 1) << "once a pass, step " << step;
        EXPECT_EQ(fake.view_invalidations.back(), changed) << "step " << step;
    }
    for (uint32_t v = 0; v < 4; ++v) EXPECT_GE(repainted[v], 3) << "view " << v << " counted";
    EXPECT_EQ(fake.display_invalidations, whole_display) << "the whole display never";
}

// Painting gives the views that scale one font height, measured on their texts' shapes: "10"
// becoming "9" may resize every view, so that pass repaints them all.
TEST_F(Counting, ATextOfANewShapeRepaintsEveryView) {
    g_settings.extra_views = 3;
    for (uint32_t v = 1; v < 4; ++v) start_view(v, 30);
    advance(500);
    start_view(0, 11);
    pass();
    advance(1001);  // view 0: "10" to "9"; the others stay at 28
    pass();
    ASSERT_FALSE(fake.view_invalidations.empty());
    EXPECT_EQ(text(0), "9");
    EXPECT_EQ(fake.view_invalidations.back(), 0xFu);
    size_t calls = fake.view_invalidations.size();
    advance(500);  // the others: 28 to 27
    pass();
    ASSERT_EQ(fake.view_invalidations.size(), calls + 1);
    EXPECT_EQ(fake.view_invalidations.back(), 0xEu);
}

TEST_F(Counting, APassThatChangesNoTextShowsNothing) {
    g_settings.extra_views = 3;
    for (uint32_t v = 0; v < 4; ++v) start_view(v, 30);
    advance(500);
    pass();  // every view shows 29
    fake.system_menu_builds.clear();
    int invalidations = fake.display_invalidations;
    size_t view_invalidations = fake.view_invalidations.size();
    std::string caption = fake.start_caption;
    for (int i = 0; i < 4; ++i) {
        advance(100);  // 29.4 .. 29.1 s left: still 29
        pass();
    }
    EXPECT_EQ(fake.display_invalidations, invalidations) << "no text changed";
    EXPECT_EQ(fake.view_invalidations.size(), view_invalidations) << "no text changed";
    EXPECT_TRUE(fake.system_menu_builds.empty()) << "the system menu shows what it showed";
    EXPECT_EQ(fake.start_caption, caption);
    advance(1000);
    pass();
    ASSERT_EQ(fake.view_invalidations.size(), view_invalidations + 1);
    EXPECT_EQ(fake.view_invalidations.back(), 0xFu) << "a second later every text changed";
    EXPECT_TRUE(fake.system_menu_builds.empty());
    run_command(CMD_START_STOP);  // the current view stops: the menu offers Start
    ASSERT_EQ(fake.system_menu_builds.size(), 1u);
    EXPECT_FALSE(fake.system_menu_builds[0]);
}

}  // namespace
