// The cases of kobu_e2e.exe and what several case files share. A case file defines its cases
// with E2E_CASE(name) { ... }, the body using `k`, the run of Kobu.exe; each definition registers
// itself before main runs. Every name must also be listed in tests/e2e/e2e.cmake, in the list
// of its file; the test e2e.case_list fails when the two disagree.
#pragma once

#include <map>

#include "kobu_driver_win32.h"
#include "screen_win32.h"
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

// The start most cases share: `settings` as dKobu.dat, Kobu.exe started with `args`, and its
// main window once it shows.
HWND start_with_settings(Kobu& k, const Bytes& settings, const std::string& args = "");

// A run moves and sizes the window, so the placement a save stores is its own; check_settings
// checks it for being a placement of a normal window and leaves it out of the comparison.
extern const Range kPlacement;
void check_saved_placement(const SettingsImage& file);
void check_settings(const Bytes& got, const SettingsImage& want,
                    std::initializer_list<Range> ignored = {kPlacement});

// Waits for the message box "Kobu 1.5" and checks its lines and buttons.
HWND wait_message_box(Kobu& k, const MessageLines& want, bool with_cancel);

// The options sheet: a dialog "Kobu 1.5" with the sheet's tab control (the message box shares
// the caption). show_sheet_page makes the page at `index` (0 Timer, 1 Quick Set, then the
// pages below) current and gives it once it shows.
constexpr int kDesktopPageIndex = 2;
constexpr int kSequencePageIndex = 3;
constexpr int kMiscPageIndex = 4;  // the last
HWND wait_options_sheet(Kobu& k);
HWND show_sheet_page(HWND sheet, int index, const char* what);
// Kobu's popup menu, once it shows.
HWND wait_popup_menu(Kobu& k, const char* what);

// Ends the session as Windows does when the user logs off: WM_QUERYENDSESSION to every
// top-level window of Kobu, then WM_ENDSESSION (TRUE) to each. Fails when a window vetoes the
// end or makes it wait (Windows offers to end such a program after a few seconds).
void end_session(Kobu& k);

// Reads what a view shows from its picture. The references are pictures Kobu itself drew earlier
// in the same run and window: learn() types a number of seconds into the boxes, presses Reset
// and keeps the picture of that text. Pictures are compared by shape, so a view reads the same
// while its colours are swapped by an alarm.
class ViewReader {
  public:
    // `back` is the view's background colour while it is not flashing.
    ViewReader(HWND main, int view, int views, COLORREF back);

    const RECT& rect() const { return rect_; }
    // Waits until two pictures in a row agree, drawn in the view's own colours unless
    // `own_colours` is false; gives the shape.
    uint64_t settled(bool own_colours = true);
    // As settled(), waiting first for the shape to differ from `from`.
    uint64_t settled_change(uint64_t from, const char* what);
    uint64_t learn(unsigned seconds);
    // The text of the learnt picture the view shows now, or "?".
    std::string read();
    // A reading that two pictures in a row agree on.
    std::string read_stable();
    void wait_reads(const std::string& text, const char* what, uint32_t extra_ms = 0);

  private:
    HWND main_;
    RECT rect_;
    COLORREF back_;
    uint64_t last_ = 0;
    std::map<uint64_t, std::string> texts_;
};

} // namespace e2e
