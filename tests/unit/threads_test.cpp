// The counting thread against a fast clock while another thread runs commands and a third
// paints: built with ThreadSanitizer, which reports any unguarded shared access.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "fake/engine_fixture.h"
#include "resources/resource_ids.h"
#include "timing/counting.h"
#include "timing/views.h"
#include "ui/time_text.h"

namespace {

using Threads = EngineTest;

TEST_F(Threads, CountingThreadCommandsAndPaintingShareStateSafely) {
    g_settings.auto_restart[1] = 1;
    g_settings.warning[0] = 1;
    g_settings.repeat_sound[1] = 1;
    g_settings.alarm_kind[0] = 3;
    fake_set_time_boxes(0, 0, 0, 4);
    fake.real_threads = true;  // alarm threads run for real, beside the others
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> passes{0};

    std::thread counting([&] {
        CountingState state;
        counting_start_up(state);
        while (!stop.load()) {
            plat_sleep(counting_pass(state));
            ++passes;
        }
    });
    std::thread painter([&] {
        char text[kTimeTextSize];
        uint32_t weight;
        while (!stop.load())
            for (uint32_t v = 0; v < kViewCount; ++v) copy_view_text(v, text, &weight);
    });

    g_app.startup_request = 11;
    publish_startup_request();
    const uint32_t script[] = {CMD_VIEWS_FIRST + 3, CMD_START_ALL, CMD_REVERSE, CMD_RESET,
                               CMD_START_STOP,      CMD_STOP_ALL,  CMD_START_ALL, CMD_VIEWS_FIRST + 1,
                               CMD_START_STOP,      CMD_START_STOP};
    for (int round = 0; round < 300; ++round) {
        pump();
        run_command(script[round % 10]);
        std::this_thread::yield();
    }
    while (passes.load() < 200) std::this_thread::yield();
    stop = true;
    counting.join();
    painter.join();
    run_command(CMD_STOP_ALL);
    while (fake.live_threads.load() > 0) {
        pump();
        std::this_thread::yield();
    }
    pump();
    for (uint32_t v = 0; v < kViewCount; ++v) EXPECT_LE(std::strlen(g_app.time_text[v]), 12u);
    std::printf("alarm windows shown: %zu\n", fake.messages.size());
}

}  // namespace
