#include "core/closing.h"

#include "core/app_state.h"
#include "core/settings_file.h"

void close_program() {
    if (g_app.closing.exchange(1) != 0) return;
    save_settings();
}

void close_for_session_end() {
    g_app.session_ending = 1;
    close_program();
}

bool program_closing() { return g_app.closing.load() != 0; }

bool session_ending() { return g_app.session_ending.load() != 0; }
