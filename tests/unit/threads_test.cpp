// The counting thread against a fast clock while another thread runs commands and a third
// paints: built with ThreadSanitizer, which reports any unguarded shared access.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/states.h"
#include "core/word_file.h"
#include "engine/alarm.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "engine/run_keeping.h"
#include "engine/sequence.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "counting_thread.h"
#include "fake/engine_fixture.h"
#include "options/chess_options.h"
#include "options/options_logic.h"
#include "resources/ids_commands.h"

namespace {

using Threads = EngineTest;

// Two fixed-size entries; the rest of the array is zero. The test writes the second text at
// kTextEntrySize.
char g_word_texts[2 * kTextEntrySize] = "First text\0";
char g_word_sounds[2 * kSoundEntrySize] = {};

// What the main thread's menus and pages write while alarms copy their texts.
void write_alarm_texts(int round) {
    switch (round % 4) {
    case 0: run_command(CMD_WORD_TEXT_FIRST + round / 4 % 2); break;
    case 1: run_command(CMD_WORD_SOUND_FIRST + round / 4 % 2); break;
    case 2:
        store_alarm_texts(round / 4 % 4, round % 8 ? "Page text" : "Another page text",
                          "C:\\page.bat", 3);
        break;
    default: {
        ChessEntries e = {round % 8 ? "Ann" : "Annabel", "Bob", "5", "0", "5", "0", "5", "",
                          0, 0, 0, "0", 0};
        store_chess_entries(e);
        break;
    }
    }
}

TEST_F(Threads, CountingThreadCommandsAndPaintingShareStateSafely) {
    g_settings.auto_restart[1] = 1;
    g_settings.warning[0] = 1;
    g_settings.repeat_sound[1] = 1;
    g_settings.alarm_kind[0] = 3;
    g_settings.hide_buttons = 1;
    g_app.window_mode = 5;  // minimised: the title follows the counting
    std::strcpy(g_word_texts + kTextEntrySize, "Second text");
    std::strcpy(g_word_sounds + kSoundFileOffset, "C:\\one.wav");
    std::strcpy(g_word_sounds + kSoundEntrySize + kSoundFileOffset, "C:\\two.wav");
    g_app.word_texts = g_word_texts;
    g_app.word_sounds = g_word_sounds;
    g_app.word_text_count = g_app.word_sound_count = 2;
    fake_set_time_boxes(0, 0, 0, 4);
    fake.real_threads = true;  // alarm threads run for real, beside the others
    std::atomic<bool> stop{false};
    CountingThread counting{CountingThread::Leaps{}};
    std::thread painter([&] {
        char text[kTimeTextSize];
        uint32_t weight;
        while (!stop.load())
            for (uint32_t v = 0; v < kViewCount; ++v) copy_view_text(v, text, &weight);
    });

    g_app.startup_request = 11;
    publish_startup_request();
    const uint32_t script[] = {
        CMD_VIEWS_FIRST + 3, CMD_START_ALL, CMD_REVERSE,         CMD_RESET,      CMD_START_STOP,
        CMD_STOP_ALL,        CMD_START_ALL, CMD_VIEWS_FIRST + 1, CMD_START_STOP, CMD_START_STOP};
    for (int round = 0; round < 300; ++round) {
        pump();
        run_command(script[round % 10]);
        write_alarm_texts(round);
        std::this_thread::yield();
    }
    while (counting.passes() < 200) std::this_thread::yield();
    stop = true;
    counting.stop();
    painter.join();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    for (uint32_t v = 0; v < kViewCount; ++v) EXPECT_LE(std::strlen(g_app.time_text[v]), 12u);
    EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{})
        << "the worker threads leave the windows to the main thread";
    std::printf("alarm windows shown: %zu\n", fake.messages.size());
}

