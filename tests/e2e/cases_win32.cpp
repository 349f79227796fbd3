/*
 * Keeps the list of end-to-end cases and the steps they share: starting Kobu on prepared settings,
 * checking what it saved, finding its windows, ending its session and reading a view off the
 * screen. Cases enter the list during static initialisation and come out as a sorted copy. Windows
 * are looked for again and again inside wait_until, and a failed expectation ends the case through
 * check or fail. ViewReader maps picture shapes to texts, so learn() has to run before read() can
 * name anything.
 */
#include "cases_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace e2e {

namespace {
// Filled by the static initialisers of the case files, in whatever order they run.
std::vector<Case>& registry() {
    // Being local, the vector is built at the first call, so an initialiser that runs before those
    // of this file still finds it ready.
    static std::vector<Case> cases;
    return cases;
}
} // namespace

bool register_case(const char* name, CaseFn run) {
    registry().push_back({name, run});
    // The result gives E2E_CASE a static bool to initialise, which is what makes the registration
    // run before main.
    return true;
}

std::vector<Case> registered_cases() {
    std::vector<Case> out = registry();
    // Sorting hides the initialiser order and puts equal names side by side, which check_list
    // needs to spot duplicates.
    std::sort(out.begin(), out.end(),
              [](const Case& a, const Case& b) { return std::strcmp(a.name, b.name) < 0; });
    return out;
}

const char kSettings[] = "dKobu.dat";
const char kWords[] = "dWords.txt";

HWND start_with_settings(Kobu& k, const Bytes& settings, const std::string& args) {
    k.put_file(kSettings, settings);
    k.start(args);
    return k.wait_main_window();
}

const Range kPlacement = {kWindowPlacement, kWindowPlacementSize};

void check_saved_placement(const SettingsImage& file) {
    // The offsets are those of a 44-byte WINDOWPLACEMENT: showCmd at 8 and the normal rectangle at
    // 28, so its right edge is at 28 + 8 = 36.
    check(file.u32(kWindowPlacement) == 44, "saved placement length is %u, expected 44",
          file.u32(kWindowPlacement));
    check(file.u32(kWindowPlacement + 8) == SW_SHOWNORMAL, "saved showCmd is %u, expected 1",
          file.u32(kWindowPlacement + 8));
    // Signed, as a window left of the primary monitor has negative coordinates: -200 is stored as
    // 0xFFFFFF38, which unsigned would exceed a right edge of 100.
    int32_t left = static_cast<int32_t>(file.u32(kWindowPlacement + 28));
    int32_t right = static_cast<int32_t>(file.u32(kWindowPlacement + 36));
    check(right > left, "saved window rectangle is empty (%d..%d)", left, right);
}

// A caller's own `ignored` replaces the default, so without kPlacement in it the placement is
// compared too.
void check_settings(const Bytes& got, const SettingsImage& want,
                    std::initializer_list<Range> ignored) {
    SettingsImage file(got);
    std::string diff = compare_settings(file, want, ignored);
    check(diff.empty(), "%s", diff.c_str());
    check_saved_placement(file);
}

namespace {

// Control 850 is the first text line. The caption is asked for last, as that sends a message, and
// through try_window_text, as a throw must not cross user32.
BOOL CALLBACK match_message_box(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<std::pair<DWORD, HWND>*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::string caption;
    if (pid != s->first || !IsWindowVisible(w) || class_of(w) != "#32770" ||
        !GetDlgItem(w, 850) || !try_window_text(w, caption) || caption != kMessageCaption)
        return TRUE;
    s->second = w;
    return FALSE;
}

} // namespace

HWND wait_message_box(Kobu& k, const MessageLines& want, bool with_cancel) {
    // The options sheet shares the caption; only the box has the text lines.
    std::pair<DWORD, HWND> s{k.pid(), nullptr};
    wait_until(
        [&] {
            check(k.running(), "Kobu ended (exit code 0x%lX) before its message box showed",
                  k.exit_code());
            EnumWindows(match_message_box, reinterpret_cast<LPARAM>(&s));
            return s.second != nullptr;
        },
        "the message box");
    HWND box = s.second;
    check_message_lines(box, want);
    check(item_visible(box, IDOK), "the OK button is hidden");
    check(item_visible(box, IDCANCEL) == with_cancel, "the Cancel button is %s",
          with_cancel ? "hidden" : "shown");
    return box;
}

namespace {

constexpr int kSheetTabs = 12320; // the property sheet's tab control

struct TopLevelSearch {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_top_level(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->pid) s->found.push_back(w);
    return TRUE;
}

// Hidden windows too, as Windows asks every top-level window of a program.
std::vector<HWND> top_level_windows(const Kobu& k) {
    TopLevelSearch s{k.pid(), {}};
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

BOOL CALLBACK match_sheet(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<std::pair<DWORD, HWND>*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->first || !IsWindowVisible(w) || class_of(w) != "#32770" ||
        !GetDlgItem(w, kSheetTabs))
        return TRUE;
    s->second = w;
    return FALSE;
}

// Windows waits this long for a program's answer before it offers to end the program.
constexpr UINT kEndSessionPatienceMs = 5000;

} // namespace

