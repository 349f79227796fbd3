// The cases of kobu_e2e.exe and what several case files share. A case file defines its cases
// with E2E_CASE(name) { ... }, the body using `k`, the run of Kobu.exe; each definition registers
// itself before main runs. Every name must also be listed in tests/e2e/e2e.cmake, in the list
// of its file; the test e2e.case_list fails when the two disagree.
#pragma once

#include "kobu_driver_win32.h"
#include "settings_image.h"

namespace e2e {

using CaseFn = void (*)(Kobu&);
struct Case {
    const char* name;
    CaseFn run;
};

bool register_case(const char* name, CaseFn run);
// Every registered case, sorted by name.
std::vector<Case> registered_cases();

#define E2E_CASE(name)                                                                             \
    static void e2e_case_##name(e2e::Kobu& k);                                                     \
    [[maybe_unused]] static const bool e2e_registered_##name =                                     \
        e2e::register_case(#name, e2e_case_##name);                                                \
    static void e2e_case_##name([[maybe_unused]] e2e::Kobu& k)

extern const char kSettings[]; // "dKobu.dat"
extern const char kWords[];    // "dWords.txt"

// A run moves and sizes the window, so the placement a save stores is its own; check_settings
// checks it for being a placement of a normal window and leaves it out of the comparison.
extern const Range kPlacement;
void check_saved_placement(const SettingsImage& file);
void check_settings(const Bytes& got, const SettingsImage& want,
                    std::initializer_list<Range> ignored = {kPlacement});

// Waits for the message box "Kobu 1.5" and checks its lines and buttons.
HWND wait_message_box(Kobu& k, const MessageLines& want, bool with_cancel);

} // namespace e2e