// A repeating sequence hands its steps on in the counting thread while the main thread starts,
// skips, stops and resets them and the ended steps' alarms run on their own threads.
TEST_F(Threads, ASequenceHandsOnBesideTheCommandsThatEndIt) {
    g_settings.extra_views = 2;
    for (uint32_t v = 0; v < 3; ++v) {
        g_settings.view_duration[v] = 1500 + 500 * v;
        g_settings.auto_restart[v] = v;
    }
    std::strcpy(g_settings.view_name[1], "Tea");
    const uint8_t steps[] = {1, 2, 3, 2};
    std::memcpy(g_settings.sequence_steps, steps, sizeof steps);
    g_settings.sequence_repeat = 1;
    load_all_view_times();
    g_app.window_mode = 5;  // minimised: the title names the step
    fake.real_threads = true;
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> passes{0};
    std::thread counting([&] {
        CountingState state;
        while (!stop.load()) {
            plat_sleep(std::min(counting_pass(state), 500u));
            ++passes;
        }
    });
    const uint32_t script[] = {CMD_START_SEQUENCE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               CMD_NEXT_STEP, 0, 0, 0, CMD_START_STOP, CMD_START_SEQUENCE,
                               0, 0, 0, 0, CMD_RESET, CMD_START_SEQUENCE, 0, 0, 0,
                               CMD_VIEWS_FIRST + 1, 0, 0, 0, 0, CMD_VIEWS_FIRST + 2, 0,
                               CMD_STOP_ALL};
    constexpr int kSteps = sizeof script / sizeof script[0];
    for (int round = 0; round < 4 * kSteps; ++round) {
        pump();
        if (uint32_t id = script[round % kSteps]) run_command(id);
        if (round % 5 == 0) g_app.current_view = static_cast<uint32_t>(round) % 3;
        // A pass or so between commands, so that steps end and hand on meanwhile.
        for (uint32_t seen = passes.load(); passes.load() == seen;) std::this_thread::yield();
    }
    while (passes.load() < 200) std::this_thread::yield();
    stop = true;
    counting.join();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    EXPECT_FALSE(sequence_running());
    EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{});
    std::printf("alarms of steps: %u %u %u\n", g_app.alarms_begun[0].load(),
                g_app.alarms_begun[1].load(), g_app.alarms_begun[2].load());
}

TEST_F(Threads, AChessTimeOutCopiesTheNamesWhileTheOptionsStoreThem) {
    g_app.chess_mode = 2;
    g_settings.show_window = 0;
    fake.real_threads = true;
    // The answer hook can run on an alarm thread, so the list needs its own lock.
    std::mutex lines_lock;
    std::vector<std::string> lines;
    fake.answer = [&](const MessageRequest& m) {
        std::lock_guard<std::mutex> guard(lines_lock);
        lines.push_back(m.msg_line2 ? m.msg_line2 : "");
        return kResultOk;
    };
    for (int round = 0; round < 40; ++round) {
        // The mode is set again for each round, so a change made by the last alarm does not
        // matter.
        g_app.chess_mode = 2;
        g_app.view_state[round % 2] = 1;
        start_alarm(round % 2);
        // 3 + 4 * round leaves remainder 3 in every round, so this is the branch that stores the
        // chess names, right while the alarm just started may be copying them.
        write_alarm_texts(3 + 4 * round);
        while (fake.live_threads.load() > 0) std::this_thread::yield();
        pump();
    }
    // One line per round. All alarm threads have ended, so the list is read without the lock.
    ASSERT_EQ(lines.size(), 40u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line == "Time has expired for Ann" || line == "Time has expired for Annabel" ||
                    line == "Time has expired for Bob" || line == "Time has expired for White")
            << "a whole name, never a torn one: " << line;
    EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{});
}

// The counting thread as the program runs it: asleep for good when a pass finds nothing ahead
// (the fake's wait ends with a wake alone), so a path that gives it work without waking it
// leaves it asleep, and the test sees no pass within its deadline.
TEST_F(Threads, EveryPathThatGivesTheCountingThreadWorkWakesIt) {
    g_settings.extra_views = 1;
    g_settings.show_window = 0;
    g_settings.chess_delay_seconds = 2;
    fake_set_time_boxes(0, 0, 0, 2);
    g_app.startup_request = 10;  // "g": the first view starts
    publish_startup_request();
    CountingThread counting;
    auto within_deadline = [](auto done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    auto asleep_for_good = [&] {
        return within_deadline([] {
            return fake.counting_blocked.load() && !fake.counting_wake_pending.load();
        });
    };
    struct Path {
        const char* what;
        std::function<void()> act;
        std::function<void()> before = [] {};
    };
    const Path paths[] = {
        {"the start-up's start of the first view", [&] { pump(); }},
        // As a count's end leaves it: ended, its alarm waiting for its turn.
        {"an alarm taking its view", [] { take_alarm_view(0); },
         [] {
             g_app.view_state[0] = view_phase::kEnded;
             g_app.any_view_active = 1;
         }},
        {"Start", [] { run_command(CMD_START_STOP); }},
        {"Start All", [] { run_command(CMD_START_ALL); }},
        {"more views shown, one of them running out of sight",
         [] { run_command(CMD_VIEWS_FIRST + 1); },
         [] {
             g_settings.extra_views = 0;
             g_app.view_mark[1] = plat_tick();
             g_app.view_state[1] = view_phase::kRunning;
         }},
        {"a chess game with a delay", [] { start_chess_game(0); },
         [] { g_settings.chess_use_delay = 1; }},
        {"a chess move", [] { chess_move(); }},
    };
    for (const Path& p : paths) {
        ASSERT_TRUE(asleep_for_good()) << "before " << p.what << ": the thread never slept";
        p.before();
        uint32_t seen = counting.passes();
        p.act();
        EXPECT_TRUE(within_deadline([&] { return counting.passes() > seen; }))
            << p.what << " did not wake the counting thread";
        // What the path began runs out on the fast clock or stops here.
        run_command(CMD_STOP_ALL);
    }
    counting.stop();
    EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{});
}

