#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/closing.h"
#include "core/run_record.h"
#include "core/states.h"
#include "engine/counting.h"
#include "engine/power.h"
#include "engine/run_keeping.h"
#include "engine/sequence.h"
#include "engine/schedule.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"

namespace {

const std::string kRunPath = "C:\\Kobu\\dKobu.run";

class RunKeeping : public EngineTest {
  protected:
    CountingState cs;

    void SetUp() override {
        EngineTest::SetUp();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    }
    void pass() { counting_pass(cs); }
    // The first start-up of a run: the command line read, the old record taken.
    void start_up(uint32_t request = 0) {
        g_app.startup_request = request;
        resume_running_views();
    }
    // Kobu ends here (killed: nothing more is written) and starts again `closed_ms` later, on
    // the same files and settings.
    void restart_after(uint32_t closed_ms) {
        auto files = fake.files;
        SettingsBlock kept = g_settings;
        int64_t wall = plat_utc_now_ms();
        fake_reset();
        g_settings = kept;
        fake.files = files;
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
        fake_set_wall_clock(wall + closed_ms);
        load_all_view_times();
        cs = CountingState{};
    }
    RunRecord on_disk() {
        std::string bytes = fake_file(kRunPath);
        RunRecord record;
        decode_run_record(reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()), plat_utc_now_ms(), record);
        return record;
    }
    std::string message_line(size_t i, int line) {
        if (i >= fake.messages.size()) return "<no message>";
        const MessageRequest& m = fake.messages[i];
        const char* text = line == 1 ? m.msg_line1 : m.msg_line2;
        return text ? text : "";
    }
    uint32_t shown(uint32_t v) {
        return shown_ms(plat_tick(), g_app.view_mark[v], g_app.view_offset[v], g_app.view_total[v],
                        g_settings.counts_down[v] == 1);
    }
};

std::string encoded(const RunRecord& record) {
    uint8_t bytes[kRunFileMaxSize];
    uint32_t size = encode_run_record(record, bytes);
    return std::string(reinterpret_cast<char*>(bytes), size);
}

// Every kind of view comes back counting as it counted: down, up after a Reverse, restarted at
// its old deadline (its start mark ahead), inside its warning beeps, and one beyond the shown
// views.
TEST_F(RunKeeping, EveryKindOfCountingViewComesBackAsItCounted) {
    start_up();
    g_settings.extra_views = 3;
    start_view(0, 600);
    start_view(1, 90);
    advance(30000);
    reverse_view(1); // now counts up from 60 s
    g_settings.auto_restart[2] = 1;
    start_view(2, 3);
    g_settings.warning[3] = 1;
    start_view(3, 8);
    advance(2100);
    pass();
    advance(2000);
    pass();
    ASSERT_TRUE(view_restarted_alarm(state(2)));
    ASSERT_TRUE(view_in_warning(state(3)));
    g_settings.extra_views = 2; // view 3 counts on out of sight
    std::vector<uint32_t> before;
    for (uint32_t v = 0; v < 4; ++v)
        before.push_back(shown(v));
    note_run_change();
    EXPECT_EQ(on_disk().count, 4u);

    restart_after(0);
    start_up();
    for (uint32_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(view_counts(state(v)));
        EXPECT_TRUE(view_resumed(v));
        EXPECT_NEAR(shown(v), before[v], 1.0);
    }
    EXPECT_EQ(g_settings.counts_down[1], 0u);
    EXPECT_EQ(g_app.any_view_active, 1u);
    EXPECT_TRUE(fake.messages.empty());
}

