#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/engine_fixture.h"
#include "paced_passes.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/schedule.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "resources/ids_commands.h"
#include "ui/commands.h"

namespace {

TEST(ScheduleRules, SecondsChangeWhereTheRoundedTextChanges) {
    struct Case {
        uint32_t shown;
        bool down;
        uint32_t since_change;
    };
    const Case cases[] = {
        {300000, true, 999},  // "5:00" turns into "4:59" in 1 ms
        {299999, true, 0},    // it just did
        {299500, true, 499},
        {999, true, 0},       // the end, which reads "0"
        {0, false, 0},
        {1499, false, 499},
        {61250, false, 250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ms_since_second_change(c.shown, c.down), c.since_change) << c.shown;
    EXPECT_EQ(shown_ms(5, 0xFFFFFFF0u, 0, 60000, true), 60000u - 21);
    EXPECT_EQ(shown_ms(5, 0xFFFFFFF0u, 9000, 0, false), 9021u);
}

TEST(ScheduleRules, TickMomentsAtTheChangeAndHalfASecondLater) {
    struct Case {
        uint32_t since_change, since_tick;
        bool due;
        uint32_t next;  // after a tick now, or no tick when not due
    };
    const Case cases[] = {
        {0, 1, true, 500},      // its second changed after its last tick
        {0, 0, false, 500},
        {3, 500, true, 497},    // a late wake-up keeps the phase
        {499, 499, false, 1},
        {500, 500, true, 500},  // the half second
        {500, 499, true, 500},
        {700, 150, false, 300}, // ticked after the half second: the next change
        {700, 201, false, 300}, // a half second too close to the last tick is left out
        {700, 250, true, 300},
        {800, 400, false, 200}, // ... or to the next change
        {800, 500, true, 200},  // half a second since the last tick is always a tick
        {520, 240, false, 480}, // a half second just after a first tick out of phase is left out
        {300, 0, false, 700},
        {400, 0, false, 600},
        {400, 200, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.since_change << " " << c.since_tick);
        bool due = view_tick_due(c.since_change, true, c.since_tick);
        EXPECT_EQ(due, c.due);
        EXPECT_EQ(ms_to_next_view_tick(c.since_change, due ? 0 : c.since_tick), c.next);
    }
    EXPECT_TRUE(view_tick_due(0, false, 0)) << "never ticked since it runs";
    EXPECT_EQ(ms_to_next_view_tick(100, 0xFFFFFFF0u), 400u);
}

TEST(ScheduleRules, TheEndOfADelayAcrossTheWrap) {
    EXPECT_EQ(ms_to_pass(100, 100, 500), 1u);
    EXPECT_EQ(ms_to_pass(100, 398, 500), 299u);
    EXPECT_EQ(ms_to_pass(100, 99, 500), 500u) << "gone by";
    EXPECT_EQ(ms_to_pass(100, 700, 500), 500u) << "later than the longest sleep";
    EXPECT_EQ(ms_to_pass(0xFFFFFFF0u, 5, 500), 22u);
}

// Views counting on the fake clock, with passes at the times the schedule asks for.
class Schedule : public EngineTest {
protected:
    static constexpr uint32_t kLateMs = 3;  // the most a wake-up comes late here
    CountingState cs;
    PacedPasses passes{cs};
    std::vector<uint32_t> pass_times;
    std::vector<uint32_t> ticks[kViewCount];      // when each view was ticked
    std::vector<uint32_t> lateness[kViewCount];   // of each change of its second
    uint32_t next_change[kViewCount] = {};
    uint32_t clock_mark[kViewCount] = {};
    bool watched[kViewCount] = {};
    int wrong_texts = 0;

    void SetUp() override {
        EngineTest::SetUp();
        passes.after_pass = [this](uint32_t at) { check_pass(at); };
    }
    void start_at(uint32_t at, uint32_t v, uint32_t seconds, bool down = true) {
        passes.events.emplace(at, [this, v, seconds, down] {
            st(g_settings.counts_down[v], down ? 1 : 0);
            start_view(v, seconds);
        });
    }
    std::string truth(uint32_t v) {
        bool down = ld(g_settings.counts_down[v]) == 1;
        uint32_t shown = shown_ms(fake.tick, g_app.view_mark[v], g_app.view_offset[v],
                                  g_app.view_total[v], down);
        char text[kTimeTextSize] = {};
        compose_time_text(shown, text);
        return text;
    }
    // After every pass each counting view shows the true time, and each change of its second
    // since the pass before came at most kLateMs before this pass.
    void check_pass(uint32_t at) {
        pass_times.push_back(at);
        for (uint32_t v = 0; v <= shown_extra_views(); ++v) {
            if (state(v) < 10) {
                watched[v] = false;
                continue;
            }
            if (cs.view_ticked[v] && cs.view_tick[v] == fake.tick) ticks[v].push_back(at);
            if (text(v) != truth(v)) {
                ++wrong_texts;
                ADD_FAILURE() << "view " << v << " at " << at << " shows " << text(v) << ", not "
                              << truth(v) << " (total " << g_app.view_total[v] << " ms)";
            }
            // A start or reset moves the view's phase: its changes are followed from then on.
            if (watched[v] && clock_mark[v] == g_app.view_mark[v] && next_change[v] <= at)
                lateness[v].push_back(at - next_change[v]);
            bool down = ld(g_settings.counts_down[v]) == 1;
            uint32_t shown = shown_ms(fake.tick, g_app.view_mark[v], g_app.view_offset[v],
                                      g_app.view_total[v], down);
            next_change[v] = at + 1000 - ms_since_second_change(shown, down);
            clock_mark[v] = g_app.view_mark[v];
            watched[v] = true;
        }
    }
    uint32_t first_at_or_after(const std::vector<uint32_t>& times, uint32_t at) {
        for (uint32_t t : times)
            if (t >= at) return t;
        return ~0u;
    }
    // After an event that started view v or moved its clock at `at`, a pass comes at once,
    // so every text is right again within kLateMs, and the first change of its second after
    // it, at `first_change`, is shown on time too.
    void expect_followed_at_once(uint32_t v, uint32_t at, uint32_t first_change) {
        SCOPED_TRACE(testing::Message() << "view " << v << " moved at " << at);
        EXPECT_LE(first_at_or_after(pass_times, at), at + kLateMs);
        EXPECT_LE(first_at_or_after(pass_times, first_change), first_change + kLateMs);
        EXPECT_LE(first_at_or_after(ticks[v], first_change), first_change + kLateMs);
    }
    // The first tick after a start, or after `moved_at` (a reset that moved the view's phase),
    // comes at any phase: from the second change after it on, the view keeps its own.
    void expect_on_time_and_twice_a_second(uint32_t v, size_t changes, uint32_t moved_at = ~0u) {
        SCOPED_TRACE(v);
        EXPECT_GE(lateness[v].size(), changes);
        for (uint32_t late : lateness[v]) EXPECT_LE(late, kLateMs);
        ASSERT_GE(ticks[v].size(), 2u);
        for (size_t i = 1; i < ticks[v].size(); ++i) {
            uint32_t gap = ticks[v][i] - ticks[v][i - 1];
            bool locking_in =
                i <= 2 || (i >= 2 && ticks[v][i - 2] < moved_at && moved_at <= ticks[v][i - 1]) ||
                (i >= 3 && ticks[v][i - 3] < moved_at && moved_at <= ticks[v][i - 2]);
            if ((ticks[v][i - 1] < moved_at && moved_at <= ticks[v][i]) || locking_in) {
                EXPECT_LE(gap, 750 + kLateMs) << "tick " << i;
                continue;
            }
            EXPECT_GE(gap, 500 - kLateMs) << "tick " << i;
            EXPECT_LE(gap, 500 + kLateMs) << "tick " << i;
        }
    }
};

TEST_F(Schedule, OneViewIsTickedAtEachChangeOfItsSecondAndHalfASecondLater) {
    start_at(230, 0, 300);
    passes.run_for(20000);
    expect_on_time_and_twice_a_second(0, 18);
    for (uint32_t late : lateness[0]) EXPECT_EQ(late, 0u) << "with punctual wake-ups";
    EXPECT_EQ(wrong_texts, 0);
}

TEST_F(Schedule, FourViewsAtDifferentPhasesAreEachTickedOnTheirOwn) {
    g_settings.extra_views = 3;
    uint32_t wake = 0;
    passes.lateness = [&wake] { return (wake++ * 7) % (kLateMs + 1); };
    start_at(10, 0, 300);
    start_at(147, 1, 90);
    start_at(431, 2, 600);
    start_at(777, 3, 0, false);  // counts up
    // A reset in mid-second moves view 1 to a new phase.
    passes.events.emplace(9321, [] {
        fake_set_time_boxes(0, 0, 0, 45);
        g_app.current_view = 1;
        run_command(CMD_RESET);
    });
    passes.run_for(30000);
    for (uint32_t v = 0; v < kViewCount; ++v)
        expect_on_time_and_twice_a_second(v, 27, v == 1 ? 9321 : ~0u);
    EXPECT_EQ(wrong_texts, 0);
}

TEST_F(Schedule, AStartedViewIsTickedAtOnceAndThenOnItsOwnPhase) {
    struct Case {
        const char* what;
        uint32_t command;
        bool down;
        uint32_t at;
        bool other_counts;  // view 1 counts meanwhile, so the thread sleeps to its moments
    };
    const Case cases[] = {
        {"Start during an idle wait", CMD_START_STOP, true, 230, false},
        {"Start of a count up during an idle wait", CMD_START_STOP, false, 613, false},
        {"Start while another view counts", CMD_START_STOP, true, 1371, true},
        {"Start All while another view counts", CMD_START_ALL, true, 1777, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cs = CountingState{};
        pass_times.clear();
        for (auto& t : ticks) t.clear();
        for (auto& l : lateness) l.clear();
        g_settings.extra_views = 1;
        uint32_t wake = 0;
        passes.lateness = [&wake] { return (wake++ * 5) % (kLateMs + 1); };
        if (c.other_counts) start_at(10, 1, 90);
        passes.events.emplace(c.at, [&c] {
            st(g_settings.counts_down[0], c.down ? 1 : 0);
            fake_set_time_boxes(0, 0, 0, 300);
            g_app.current_view = 0;
            reset_view(0);
            run_command(c.command);
        });
        passes.run_for(12000);
        ASSERT_EQ(state(0), 10u);
        ASSERT_FALSE(ticks[0].empty());
        EXPECT_LE(ticks[0].front() - c.at, kLateMs) << "the first tick";
        expect_followed_at_once(0, c.at, c.at + (c.down ? 1 : 1000));
        expect_on_time_and_twice_a_second(0, 10);
        if (c.other_counts) expect_on_time_and_twice_a_second(1, 10);
        EXPECT_EQ(wrong_texts, 0);
    }
}

TEST_F(Schedule, AMovedClockOfARunningViewIsFollowedAtOnce) {
    struct Case {
        const char* what;
        bool down;
        uint32_t command;
        uint32_t first_change;  // ms after the event
    };
    const Case cases[] = {
        {"a reset of a count down", true, CMD_RESET, 1},
        {"a reset of a count up", false, CMD_RESET, 1000},
        // 5321 ms after its start at 10 a count down shows 294 689 ms: counting up from
        // there its second changes 311 ms later.
        {"a reversal", true, CMD_REVERSE, 311},
    };
    constexpr uint32_t kAt = 5321;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cs = CountingState{};
        pass_times.clear();
        for (auto& t : ticks) t.clear();
        for (auto& l : lateness) l.clear();
        g_settings.extra_views = 1;
        uint32_t wake = 0;
        passes.lateness = [&wake] { return (wake++ * 5) % (kLateMs + 1); };
        start_at(10, 0, 300, c.down);
        start_at(147, 1, 90);
        passes.events.emplace(kAt, [&c] {
            fake_set_time_boxes(0, 0, 0, 45);
            g_app.current_view = 0;
            run_command(c.command);
        });
        passes.run_for(12000);
        expect_followed_at_once(0, kAt, kAt + c.first_change);
        expect_on_time_and_twice_a_second(0, 10, kAt);
        expect_on_time_and_twice_a_second(1, 10);
        EXPECT_EQ(wrong_texts, 0);
    }
}

TEST_F(Schedule, AChessMoveStartsTheOtherClockOnTime) {
    struct Case {
        bool delay;  // a move's delay of no seconds ends at the pass after the move
        uint32_t first_change;  // ms after the move
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.delay);
        SetUp();
        cs = CountingState{};
        pass_times.clear();
        for (auto& t : ticks) t.clear();
        for (auto& l : lateness) l.clear();
        st(g_settings.chess_left_minutes, 5);
        st(g_settings.chess_right_minutes, 5);
        st(g_settings.chess_use_delay, 0);
        st(g_settings.chess_delay_seconds, 0);
        // The main thread runs what the passes post as soon as they post it.
        passes.after_pass = [this](uint32_t at) {
            check_pass(at);
            pump();
        };
        passes.events.emplace(10, [this] {
            start_chess_game(0);
            pump();
        });
        constexpr uint32_t kMove = 2345;
        passes.events.emplace(kMove, [this, &c] {
            st(g_settings.chess_use_delay, c.delay ? 1 : 0);
            chess_move();
            pump();
        });
        passes.run_for(8000);
        ASSERT_EQ(state(1), 10u);
        ASSERT_FALSE(ticks[1].empty());
        EXPECT_LE(ticks[1].front() - kMove, c.first_change + kLateMs) << "the first tick";
        expect_followed_at_once(1, kMove, kMove + c.first_change);
        expect_on_time_and_twice_a_second(1, 5);
        EXPECT_EQ(wrong_texts, 0);
    }
}

// A woken pass ticks only the view that woke it: the others are ticked at the very moments
// they are ticked when nothing wakes the thread.
TEST_F(Schedule, WakesAddNoTickToTheOtherViews) {
    g_settings.extra_views = 3;
    auto run = [this](bool with_wakes) {
        stop_all_views();
        fake.tick = 100000;
        cs = CountingState{};
        for (auto& t : ticks) t.clear();
        start_at(147, 1, 90);
        start_at(431, 2, 600);
        start_at(777, 3, 0, false);
        if (with_wakes) {
            const std::pair<uint32_t, uint32_t> events[] = {
                {1003, 0},              {1650, CMD_RESET},   {2148, CMD_REVERSE},
                {2149, CMD_RESET},      {3431, CMD_START_STOP}, {3500, CMD_START_ALL},
                {5777, CMD_RESET},      {6000, CMD_REVERSE}, {7001, CMD_START_STOP},
                {7002, CMD_START_STOP},
            };
            for (auto [at, command] : events)
                passes.events.emplace(at, [command]() mutable {
                    fake_set_time_boxes(0, 0, 0, 30);
                    g_app.current_view = 0;
                    if (command == 0) {  // the first start takes the boxes' time
                        reset_view(0);
                        command = CMD_START_STOP;
                    }
                    run_command(command);
                });
        }
        passes.run_for(10000);
        std::vector<std::vector<uint32_t>> out(std::begin(ticks) + 1, std::end(ticks));
        return out;
    };
    auto quiet = run(false);
    int wakes_before = fake.counting_wakes;
    auto woken = run(true);
    EXPECT_GE(fake.counting_wakes - wakes_before, 8);
    EXPECT_EQ(quiet, woken);
    EXPECT_FALSE(ticks[0].empty()) << "view 0 did count";
    EXPECT_EQ(wrong_texts, 0);
}

TEST_F(Schedule, ATickWrapChangesNoTickOfAnyView) {
    g_settings.extra_views = 3;
    auto run = [this](uint32_t from) {
        stop_all_views();
        fake.tick = from;
        cs = CountingState{};
        for (auto& t : ticks) t.clear();
        start_at(10, 0, 300);
        start_at(147, 1, 90);
        start_at(431, 2, 600);
        start_at(777, 3, 0, false);
        passes.run_for(20000);
        std::vector<std::vector<uint32_t>> out(std::begin(ticks), std::end(ticks));
        return out;
    };
    auto plain = run(100000);
    auto wrapped = run(0xFFFFFFFFu - 9000);  // wraps in the tenth second
    EXPECT_EQ(plain, wrapped);
    EXPECT_EQ(wrong_texts, 0);
}

// Two seconds of commands at random moments, in the shares of a flood that once left running
// views behind, then Single and Quad; in the ten quiet seconds after, every view that runs is
// ticked at each change of its second and shows its true time.
TEST_F(Schedule, AfterAFloodOfCommandsEveryRunningViewIsOnTime) {
    struct Draw {
        uint32_t state;
        uint32_t next(uint32_t below) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % below;
        }
    };
    constexpr uint32_t kFloodMs = 2000, kQuietMs = 10000;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SetUp();
        cs = CountingState{};
        pass_times.clear();
        for (auto& t : ticks) t.clear();
        for (auto& l : lateness) l.clear();
        wrong_texts = 0;
        st(g_settings.extra_views, 3);
        st(g_settings.mute, 1);
        fake_set_time_boxes(0, 1, 0, 0);
        for (uint32_t v = 0; v < kViewCount; ++v) st(g_settings.view_duration[v], 3600000);
        load_all_view_times();
        uint32_t wake = 0;
        passes.lateness = [&wake] { return (wake++ * 5) % (kLateMs + 1); };
        Draw draw{seed};
        for (int i = 0; i < 400; ++i) {
            uint32_t n = draw.next(100), side = draw.next(2), views = draw.next(4);
            passes.events.emplace(draw.next(kFloodMs), [this, n, side, views] {
                if (n < 18) run_command(CMD_START_STOP);
                else if (n < 30) run_command(CMD_RESET);
                else if (n < 38) run_command(CMD_REVERSE);
                else if (n < 48) run_command(CMD_START_ALL);
                else if (n < 56) run_command(CMD_STOP_ALL);
                else if (n < 80 && shown_extra_views() > 0) step_current_view(side ? 1 : -1);
                else if (n >= 80 && n < 90) run_command(CMD_VIEWS_FIRST + views);
                // An ended count's alarm runs, its window answered at once.
                fake_run_deferred_threads();
                pump();
            });
        }
        passes.events.emplace(kFloodMs, [] { run_command(CMD_VIEWS_FIRST); });
        passes.events.emplace(kFloodMs, [this] {
            run_command(CMD_VIEWS_LAST);
            pump();
            for (auto& t : ticks) t.clear();
            for (auto& l : lateness) l.clear();
            for (bool& w : watched) w = false;
            wrong_texts = 0;
        });
        passes.after_pass = [this](uint32_t at) {
            if (at >= kFloodMs) check_pass(at);
        };
        passes.run_for(kFloodMs + kQuietMs);
        for (uint32_t v = 0; v < kViewCount; ++v) {
            SCOPED_TRACE(v);
            if (state(v) < 10) continue;
            EXPECT_GE(lateness[v].size(), 9u) << "changes followed";
            for (uint32_t late : lateness[v]) EXPECT_LE(late, kLateMs);
        }
        EXPECT_EQ(wrong_texts, 0);
    }
}

TEST_F(Schedule, ViewsThatDoNotCountSetNoWakeUps) {
    g_settings.extra_views = 1;
    g_app.view_state[1] = 2;  // an ended count whose alarm thread still waits
    g_app.any_view_active = 1;
    EXPECT_EQ(counting_pass(cs), kWaitForever) << "its alarm's taking the view wakes the thread";
    start_at(0, 0, 300);
    passes.run_for(3000);
    EXPECT_LE(ticks[0].size(), 7u) << "the ended view adds no tick moments";
}

}  // namespace
