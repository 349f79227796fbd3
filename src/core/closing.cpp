/*
 * Makes the closing sequence run once: the first caller to set the closing word saves, then runs
 * the registered step, and later callers return at once.
 */
#include "core/closing.h"

#include "core/app_state.h"
#include "core/settings_file.h"

namespace {
void (*g_closing_step)() = nullptr;
}

void set_closing_step(void (*step)()) { g_closing_step = step; }

void close_program() {
    if (g_app.closing.exchange(1) != 0) return;
    save_settings();
    if (g_closing_step) g_closing_step();
}

void close_for_session_end() {
    // Set first, so that the save and the closing step already see it.
    g_app.session_ending = 1;
    close_program();
}

bool program_closing() { return g_app.closing.load() != 0; }

bool session_ending() { return g_app.session_ending.load() != 0; }