// A view counting on past its end comes back counting on from the same moment, its overtime
// grown by the time Kobu was closed.
TEST_F(RunKeeping, AViewInOvertimeCountsOnFromItsEnd) {
    start_up();
    g_settings.auto_restart[0] = 4;
    g_settings.show_window = 0;
    start_view(0, 3);
    for (int i = 0; i < 12; ++i) {
        advance(500);
        pass();
    }
    ASSERT_EQ(g_app.view_over[0].load(), 1u);
    note_run_change();
    ASSERT_EQ(on_disk().count, 1u);
    EXPECT_EQ(on_disk().views[0].overtime, 1u);

    restart_after(5000);
    start_up();
    EXPECT_TRUE(view_counts(state(0)));
    EXPECT_EQ(g_app.view_over[0].load(), 1u);
    uint32_t over = overtime_ms(plat_tick(), g_app.view_mark[0], g_app.view_offset[0],
                                g_app.view_total[0]);
    EXPECT_NEAR(over, 4000.0 + 5000.0, 600.0);
    EXPECT_EQ(text(0).substr(0, 1), "+");
    EXPECT_TRUE(fake.messages.empty()) << "no end passed while closed";
}

// A sequence goes on at the step that ran, with the view of that step counting on.
TEST_F(RunKeeping, ASequenceGoesOnAtItsStep) {
    start_up();
    g_settings.extra_views = 1;
    g_settings.view_duration[0] = 60000;
    g_settings.view_duration[1] = 30000;
    g_settings.sequence_steps[0] = 1;
    g_settings.sequence_steps[1] = 2;
    start_sequence();
    pass();
    ASSERT_TRUE(sequence_running());
    note_run_change();
    EXPECT_EQ(on_disk().views[0].sequence, 1u);
    EXPECT_EQ(on_disk().views[0].step, 1u);

    restart_after(3000);
    start_up();
    EXPECT_TRUE(view_counts(state(0)));
    EXPECT_TRUE(sequence_running());
    EXPECT_EQ(sequence_step_view(), 0u);
}

