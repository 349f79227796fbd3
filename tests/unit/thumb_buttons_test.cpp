/*
 * Checks what the taskbar offers for a set of settings and view states: the three thumb buttons,
 * how often they are sent, and the jump list's tasks. Buttons and tasks are read straight from the
 * functions that build them. Sending is driven in two steps, a noting pass and then the posted
 * commands, and judged by the fake's update counter. The tests write the global settings and app
 * state by hand.
 */
#include "ui/thumb_buttons.h"

#include <gtest/gtest.h>

#include <string>

#include "core/states.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"
#include "ui/jump_list.h"
#include "ui/taskbar.h"

namespace {

class ThumbButtonsTest : public EngineTest {};

TEST_F(ThumbButtonsTest, FollowTheCurrentViewAndChessMode) {
    struct {
        uint32_t state;
        uint32_t chess;
        const char* first;
        bool others_enabled;
    } cases[] = {
        {view_phase::kStopped, chess_phase::kOff, "Start", true},
        {view_phase::kRunning, chess_phase::kOff, "Stop", true},
        {view_phase::kRunning + 9, chess_phase::kOff, "Stop", true}, // in its warning
        {view_phase::kEnded, chess_phase::kOff, "Stop", true},       // its alarm
        {view_phase::kRunning + 2, chess_phase::kOff, "Stop", true}, // restarted, alarm
        {view_phase::kStopped, chess_phase::kRunning, "Start", false},
        {view_phase::kRunning, chess_phase::kRunning, "Stop", false},
        {view_phase::kRunning, chess_phase::kMoving, "Stop", false},
    };
    st(g_settings.extra_views, 1);
    g_app.current_view = 1;
    for (const auto& c : cases) {
        g_app.view_state[1] = c.state;
        // View 0 stays stopped while view 1 is current, so buttons taken from view 0 would say
        // "Start" and fail the "Stop" rows.
        g_app.view_state[0] = view_phase::kStopped;
        g_app.chess_mode = c.chess;
        ThumbButtons b = thumb_buttons();
        EXPECT_EQ(b.button[0].id, uint32_t{CMD_START_STOP});
        EXPECT_EQ(b.button[1].id, uint32_t{CMD_RESET});
        EXPECT_EQ(b.button[2].id, uint32_t{CMD_ADD_MINUTE});
        EXPECT_STREQ(b.button[0].tip, c.first) << c.state;
        EXPECT_EQ(b.button[0].stop, std::string(c.first) == "Stop");
        EXPECT_TRUE(b.button[0].enabled);
        EXPECT_EQ(b.button[1].enabled, c.others_enabled) << c.state;
        EXPECT_EQ(b.button[2].enabled, c.others_enabled) << c.state;
        EXPECT_STREQ(b.button[1].tip, "Reset");
        EXPECT_STREQ(b.button[2].tip, "+1 Minute");
    }
}

TEST_F(ThumbButtonsTest, ShownAgainOnlyWhenTheyChange) {
    forget_taskbar_progress();
    show_taskbar_progress();
    EXPECT_EQ(fake.thumb_updates, 1u);
    show_taskbar_progress();
    EXPECT_EQ(fake.thumb_updates, 1u);
    // This round settles whatever is already pending, so the next update can come only from the
    // state set below.
    note_taskbar_progress();
    posted_commands();
    g_app.view_state[0] = view_phase::kRunning; // as a worker thread would change it
    // The counting pass notices the change and the main thread shows it.
    note_taskbar_progress();
    posted_commands();
    EXPECT_EQ(fake.thumb_updates, 2u);
    // The view still runs, so the first button stays "Stop"; the update is due because chess mode
    // disables the other two.
    g_app.chess_mode = chess_phase::kRunning;
    note_taskbar_progress();
    posted_commands();
    EXPECT_EQ(fake.thumb_updates, 3u);
}

TEST_F(ThumbButtonsTest, JumpListHasATaskPerPresetThatIsSet) {
    for (uint32_t k = 0; k < kQuickSetCount; ++k)
        st(g_settings.quick_set_value[k], 0);
    // Periods 1, 2 and 3 become m, h and d. The presets at 0, 4 and 11 leave gaps, which must not
    // leave gaps in the task list.
    st(g_settings.quick_set_value[0], 5), st(g_settings.quick_set_period[0], 1);
    st(g_settings.quick_set_value[4], 6), st(g_settings.quick_set_period[4], 2);
    st(g_settings.quick_set_value[11], 2), st(g_settings.quick_set_period[11], 3);
    JumpTask tasks[kJumpTaskMax];
    // Three presets and the closing "Set Time..." make 4. The check must stop the test on failure,
    // as the loop below reads four entries.
    ASSERT_EQ(jump_list_tasks(tasks), 4u);
    const char* want[][2] = {{"Start 5m", "/t=5m g"},
                             {"Start 6h", "/t=6h g"},
                             {"Start 2d", "/t=2d g"},
                             {"Set Time...", "/settime"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(tasks[i].title, want[i][0]);
        EXPECT_STREQ(tasks[i].arguments, want[i][1]);
    }
    // The defaults: every preset has an amount.
    apply_defaults();
    EXPECT_EQ(jump_list_tasks(tasks), kQuickSetCount + 1);
}

} // namespace
