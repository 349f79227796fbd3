#include "ui/taskbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/states.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class Taskbar : public EngineTest {
  protected:
    CountingState cs;

    // A pass of the counting thread as the thread runs it, then the main loop.
    void pass(uint32_t ms) {
        advance(ms);
        counting_pass(cs);
        note_taskbar_progress();
        pump();
    }
    Strings told() {
        Strings out = fake.taskbar;
        fake.taskbar.clear();
        return out;
    }
};

TEST_F(Taskbar, StateAndPercentForEveryKindOfView) {
    const uint32_t now = fake.tick;
    struct Case {
        const char* what;
        uint32_t state, counts_down, start, total, chess;
        uint32_t want_state, want_percent;
    };
    // A five-minute count ends as its shown time reads 0, after 299 s: the bar is then full.
    const Case cases[] = {
        {"stopped, reset", 0, 1, 0, 300000, 0, taskbar_state::kNone, 0},
        {"just started", 10, 1, now, 300000, 0, taskbar_state::kNormal, 0},
        {"half way", 10, 1, now - 149500, 300000, 0, taskbar_state::kNormal, 50},
        {"in its warning beeps", 19, 1, now - 296000, 300000, 0, taskbar_state::kNormal, 98},
        {"ended, alarm signalled", 2, 1, now - 300000, 300000, 0, taskbar_state::kError, 100},
        {"restarted, alarm signalled", 12, 1, now - 500, 300000, 0, taskbar_state::kError, 100},
        {"stopped part-way (elapsed kept)", 0, 1, 74750, 300000, 0, taskbar_state::kPaused, 25},
        {"stopped at its end", 0, 1, 299500, 300000, 0, taskbar_state::kNone, 0},
        {"counting up", 10, 0, now - 60000, 0, 0, taskbar_state::kNone, 0},
        {"chess clock running", 10, 1, now - 60000, 300000, chess_phase::kRunning,
         taskbar_state::kNone, 0},
        {"count of under a second", 10, 1, now, 800, 0, taskbar_state::kNormal, 100},
        {"start mark just ahead of the tick", 10, 1, now + 300, 3000, 0, taskbar_state::kNormal,
         0},
    };
    for (const Case& c : cases) {
        g_app.view_state[0] = c.state;
        g_settings.counts_down[0] = c.counts_down;
        g_app.view_mark[0] = c.start;
        g_app.view_total[0] = c.total;
        g_app.chess_mode = c.chess;
        TaskbarProgress p = taskbar_progress();
        EXPECT_EQ(p.state, c.want_state) << c.what;
        EXPECT_EQ(p.percent, c.want_percent) << c.what;
    }
}

TEST_F(Taskbar, FollowsTheTitleViewThenAnAlarmOrAPausedView) {
    g_settings.extra_views = 2;
    for (uint32_t v = 0; v < 4; ++v) g_app.view_total[v] = 101000;  // 1 % a second
    const uint32_t now = fake.tick;
    g_app.current_view = 1;
    // View 2 runs, the current view 1 is paused: the running one is the title view.
    g_app.view_state[2] = 10;
    g_app.view_mark[2] = now - 40000;
    g_app.view_mark[1] = 10000;
    EXPECT_EQ(taskbar_progress().state, taskbar_state::kNormal);
    EXPECT_EQ(taskbar_progress().percent, 40u);
    // Nothing runs: the current view's pause, before view 0's alarm.
    g_app.view_state[2] = 0;
    g_app.view_mark[2] = 0;
    g_app.view_state[0] = 3;
    EXPECT_EQ(taskbar_progress().state, taskbar_state::kPaused);
    EXPECT_EQ(taskbar_progress().percent, 10u);
    // The current view reset: the first shown view with something to show.
    g_app.view_mark[1] = 0;
    EXPECT_EQ(taskbar_progress().state, taskbar_state::kError);
    // A view that is not shown shows nothing.
    g_app.view_state[0] = 0;
    g_app.view_mark[3] = 20000;
    EXPECT_EQ(taskbar_progress().state, taskbar_state::kNone);
}

TEST_F(Taskbar, ToldOnlyWhatChangedThroughACount) {
    // 101 s: the count ends after 100 s, so the whole percent changes once a second.
    start_view(0, 101);
    pass(0);
    EXPECT_EQ(told(), (Strings{"state 2", "value 0"}));
    int posts = 0;
    for (int i = 0; i < 12; ++i) {
        advance(500);
        counting_pass(cs);
        note_taskbar_progress();
        for (uint32_t id : fake_take_posted()) {
            if (id == kFakeStateChanged) ++posts;
            apply_state_changes();
        }
    }
    // Six seconds in passes of half a second: one message and one call a second.
    EXPECT_EQ(posts, 6);
    EXPECT_EQ(told(), (Strings{"value 1", "value 2", "value 3", "value 4", "value 5", "value 6"}));

    toggle_view(0);
    pass(500);
    EXPECT_EQ(told(), (Strings{"state 8"})) << "paused at the same percent";
    toggle_view(0);
    pass(500);
    EXPECT_EQ(told(), (Strings{"state 2"}));

    g_settings.show_window = 0;
    Strings to_the_end;
    while (view_counts(state(0))) {
        pass(500);
        for (const std::string& call : told()) to_the_end.push_back(call);
    }
    // Each whole percent once, up to the full bar; then red as the alarm begins.
    ASSERT_EQ(to_the_end.size(), 95u);
    EXPECT_EQ(to_the_end[0], "value 7");
    EXPECT_EQ(to_the_end[93], "value 100");
    EXPECT_EQ(to_the_end[94], "state 4");
    fake_run_deferred_threads();
    pass(500);
    EXPECT_EQ(told(), (Strings{"state 0"})) << "stopped and reloaded: no progress";
    pass(500);
    EXPECT_TRUE(told().empty());
}

TEST_F(Taskbar, ANewTaskbarListIsToldEverythingAgain) {
    start_view(0, 101);
    pass(10000);
    EXPECT_EQ(told(), (Strings{"state 2", "value 10"}));
    forget_taskbar_progress();
    show_taskbar_progress();
    EXPECT_EQ(told(), (Strings{"state 2", "value 10"}));
    // With nothing to show, a new list needs no call at all.
    toggle_view(0);
    reset_view(0);
    pass(500);
    told();
    forget_taskbar_progress();
    show_taskbar_progress();
    EXPECT_TRUE(told().empty());
}

}  // namespace
