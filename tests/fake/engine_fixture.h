// A fresh program state with the default settings, a clock and a main window's time boxes.
#pragma once

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/state_changes.h"
#include "engine/views.h"
#include "fake/platform_fake.h"
#include "ui/commands.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_reset();
        apply_defaults();
        fake_set_time_boxes(0, 0, 5, 0);
    }
    // Runs the posted commands, as the main thread's message loop would, until none is left,
    // and returns them; the "state changed" messages among them are applied, not listed.
    std::vector<uint32_t> pump() {
        std::vector<uint32_t> ran;
        for (auto batch = fake_take_posted(); !batch.empty(); batch = fake_take_posted())
            for (uint32_t id : batch) {
                if (id == kFakeStateChanged) {
                    apply_state_changes();
                    continue;
                }
                ran.push_back(id);
                run_command(id);
            }
        return ran;
    }
    // The commands posted so far, without running them; state changes are applied, and what
    // they post is listed too.
    std::vector<uint32_t> posted_commands() { return fake_take_commands(); }
    // View v counts `seconds` from now, as a Reset and a Start with those seconds in the boxes.
    void start_view(uint32_t v, uint32_t seconds) {
        fake_set_time_boxes(0, 0, 0, seconds);
        g_app.current_view = v;
        reset_view(v);
        toggle_view(v);
    }
    void advance(uint32_t ms) { fake.tick += ms; }
    uint32_t state(uint32_t v) { return g_app.view_state[v].load(); }
    std::string text(uint32_t v) { return g_app.time_text[v]; }
};
