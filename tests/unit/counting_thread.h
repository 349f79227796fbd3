// The counting thread as the program runs it, on the fake's waits, until the test ends it. A
// leaping thread instead sleeps where it would wait, at most half a second, so the fake clock
// leaps with it; a pause of real time after each pass lets the other threads keep up.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/counting.h"
#include "fake/platform_fake.h"

class CountingThread {
public:
    struct Leaps {
        std::chrono::microseconds pause{0};
    };
    CountingThread() : CountingThread(false, {}) {}
    explicit CountingThread(Leaps leaps) : CountingThread(true, leaps.pause) {}
    ~CountingThread() { stop(); }
    CountingThread(const CountingThread&) = delete;
    CountingThread& operator=(const CountingThread&) = delete;
    uint32_t passes() const { return passes_.load(); }
    void stop() {
        if (!thread_.joinable()) return;
        stop_ = true;
        if (!leaps_) plat_wake_counting();
        thread_.join();
    }

private:
    CountingThread(bool leaps, std::chrono::microseconds pause)
        : leaps_(leaps), thread_([this, pause] {
              CountingState state;
              counting_start_up(state);
              while (!stop_.load()) {
                  uint32_t wait = counting_pass(state);
                  if (leaps_) plat_sleep(std::min(wait, 500u));
                  else plat_wait_wake(wait);
                  ++passes_;
                  if (pause.count() > 0) std::this_thread::sleep_for(pause);
              }
          }) {}

    const bool leaps_;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> passes_{0};
    std::thread thread_;
};
