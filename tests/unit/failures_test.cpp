// What Kobu does when the system refuses it something: a thread, memory, a quiet queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/states.h"
#include "engine/alarm.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"
#include "ui/dpi_changes.h"

namespace {

class Failures : public EngineTest {
protected:
    CountingState cs;
    void run_to_end(uint32_t v, uint32_t seconds) {
        start_view(v, seconds);
        for (int i = 0; i < 100 && state(v) == 10; ++i) {
            advance(500);
            counting_pass(cs);
        }
    }
    bool posted(uint32_t id) {
        auto ids = posted_commands();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

// No thread for the alarm, then none at the retry either: the main thread shows the alarm's
// window, with the view's text, and the view is stopped and loaded as after any alarm.
TEST_F(Failures, AnAlarmWithoutAThreadIsShownByTheMainThread) {
    fake.threads_fail = true;
    run_to_end(0, 3);
    ASSERT_EQ(state(0), view_phase::kEnded);
    EXPECT_TRUE(fake.deferred_threads.empty());
    EXPECT_NE(counting_pass(cs), kWaitForever) << "the retry comes at the next pass";
    EXPECT_TRUE(fake.messages.empty());
    counting_pass(cs);
    ASSERT_TRUE(posted(CMD_ALARM_ON_MAIN_FIRST));
    run_command(CMD_ALARM_ON_MAIN_FIRST);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line2, "The Kobu is Done");
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(counting_pass(cs), kWaitForever) << "nothing is left to retry";
}

// A thread refused once and granted at the retry runs the alarm as usual.
TEST_F(Failures, AnAlarmThreadRefusedOnceStartsAtTheNextPass) {
    fake.threads_fail = true;
    run_to_end(0, 3);
    fake.threads_fail = false;
    counting_pass(cs);
    EXPECT_EQ(fake.deferred_threads.size(), 1u);
    EXPECT_FALSE(posted(CMD_ALARM_ON_MAIN_FIRST));
    fake.answer = [](const MessageRequest&) { return kResultOk; };
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(state(0), view_phase::kStopped);
}

// A view stopped before its retry has no alarm left to show.
TEST_F(Failures, AStoppedViewDropsItsRetry) {
    fake.threads_fail = true;
    run_to_end(0, 3);
    toggle_view(0);
    counting_pass(cs);
    counting_pass(cs);
    EXPECT_FALSE(posted(CMD_ALARM_ON_MAIN_FIRST));
    EXPECT_TRUE(fake.messages.empty());
}

// A pass that runs out of memory is dropped; the next one counts on.
TEST_F(Failures, ACountingPassOutOfMemoryIsDroppedAndTheNextCounts) {
    start_view(0, 10);
    advance(2000);
    fake.ticks_out_of_memory = 1;
    EXPECT_EQ(guarded_counting_pass(cs), 500u);
    guarded_counting_pass(cs);
    EXPECT_EQ(text(0), "8");
}

TEST(DpiChanges, OnlyTheNewestOfAFloodIsAppliedOnce) {
    drop_dpi_changes();
    int requests = 0;
    for (uint32_t i = 0; i < 8000; ++i) {
        DpiChange c;
        c.x_dpi = c.y_dpi = 96 + i % 97;
        requests += note_dpi_change(c) ? 1 : 0;
    }
    EXPECT_EQ(requests, 1);
    DpiChange newest;
    ASSERT_TRUE(take_dpi_change(newest));
    EXPECT_EQ(newest.x_dpi, 96u + 7999u % 97u);
    EXPECT_FALSE(take_dpi_change(newest));
    DpiChange again;
    EXPECT_TRUE(note_dpi_change(again)) << "a later change asks for its own layout";
    drop_dpi_changes();
    EXPECT_FALSE(take_dpi_change(newest)) << "a change applied at once makes it stale";
}

} // namespace
