// Counting passes run as the counting thread runs them: each one after the sleep the one
// before asked for, or sooner when an event wakes the thread, plus a wake-up lateness (after a
// pass that asked to wait for a wake alone, only an event's wake brings the next one); events
// (a start, a reset) happen at their own ticks in between. Times are milliseconds after the
// run's first pass.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/counting.h"
#include "fake/platform_fake.h"

struct PacedPasses {
    CountingState& cs;
    std::function<uint32_t()> lateness = [] { return 0u; };
    std::multimap<uint32_t, std::function<void()>> events;
    std::function<void(uint32_t at)> after_pass;
    uint32_t base = 0;

    void run_for(uint32_t ms) {
        base = fake.tick;
        fake.counting_wake_pending = false;  // the run's first pass is the one it would bring
        uint32_t wake = 0;
        for (;;) {
            while (!events.empty() && events.begin()->first <= wake &&
                   events.begin()->first <= ms) {
                uint32_t at = events.begin()->first;
                fake.tick = base + at;
                auto event = events.begin()->second;
                events.erase(events.begin());
                event();
                // A wake ends the sleep the thread is in; one that comes later than that
                // sleep's end waits for the next sleep.
                if (fake.counting_wake_pending.load()) {
                    uint32_t woken = at + lateness();
                    if (woken <= wake) {
                        fake.counting_wake_pending = false;
                        wake = woken;
                    }
                }
            }
            if (wake > ms) break;
            fake.tick = base + wake;
            uint32_t sleep = counting_pass(cs);
            if (after_pass) after_pass(wake);
            if (fake.counting_wake_pending.exchange(false)) wake += lateness();
            else if (sleep == kWaitForever) wake = kWaitForever;
            else wake += sleep + lateness();
        }
    }
};