HWND wait_options_sheet(Kobu& k) {
    std::pair<DWORD, HWND> s{k.pid(), nullptr};
    wait_until(
        [&] {
            check(k.running(), "Kobu ended (exit code 0x%lX) before its options sheet showed",
                  k.exit_code());
            EnumWindows(match_sheet, reinterpret_cast<LPARAM>(&s));
            return s.second != nullptr;
        },
        "the options sheet");
    // Tested here and not in match_sheet, so that a wrong caption fails with both texts instead of
    // as a timeout.
    check_text(window_text(s.second), "Kobu 1.5", "options sheet caption");
    return s.second;
}

HWND show_sheet_page(HWND sheet, int index, const char* what) {
    send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    HWND page = nullptr;
    wait_until(
        [&] {
            page = reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND));
            return page && IsWindowVisible(page);
        },
        what);
    return page;
}

HWND wait_popup_menu(Kobu& k, const char* what) {
    HWND menu = nullptr;
    wait_until(
        [&] {
            menu = k.find_window("#32768");
            return menu && IsWindowVisible(menu);
        },
        what);
    return menu;
}

// Asks all windows before telling any, since one refusal must stop the end of the session. The
// list is taken once, so windows may vanish while it is worked through.
void end_session(Kobu& k) {
    std::vector<HWND> windows = top_level_windows(k);
    check(!windows.empty(), "Kobu has no window to tell of the end of the session");
    for (HWND w : windows) {
        DWORD_PTR answer = 0;
        DWORD start = GetTickCount();
        BOOL answered = SendMessageTimeoutA(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                            SMTO_NORMAL, kEndSessionPatienceMs, &answer);
        // A window destroyed while being asked makes the send fail but has vetoed nothing, so this
        // comes before the checks.
        if (!IsWindow(w)) continue;
        check(answered, "%s window %p did not answer WM_QUERYENDSESSION within %u ms; Kobu's "
              "windows:%s", class_of(w).c_str(), static_cast<void*>(w), GetTickCount() - start,
              k.describe_windows().c_str());
        check(answer != 0, "%s window %p refused the end of the session", class_of(w).c_str(),
              static_cast<void*>(w));
    }
    for (HWND w : windows) {
        DWORD_PTR answer = 0;
        BOOL answered = SendMessageTimeoutA(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                            SMTO_NORMAL, kEndSessionPatienceMs, &answer);
        // Silence is accepted from a window or program that is gone, since ending is a proper
        // reaction to this message.
        check(answered || !IsWindow(w) || !k.running(),
              "%s window %p did not answer WM_ENDSESSION within %u ms; Kobu's windows:%s",
              class_of(w).c_str(), static_cast<void*>(w), kEndSessionPatienceMs,
              k.describe_windows().c_str());
    }
    note("the end of the session was sent to %zu windows", windows.size());
}

ViewReader::ViewReader(HWND main, int view, int views, COLORREF back)
    : main_(main), rect_(view_rect(main, view, views)), back_(back) {}

// Compares whole pixels of two shots 50 ms apart, so a half-drawn picture does not pass, and
// returns the shape from the last pair, the one that agreed.
uint64_t ViewReader::settled(bool own_colours) {
    uint64_t shape = 0;
    wait_until(
        [&] {
            Shot a = shoot(main_, rect_);
            Sleep(50);
            Shot b = shoot(main_, rect_);
            shape = a.shape();
            return (!own_colours || a.background() == back_) && a.pixels == b.pixels;
        },
        own_colours ? "the view's picture to settle in its own colours"
                    : "the view's picture to settle");
    return shape;
}

uint64_t ViewReader::settled_change(uint64_t from, const char* what) {
    DWORD start = GetTickCount();
    for (;;) {
        uint64_t shape = settled();
        if (shape != from) return shape;
        // Unsigned subtraction survives the wrap of the tick count: 0x10 - 0xFFFFFFF0 is 32 ms.
        if (GetTickCount() - start > deadline_ms()) fail("timed out waiting for %s", what);
        Sleep(20);
    }
}

// Two calls in a row need different numbers: after learn(5), another learn(5) would wait for a
// change of shape that does not come.
uint64_t ViewReader::learn(unsigned seconds) {
    type_time(main_, 0, 0, 0, seconds);
    press_reset(main_);
    std::string text = std::to_string(seconds);
    std::string what = "the view to show " + text + " after Reset";
    last_ = settled_change(last_, what.c_str());
    // emplace keeps an existing entry, so on a clash `at` still holds the earlier text. One shape
    // must stand for one text, or read() could not tell them apart.
    auto [at, fresh] = texts_.emplace(last_, text);
    check(fresh, "the view shows %s as it showed %s", text.c_str(), at->second.c_str());
    return last_;
}

std::string ViewReader::read() {
    auto it = texts_.find(shoot(main_, rect_).shape());
    return it == texts_.end() ? "?" : it->second;
}

// Two unknown pictures agree as well, so the result can be "?".
std::string ViewReader::read_stable() {
    std::string text;
    wait_until(
        [&] {
            text = read();
            return read() == text;
        },
        "two pictures of the view in a row to agree");
    return text;
}

void ViewReader::wait_reads(const std::string& text, const char* what, uint32_t extra_ms) {
    wait_until([&] { return read() == text; }, what, extra_ms);
}

} // namespace e2e