TEST_F(RunKeeping, TheRecordsFieldsSurviveTheFileAndDamageIsRefused) {
    RunRecord record;
    record.count = 2;
    record.views[0] = {2, 1, 1, fake_utc_ms(2027, 1, 4, 15, 0), 3600000, 52201, 3, 2};
    record.views[1] = {0, 0, 0, fake_utc_ms(2026, 12, 31, 23, 59, 59), 0, 0, 0, 0};
    int64_t now = fake_utc_ms(2027, 1, 4, 14, 0);
    std::string good = encoded(record);
    RunRecord back;
    ASSERT_TRUE(decode_run_record(reinterpret_cast<const uint8_t*>(good.data()),
                                  static_cast<uint32_t>(good.size()), now, back));
    ASSERT_EQ(back.count, 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const ViewRecord &a = record.views[i], &b = back.views[i];
        EXPECT_EQ(std::vector<int64_t>({a.view, a.counts_down, a.overtime, a.moment_ms, a.total_ms,
                                        a.time_of_day, a.sequence, a.step}),
                  std::vector<int64_t>({b.view, b.counts_down, b.overtime, b.moment_ms, b.total_ms,
                                        b.time_of_day, b.sequence, b.step}));
    }

    auto with = [&](auto change) {
        RunRecord r = record;
        change(r);
        return encoded(r);
    };
    std::string bad_sum = good;
    bad_sum[20] ^= 1;
    std::string bad_magic = good;
    bad_magic[0] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, kRunHeaderSize)},
        {"longer", good + "x"},
        {"wrong magic", bad_magic},
        {"wrong checksum", bad_sum},
        {"dKobu.dat", std::string("KOBU1500") + std::string(12000, '\0')},
        {"view out of range", with([](RunRecord& r) { r.views[0].view = 4; })},
        {"view twice", with([](RunRecord& r) { r.views[1].view = 2; })},
        {"end 100 years ahead",
         with([](RunRecord& r) { r.views[0].moment_ms = fake_utc_ms(2127, 1, 4, 14, 0); })},
        {"end before 1601", with([](RunRecord& r) { r.views[0].moment_ms = -1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRecord out;
        out.count = 9;
        EXPECT_FALSE(decode_run_record(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                       static_cast<uint32_t>(c.bytes.size()), now, out));
        EXPECT_EQ(out.count, 0u);

        // At a start, such a file is passed over and replaced at the next write.
        fake_reset();
        apply_defaults();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
        fake_set_file(kRunPath, c.bytes);
        start_up();
        EXPECT_EQ(g_app.any_view_active, 0u);
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_FALSE(fake_has_file(kRunPath));
    }
}

// Killed with ten minutes to go, started again 5 s later: the count shows its true time left
// and ends at the moment it always would have.
TEST_F(RunKeeping, AViewWhoseEndIsAheadRunsOnToTheSameMoment) {
    start_up();
    start_view(0, 600);
    int64_t end = plat_utc_now_ms() + 600000;
    ASSERT_TRUE(fake_has_file(kRunPath)) << "written as the view started";
    advance(2000);
    restart_after(5000);
    start_up();
    EXPECT_EQ(state(0), view_phase::kRunning);
    EXPECT_EQ(text(0), "09:53") << "shown before the first pass";
    EXPECT_EQ(fake.counting_wake_pending, true);
    publish_startup_request();
    counting_start_up(cs);
    int64_t ended_at = 0;
    for (int i = 0; i < 1300 && !ended_at; ++i) {
        advance(500);
        pass();
        if (state(0) == view_phase::kEnded) ended_at = plat_utc_now_ms();
    }
    EXPECT_GE(ended_at, end - 1000);
    EXPECT_LE(ended_at, end - 500);
}

TEST_F(RunKeeping, ViewsWhoseEndPassedShowTheirZeroAndAreNamedOnce) {
    start_up();
    g_settings.extra_views = 2;
    std::strcpy(g_settings.view_name[2], "Tea");
    start_view(0, 3);
    start_view(1, 3600);
    start_view(2, 60);
    restart_after(6000 + 3 * 60000);
    start_up();
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(text(0), "0");
    EXPECT_EQ(state(2), view_phase::kStopped);
    EXPECT_EQ(state(1), view_phase::kRunning) << "an end still ahead runs on";
    EXPECT_EQ(text(1), "56:54");
    EXPECT_TRUE(fake.messages.empty()) << "the box waits for a thread of its own";
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(message_line(0, 1), "While Kobu was closed:");
    EXPECT_EQ(message_line(0, 2),
              "Timer 1 ended at 14:00, 3 minutes ago.\r\nTea ended at 14:00, 2 minutes ago.");
    EXPECT_TRUE(fake.message_owned[0]);
    EXPECT_TRUE(fake.actions.empty());
    EXPECT_EQ(fake.beeps, 0) << "no alarm for a missed end";

    // The record now holds only the view that runs; the next start names no one again.
    EXPECT_EQ(on_disk().count, 1u);
    restart_after(1000);
    start_up();
    fake_run_deferred_threads();
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(RunKeeping, TheMessageSaysWhenInTheUsersTime) {
    fake.zone_ms = 3600000; // the user's clock is an hour ahead of UTC
    int64_t now = fake_utc_ms(2027, 1, 4, 14, 0);
    std::strcpy(g_settings.view_name[3], "Bread");
    struct Case {
        uint32_t view;
        int64_t ended;
        const char* line;
    };
    const Case cases[] = {
        {0, now - 12 * 60000, "Timer 1 ended at 14:48, 12 minutes ago."},
        {1, now - 59000, "Timer 2 ended at 14:59, less than a minute ago."},
        {2, now - 60000, "Timer 3 ended at 14:59, 1 minute ago."},
        {3, now - 150 * 60000, "Bread ended at 12:30, 2 hours ago."},
        {0, fake_utc_ms(2027, 1, 3, 22, 40), "Timer 1 ended yesterday at 23:40."},
        {0, fake_utc_ms(2027, 1, 2, 8, 0), "Timer 1 ended on 2 Jan at 09:00."},
        {0, fake_utc_ms(2026, 12, 28, 23, 30), "Timer 1 ended on 29 Dec at 00:30."},
    };
    for (const Case& c : cases) {
        char line[96];
        compose_missed_line(c.view, c.ended, now, line, sizeof line);
        EXPECT_STREQ(line, c.line);
    }
    char tiny[8];
    compose_missed_line(0, now, now, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Timer 1");
}

// The command line's request for view 0 wins over its record, Auto Start leaves resumed views
// alone, and a start in chess mode drops the players' clocks.
TEST_F(RunKeeping, TheCommandLineAutoStartAndChessComeFirst) {
    start_up();
    g_settings.extra_views = 2;
    start_view(0, 600);
    start_view(1, 600);
    start_view(2, 600);
    auto files = fake.files;
    struct Case {
        const char* what;
        uint32_t request;
        uint32_t chess;
        uint32_t resumed; // views, one bit each
        std::vector<uint32_t> started;
    };
    // View 0's Auto Start comes before a chess game's, which then leaves the other views alone.
    const Case cases[] = {
        {"no request", 0, 0, 7, {}},
        {"a request", 11, 0, 6, {0}},
        {"chess", 0, 1, 4, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart_after(1000);
        fake.files = files;
        g_settings.start_in_chess_mode = c.chess;
        for (uint32_t v = 0; v < 3; ++v)
            g_settings.auto_start[v] = 1;
        start_up(c.request);
        for (uint32_t v = 0; v < 3; ++v)
            EXPECT_EQ(view_counts(state(v)), ((c.resumed >> v) & 1) == 1) << v;
        publish_startup_request();
        counting_start_up(cs);
        std::vector<uint32_t> starts;
        for (uint32_t id : fake_take_posted())
            if (id >= CMD_START_UP_START_FIRST && id <= CMD_START_UP_START_LAST)
                starts.push_back(id - CMD_START_UP_START_FIRST);
        EXPECT_EQ(starts, c.started);
    }
}

// With several copies allowed the record is neither read nor written; with Resume off it is
// removed and the views come back stopped.
TEST_F(RunKeeping, SeveralCopiesOrResumeOffKeepNothing) {
    start_up();
    start_view(0, 600);
    std::string record = fake_file(kRunPath);
    ASSERT_FALSE(record.empty());

    restart_after(1000);
    g_settings.allow_several_copies = 1;
    start_up();
    EXPECT_EQ(state(0), view_phase::kStopped);
    start_view(1, 30);
    EXPECT_EQ(fake_file(kRunPath), record) << "left as it was";

    restart_after(1000);
    g_settings.allow_several_copies = 0;
    g_settings.no_resume = 1;
    start_up();
    EXPECT_EQ(state(0), view_phase::kStopped);
    EXPECT_EQ(text(0), "10:00") << "the stored time, as Remember Times keeps it";
    EXPECT_FALSE(fake_has_file(kRunPath));
    start_view(0, 30);
    EXPECT_FALSE(fake_has_file(kRunPath));
}

TEST_F(RunKeeping, TheFileFollowsEveryChangeAndTheClose) {
    start_up();
    EXPECT_FALSE(fake_has_file(kRunPath));
    start_view(0, 600);
    EXPECT_EQ(on_disk().count, 1u);
    int64_t end = on_disk().views[0].moment_ms;
    advance(10000);
    reset_view(0);
    EXPECT_EQ(on_disk().views[0].moment_ms, end + 10000) << "a reset starts the count again";
    toggle_view(0);
    EXPECT_FALSE(fake_has_file(kRunPath)) << "nothing runs";

    // A chess game is not kept.
    g_app.chess_mode = chess_phase::kRunning;
    start_view(0, 60);
    EXPECT_FALSE(fake_has_file(kRunPath));
    toggle_view(0);
    g_app.chess_mode = chess_phase::kOff;

    // Once the writer's thread runs, a change only wakes it; the close writes itself.
    start_run_record_writer();
    fake.deferred_threads.clear(); // the writer's loop never ends: it is not run here
    start_view(1, 60);
    EXPECT_FALSE(fake_has_file(kRunPath));
    EXPECT_EQ(fake.record_writer_wakes, 1);
    close_program();
    EXPECT_EQ(on_disk().count, 1u);
    EXPECT_EQ(on_disk().views[0].view, 1u);
}

// The computer resumes after a sleep in which a count restarting "At time end" passed many
// deadlines: the thread is woken, the view alarms once and its next period begins now.
TEST_F(RunKeeping, AResumeWakesTheThreadAndAMissedEndAlarmsOnce) {
    g_settings.auto_restart[0] = 1;
    start_view(0, 3);
    pass();
    fake.counting_wake_pending = false;
    advance(60000);
    power_resumed();
    EXPECT_TRUE(fake.counting_wake_pending);
    pass();
    EXPECT_EQ(state(0), view_phase::kRestarted);
    EXPECT_EQ(g_app.view_mark[0], fake.tick.load()) << "the period begins at the resume";
    EXPECT_EQ(fake.deferred_threads.size(), 1u) << "one alarm";
    advance(500);
    pass();
    EXPECT_EQ(fake.deferred_threads.size(), 1u);
    EXPECT_EQ(text(0), "2");
}

TEST_F(RunKeeping, TheWakeTimerIsArmedForTheEarliestEndAndCancelled) {
    g_settings.wake_for_alarms = 1;
    int64_t start = plat_utc_now_ms();
    start_view(0, 600);
    pump();
    start_view(1, 30);
    pump();
    toggle_view(1);
    pump();
    toggle_view(0);
    pump();
    EXPECT_EQ(fake.wake_timer_arms,
              std::vector<int64_t>({start + 600000, start + 30000, start + 600000}));
    EXPECT_EQ(fake.wake_timer_cancels, 1);
    EXPECT_TRUE(fake.off_main_thread_calls.empty());

    // A system that cannot wake for it is told once.
    fake.wake_timer_refuses = true;
    start_view(0, 60);
    pump();
    toggle_view(0);
    pump();
    start_view(0, 90);
    pump();
    fake_run_deferred_threads();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(message_line(0, 1), "This computer cannot be woken for alarms:");

    // Off, nothing is armed.
    g_settings.wake_for_alarms = 0;
    fake.wake_timer_arms.clear();
    start_view(1, 60);
    pump();
    EXPECT_TRUE(fake.wake_timer_arms.empty());
}

TEST_F(RunKeeping, TheComputerStaysAwakeWhileCountingAndAfterAWakeForAnAlarm) {
    g_settings.keep_awake = 1;
    start_view(0, 60);
    pump();
    start_view(1, 60);
    pump();
    toggle_view(0);
    pump();
    toggle_view(1);
    pump();
    EXPECT_EQ(fake.keep_awake_calls, std::vector<bool>({true, false}));

    // Woken by the timer: awake until the alarm is answered, though Keep Awake is off.
    g_settings.keep_awake = 0;
    g_settings.wake_for_alarms = 1;
    fake.keep_awake_calls.clear();
    start_view(0, 5);
    pump();
    advance(20000);
    fake.wake_timer_fired = true;
    power_resumed();
    EXPECT_EQ(fake.keep_awake_calls, std::vector<bool>({true}));
    pass();
    pump();
    ASSERT_EQ(state(0), view_phase::kEnded);
    EXPECT_EQ(fake.keep_awake_calls.size(), 1u) << "still awake while the alarm shows";
    fake_run_deferred_threads(); // the alarm: its window is answered at once
    pump();
    EXPECT_EQ(fake.keep_awake_calls, std::vector<bool>({true, false}));
    power_at_close();
    EXPECT_EQ(fake.keep_awake_calls.size(), 2u);
}

} // namespace
