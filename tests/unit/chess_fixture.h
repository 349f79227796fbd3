// A chess game on the fake clock, for the chess clock's tests.
#pragma once

#include <cstdint>

#include "core/states.h"
#include "engine/chess.h"
#include "engine/counting.h"
#include "fake/engine_fixture.h"

constexpr uint32_t kMinute = 60000;

// A game on the fake clock: the counting thread's passes and the main thread's commands.
class Chess : public EngineTest {
  protected:
    CountingState cs;

    void SetUp() override {
        EngineTest::SetUp();
        set_times(5, 0, 5, 0);
    }
    void set_times(uint32_t lm, uint32_t ls, uint32_t rm, uint32_t rs) {
        g_settings.chess_left_minutes = lm;
        g_settings.chess_left_seconds = ls;
        g_settings.chess_right_minutes = rm;
        g_settings.chess_right_seconds = rs;
    }
    void start(uint32_t left_colour) {
        start_chess_game(left_colour);
        pump();
    }
    void move() {
        chess_move();
        pump();
    }
    // Passes of the counting thread every 500 ms, with the posted commands run after each.
    void play(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 500) {
            advance(500);
            counting_pass(cs);
            pump();
        }
    }
    bool running(uint32_t v) { return state(v) >= 10; }
    // What the clock shows now, in milliseconds.
    uint32_t shown(uint32_t v) {
        uint32_t start = g_app.view_mark[v];
        uint32_t elapsed = (running(v) ? fake.tick - start : start) + g_app.view_offset[v];
        return g_settings.counts_down[v] == 1 ? g_app.view_total[v] - elapsed : elapsed;
    }
    bool counts_up(uint32_t v) { return g_settings.counts_down[v] == 0; }
};

class ChessDelay : public Chess {
  protected:
    void SetUp() override {
        Chess::SetUp();
        g_settings.chess_use_delay = 1;
        g_settings.chess_delay_seconds = 5;
    }
    // Plays in passes of 500 ms until view v starts; returns the time it took, 0 for never.
    uint32_t until_started(uint32_t v, uint32_t limit_ms = 10000) {
        for (uint32_t t = 500; t <= limit_ms; t += 500) {
            play(500);
            if (running(v)) return t;
            EXPECT_FALSE(running(0) || running(1)) << "a clock ran during the delay at " << t;
        }
        return 0;
    }
};