// A view the user stops stays stopped with the elapsed time it had, however the counting
// thread's tick and the alarm threads fall around the Stop.
TEST_F(Threads, AStoppedViewNeverRunsAgainNorAlarms) {
    g_settings.extra_views = 3;
    g_settings.show_window = 0;
    g_settings.warning[1] = 1;
    g_settings.auto_restart[3] = 1;  // "At time end": the alarm runs while the view counts
    for (uint32_t v = 0; v < kViewCount; ++v) g_settings.counts_down[v] = 1;
    fake_set_time_boxes(0, 0, 0, 3);
    fake.real_threads = true;
    fake.tick_yields = true;
    CountingThread counting;
    publish_startup_request();

    // Two passes, or none for good: a thread asleep until a wake that nothing sends ticks
    // nothing.
    auto after_two_passes = [&] {
        uint32_t seen = counting.passes();
        while (counting.passes() < seen + 2 &&
               !(fake.counting_blocked.load() && !fake.counting_wake_pending.load()))
            std::this_thread::yield();
    };
    int stopped = 0, faults = 0;
    std::string first_fault;
    auto check_stopped = [&](uint32_t v, uint32_t elapsed, const char* how) {
        after_two_passes();
        uint32_t s = g_app.view_state[v].load(), start = g_app.view_mark[v].load();
        ++stopped;
        if (s == 0 && start == elapsed) return;
        if (faults++ == 0)
            first_fault = std::string(how) + ": view " + std::to_string(v) + " state " +
                          std::to_string(s) + ", elapsed " + std::to_string(elapsed) + " became " +
                          std::to_string(start);
    };
    for (int round = 0; round < 4000; ++round) {
        uint32_t v = round % kViewCount;
        g_app.current_view = v;
        pump();
        if (!view_counts(g_app.view_state[v].load())) run_command(CMD_START_STOP);
        std::this_thread::yield();
        switch (round / kViewCount % 4) {
        case 1: run_command(CMD_RESET); break;
        case 2: run_command(CMD_REVERSE); break;
        default: break;
        }
        if (round / kViewCount % 4 == 3) {
            run_command(CMD_STOP_ALL);
            uint32_t elapsed[kViewCount];
            for (uint32_t w = 0; w < kViewCount; ++w) elapsed[w] = g_app.view_mark[w].load();
            for (uint32_t w = 0; w < kViewCount; ++w) check_stopped(w, elapsed[w], "Stop All");
            continue;
        }
        if (!view_counts(g_app.view_state[v].load())) continue;  // it ended meanwhile
        run_command(CMD_START_STOP);
        if (view_stopped(g_app.view_state[v].load()))
            check_stopped(v, g_app.view_mark[v].load(), "Stop");
    }
    counting.stop();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    EXPECT_EQ(faults, 0) << "of " << stopped << " stops; the first: " << first_fault;
    EXPECT_GT(stopped, 3000);
    std::printf("stops: %d, alarm actions: %d\n", stopped, fake.beeps);
}

