// What a screen reader reads of the display, and when it is told that something changed.
#include "ui/accessible.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/states.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"
#include "ui/state_changes.h"

namespace {

using Events = std::vector<std::pair<uint32_t, uint32_t>>;
using namespace accessible_event;

class Accessible : public EngineTest {
  protected:
    CountingState cs;

    void SetUp() override {
        EngineTest::SetUp();
        install_state_changes();
        fake.client_width = 400;
        fake.client_height = 260;  // the strip's 60 above a display of 400 x 200
        layout_display();
        load_all_view_times();
        tell_screen_readers();  // takes note of the start
    }
    // The events raised since the last call, after the main thread has shown every change.
    Events told() {
        pump();
        tell_screen_readers();
        Events events = std::move(fake.accessible_events);
        fake.accessible_events.clear();
        return events;
    }
    void pass(uint32_t ms) {
        advance(ms);
        counting_pass(cs);
    }
    AccessibleView child(uint32_t c) {
        AccessibleView view{};
        EXPECT_TRUE(describe_accessible_child(c, &view)) << c;
        return view;
    }
};

TEST_F(Accessible, ChildrenAreTheShownViewsWithTheirTextsAndStates) {
    EXPECT_EQ(accessible_child_count(), 1u);
    AccessibleView one = child(1);
    EXPECT_STREQ(one.name, "Timer 1");
    EXPECT_STREQ(one.value, "05:00");
    EXPECT_STREQ(one.description, "stopped");
    EXPECT_FALSE(one.current);
    EXPECT_FALSE(describe_accessible_child(2, &one));
    EXPECT_FALSE(describe_accessible_child(0, &one));

    run_command(CMD_VIEWS_FIRST + 3);
    ASSERT_EQ(accessible_child_count(), 4u);
    g_app.current_view = 2;
    g_app.view_state[1] = view_phase::kRunning;
    g_app.view_state[2] = view_phase::kWarning + 2;
    g_app.view_state[3] = view_phase::kEnded;
    const char* const states[] = {"stopped", "running", "running", "alarm"};
    for (uint32_t c = 1; c <= 4; ++c) {
        AccessibleView view = child(c);
        EXPECT_EQ(std::string(view.name), "Timer " + std::to_string(c));
        EXPECT_STREQ(view.description, states[c - 1]) << c;
        EXPECT_EQ(view.current, c == 3) << c;
    }
    g_app.view_state[3] = view_phase::kRestarted + 1;  // counts its next period in its alarm
    EXPECT_STREQ(child(4).description, "alarm");
}

TEST_F(Accessible, InChessModeTheClocksAreNamedAfterThePlayers) {
    std::strcpy(g_settings.chess_left_name, "Ann");
    std::strcpy(g_settings.chess_right_name, "");
    start_chess_game(0);
    ASSERT_EQ(accessible_child_count(), 2u);
    EXPECT_STREQ(child(1).name, "Ann");
    EXPECT_STREQ(child(2).name, "Timer 2");  // a player without a name
    EXPECT_FALSE(child(1).current);
    Events events = told();
    for (auto event : {std::pair{kReorder, 0u}, std::pair{kNameChange, 1u}})
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event.first;
    // The right player's clock came with the reorder.
    for (auto [event, c] : events) EXPECT_TRUE(c != 2 || event != kNameChange);
}

TEST_F(Accessible, ViewsSitWhereTheyArePainted) {
    run_command(CMD_VIEWS_FIRST + 3);
    struct {
        uint32_t child;
        Rect rect;
    } places[] = {{0, {0, 60, 400, 260}},
                  {1, {0, 60, 200, 160}},
                  {2, {200, 60, 400, 160}},
                  {3, {0, 160, 200, 260}},
                  {4, {200, 160, 400, 260}}};
    for (const auto& p : places) {
        Rect r = accessible_child_rect(p.child);
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int>({p.rect.left, p.rect.top, p.rect.right, p.rect.bottom}))
            << p.child;
    }
    struct {
        int x, y;
        uint32_t child;
    } hits[] = {{10, 70, 1}, {399, 60, 2}, {0, 259, 3}, {300, 200, 4},
                {10, 59, kNoAccessibleChild}, {10, 260, kNoAccessibleChild}};
    for (const auto& h : hits) EXPECT_EQ(accessible_child_at(h.x, h.y), h.child) << h.x << h.y;
}

// A count is told as it starts, when its text changes its pattern of digits, as it ends and
// its alarm begins, and as the alarm ends; not at each second.
TEST_F(Accessible, EventsComeWhenTheTextsPatternOrTheStateChanges) {
    start_view(0, 12);
    EXPECT_EQ(told(), (Events{{kDescriptionChange, 1}, {kValueChange, 1}}));
    pass(1000);
    EXPECT_STREQ(child(1).value, "11");
    EXPECT_EQ(told(), Events{});  // "12" to "11": the same pattern
    pass(1000);
    EXPECT_EQ(told(), Events{});
    while (std::strcmp(child(1).value, "9") != 0) pass(500);
    EXPECT_EQ(told(), (Events{{kValueChange, 1}}));  // two digits to one
    for (int i = 0; i < 6; ++i) {
        pass(1000);
        EXPECT_EQ(told(), Events{}) << child(1).value;
    }
    fake.answer = [this](const MessageRequest&) {
        // The alarm window shows: its view ended and the alarm began.
        EXPECT_EQ(told(), (Events{{kDescriptionChange, 1}, {kValueChange, 1}, {kAlert, 1}}));
        return kResultOk;
    };
    while (view_counts(g_app.view_state[0].load())) pass(500);
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(child(1).description, "stopped");
    EXPECT_EQ(told(), (Events{{kDescriptionChange, 1}, {kValueChange, 1}}));
}

// The views shown change: listeners are told that the children changed, and nothing of the
// views that came or went.
TEST_F(Accessible, AChangeOfTheViewsShownIsAReorder) {
    run_command(CMD_VIEWS_FIRST + 1);
    EXPECT_EQ(told(), (Events{{kReorder, 0}}));
    run_command(CMD_VIEWS_FIRST + 1);
    EXPECT_EQ(told(), Events{});
    g_app.alarms_begun[1] = 1;  // an alarm of a view that has just come is still news
    run_command(CMD_VIEWS_FIRST + 2);
    EXPECT_EQ(told(), (Events{{kReorder, 0}, {kAlert, 2}}));
    run_command(CMD_VIEWS_FIRST);
    EXPECT_EQ(told(), (Events{{kReorder, 0}}));
}

TEST_F(Accessible, NothingIsToldBeforeTheFirstLook) {
    forget_screen_readers();
    run_command(CMD_VIEWS_FIRST + 3);
    g_app.view_state[0] = view_phase::kRunning;
    EXPECT_EQ(told(), Events{});
    g_app.view_state[0] = view_phase::kStopped;
    EXPECT_EQ(told(), (Events{{kDescriptionChange, 1}, {kValueChange, 1}}));
}

} // namespace