// Snoozes from the alarm windows and from +1 Minute, counts that go on past their end and
// warnings ahead, beside the ticks, the alarm steps and real alarm threads.
TEST_F(Threads, SnoozesAndOvertimeBesideTheTicksAndAlarms) {
    g_settings.extra_views = 3;
    g_settings.auto_restart[0] = 4;  // "Count On (Overtime)"
    g_settings.auto_restart[1] = 1;
    g_settings.auto_restart[2] = 2;
    g_settings.repeat_sound[1] = 1;
    for (uint32_t v = 0; v < kViewCount; ++v) g_settings.warn_minutes[v] = 1;
    fake_set_time_boxes(0, 0, 1, 2);  // a second above the warning
    fake.real_threads = true;
    std::atomic<int> answers{0};
    fake.answer = [&](const MessageRequest&) {
        return answers++ % 2 ? kResultSnoozeOne : kResultOk;
    };
    CountingThread counting;
    publish_startup_request();
    const uint32_t script[] = {CMD_START_ALL,  CMD_ADD_MINUTE, CMD_START_STOP, CMD_ADD_MINUTE,
                               CMD_RESET,      CMD_STOP_ALL,   CMD_START_STOP, CMD_ADD_MINUTE};
    for (int round = 0; round < 3000; ++round) {
        g_app.current_view = round % kViewCount;
        pump();
        run_command(script[round % 8]);
        advance(250);
        std::this_thread::yield();
    }
    counting.stop();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    for (uint32_t v = 0; v < kViewCount; ++v) {
        EXPECT_LE(std::strlen(g_app.time_text[v]), 12u);
        EXPECT_EQ(g_app.alarm_snoozed[v].load(), 0u) << "a snooze outlived its alarm";
    }
    EXPECT_EQ(g_app.alarm_thread_busy.load(), 0u);
    EXPECT_EQ(g_app.alarm_thread_view.load(), kNoView);
    EXPECT_EQ(fake.off_main_thread_calls, std::vector<std::string>{});
    std::printf("alarm windows: %zu, warnings: %d\n", fake.messages.size(), fake.notice_beeps);
}

// A quick game with an increment and a Bronstein delay: the moves' credits change the clocks
// on the main thread while the counting thread ticks them. Each move takes less time than it
// gets back, so no flag may ever fall.
TEST_F(Threads, ChessCreditsBesideTheTicksNeverLetAFlagFall) {
    g_settings.chess_left_seconds = g_settings.chess_right_seconds = 5;
    g_settings.chess_left_minutes = g_settings.chess_right_minutes = 0;
    g_settings.chess_increment_seconds = 1;
    g_settings.chess_use_delay = 1;
    g_settings.chess_delay_seconds = 1;
    g_settings.chess_delay_kind = 1;
    g_settings.show_window = 0;
    fake.real_threads = true;
    fake.tick_yields = true;
    // Only the moves move the clock: a counting thread whose waits moved it too would, while
    // a busy machine held the main thread back, run a clock out between two moves.
    fake.sleep_advances = 0;
    load_all_view_times();  // as the main window does before the thread starts
    CountingThread counting;
    publish_startup_request();
    start_chess_game(0);
    pump();
    for (int move = 0; move < 400; ++move) {
        for (int step = 0; step < 4; ++step) {
            fake.tick += 100;
            std::this_thread::yield();
        }
        chess_move();
        pump();
    }
    counting.stop();
    pump();
    EXPECT_FALSE(view_in_alarm(g_app.view_state[0].load()) ||
                 view_in_alarm(g_app.view_state[1].load()));
    EXPECT_EQ(g_app.chess_mode.load(), 2u);
    EXPECT_EQ(chess_move_number(), 201u);
    EXPECT_GT(g_app.view_total[0].load(), 5000u + 100u * 1000u) << "a second a move";
}

}  // namespace

namespace {

// dKobu.run is written from every thread that changes how a view counts: the commands, the
// counting thread's ends and the alarm threads' restarts, each reading the views as they run.
TEST_F(Threads, TheRunningRecordIsWrittenFromEveryThreadSafely) {
    std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    g_settings.extra_views = 1;
    g_settings.auto_restart[1] = 1;
    g_settings.show_window = 0;
    fake_set_time_boxes(0, 0, 0, 3);
    fake.real_threads = true;
    resume_running_views();
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> passes{0};
    std::thread counting([&] {
        CountingState state;
        counting_start_up(state);
        while (!stop.load()) {
            plat_sleep(std::min(counting_pass(state), 500u));
            ++passes;
        }
    });
    publish_startup_request();
    const uint32_t script[] = {CMD_START_ALL, CMD_RESET, CMD_REVERSE, CMD_START_STOP,
                               CMD_STOP_ALL,  CMD_START_ALL, CMD_START_STOP};
    for (int round = 0; round < 200; ++round) {
        pump();
        run_command(script[round % 7]);
        std::this_thread::yield();
    }
    while (passes.load() < 100) std::this_thread::yield();
    stop = true;
    counting.join();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    run_command(CMD_START_ALL);
    std::string bytes = fake_file("C:\\Kobu\\dKobu.run");
    RunRecord record;
    ASSERT_TRUE(decode_run_record(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size()), plat_utc_now_ms(), record));
    EXPECT_EQ(record.count, 2u) << "the record follows the last change";
}

}  // namespace
