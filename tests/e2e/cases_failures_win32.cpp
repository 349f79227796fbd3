// Kobu under a system that says no: a test build of Kobu.exe (tests/failures/) makes the N-th
// call of one system function fail, and a user's session runs on it: start, four views
// counting, an alarm, the options sheet, a close. No run may crash or hang, lose or change a
// setting, or lose the alarm; a window that cannot be made, or a counting thread that cannot
// start, is told and ends Kobu. By default each function is failed at a sample of its calls;
// KOBU_FAIL_SWEEP=N fails each of its first N calls in turn (tests/e2e/e2e.cmake, label sweep).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

// What one run of the session met.
struct Outcome {
    bool hit = false;          // the failure was injected at all
    bool alarm = false;        // the alarm's window showed
    bool told_window = false;  // "Kobu could not open its window."
    bool told_counting = false;
    bool told_memory = false;
    std::vector<std::string> other_boxes;
};

struct Found {
    DWORD pid;
    std::vector<HWND> dialogs;
};

BOOL CALLBACK collect_dialogs(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<Found*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == f->pid && IsWindowVisible(w) && class_of(w) == "#32770") f->dialogs.push_back(w);
    return TRUE;
}

std::vector<HWND> dialogs_of(const Kobu& k) {
    Found f{k.pid(), {}};
    EnumWindows(collect_dialogs, reinterpret_cast<LPARAM>(&f));
    return f.dialogs;
}

// The text a box shows: Kobu's own box has its lines 850..853, the system's a static 65535.
std::string box_text(HWND box) {
    std::string out, line;
    for (int id : {850, 851, 852, 853, 0xFFFF}) {
        HWND c = GetDlgItem(box, id);
        if (c && try_window_text(c, line) && !line.empty()) out += (out.empty() ? "" : " / ") + line;
    }
    return out;
}

bool is_sheet(HWND w) { return GetDlgItem(w, 12320) != nullptr; }

// Answers every box that shows until `done` holds or Kobu ends; the boxes are recorded.
template <class Done> void answer_boxes(Kobu& k, Outcome& o, Done done, const char* what) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (!k.running()) return;
        for (HWND box : dialogs_of(k)) {
            if (is_sheet(box)) continue;
            std::string text = box_text(box);
            if (text.empty()) continue;
            if (text.find("The Kobu is Done") != std::string::npos) o.alarm = true;
            else if (text.find("Kobu could not open its window.") != std::string::npos)
                o.told_window = true;
            else if (text.find("Kobu could not start counting") != std::string::npos)
                o.told_counting = true;
            else if (text.find("Kobu ran out of memory and ends now.") != std::string::npos)
                o.told_memory = true;
            else
                o.other_boxes.push_back(text);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            Sleep(100);
        }
        if (GetTickCount() - start > deadline_ms() + 4000) fail("timed out waiting for %s", what);
        Sleep(20);
    }
}

HWND find_main(const Kobu& k) {
    HWND w = k.find_window("VuzOviv");
    return w && IsWindowVisible(w) ? w : nullptr;
}

SettingsImage session_settings() {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kExtraViews, 3);
    file.set_u32(kViewDuration, 2000); // view 1 ends two seconds after Start All
    for (int v = 1; v < 4; ++v) file.set_u32(kViewDuration + 4 * v, 600000);
    file.set_u32(kEditMinutes, 0);
    file.set_u32(kEditSeconds, 2);
    return file;
}

// One session with `failure` ("CreateThread:2", "malloc:7+") failing; fails the case on a crash, a
// hang, a changed setting or a lost alarm.
void run_session(const Kobu& parent, const std::string& failure) {
    Kobu k(("fail-" + failure.substr(0, failure.find(':'))).c_str(), parent.program_dir() + "\\failing");
    SettingsImage want = session_settings();
    k.put_file(kSettings, want.bytes());
    std::string log = k.folder() + "failures.log";
    SetEnvironmentVariableA("KOBU_FAIL", failure.c_str());
    SetEnvironmentVariableA("KOBU_FAIL_LOG", log.c_str());
    k.start();
    SetEnvironmentVariableA("KOBU_FAIL", nullptr);
    SetEnvironmentVariableA("KOBU_FAIL_LOG", nullptr);

    Outcome o;
    answer_boxes(k, o, [&] { return find_main(k) != nullptr; }, "the main window or a box");
    HWND main = find_main(k);
    if (main) {
        post_command(main, kStartAll);
        answer_boxes(k, o, [&] { return o.alarm || !k.running(); }, "the alarm's window");
        if (k.running()) {
            post_command(main, kOptionsCommand);
            HWND sheet = nullptr;
            answer_boxes(k, o, [&] {
                for (HWND d : dialogs_of(k))
                    if (is_sheet(d)) sheet = d;
                return sheet != nullptr;
            }, "the options sheet");
            if (sheet) {
                PostMessageA(sheet, WM_COMMAND, IDOK, 0);
                answer_boxes(k, o, [&] { return !IsWindow(sheet); }, "the sheet to close");
            }
        }
        if (k.running()) PostMessageA(main, WM_CLOSE, 0, 0);
    }
    answer_boxes(k, o, [&] { return !k.running(); }, "Kobu to end");
    DWORD code = k.exit_code();
    o.hit = file_exists(log);
    note("  %-26s %s exit %lu%s%s%s%s", failure.c_str(), o.hit ? "hit " : "miss", code,
         o.alarm ? ", alarm" : "", o.told_window ? ", told: no window" : "",
         o.told_counting ? ", told: no counting" : "", o.told_memory ? ", told: no memory" : "");
    for (const std::string& t : o.other_boxes) note("    also told: %s", t.c_str());

    bool ended_by_design = o.told_window || o.told_counting;
    check(code == (ended_by_design ? 1u : 0u) || (o.told_memory && code == 0),
          "%s: Kobu ended with code 0x%lX", failure.c_str(), code);
    if (!ended_by_design && !o.told_memory)
        check(o.alarm, "%s: the alarm was lost", failure.c_str());
    Bytes saved = k.file(kSettings);
    check(!saved.empty(), "%s: dKobu.dat is gone", failure.c_str());
    // Without a window nothing was saved: the file stays as it was, byte for byte.
    if (main) check_settings(saved, want);
    else check(saved == want.bytes(), "%s: dKobu.dat changed", failure.c_str());
}

std::vector<std::string> failures_for(const char* function) {
    std::vector<std::string> out;
    const char* sweep = std::getenv("KOBU_FAIL_SWEEP");
    int n = sweep ? std::atoi(sweep) : 0;
    if (n > 0) {
        for (int i = 1; i <= n; ++i) out.push_back(std::string(function) + ":" + std::to_string(i));
    } else {
        for (int i : {1, 2, 3, 5, 9, 17})
            out.push_back(std::string(function) + ":" + std::to_string(i));
    }
    out.push_back(std::string(function) + ":1+");  // a lasting failure from the first call
    out.push_back(std::string(function) + ":4+");
    return out;
}

void sweep(const Kobu& k, const char* function) {
    for (const std::string& failure : failures_for(function)) run_session(k, failure);
}

} // namespace

E2E_CASE(fail_malloc) { sweep(k, "malloc"); }
E2E_CASE(fail_calloc) { sweep(k, "calloc"); }
E2E_CASE(fail_CreateThread) { sweep(k, "CreateThread"); }
E2E_CASE(fail_CreateEventA) { sweep(k, "CreateEventA"); }
E2E_CASE(fail_CreateEventW) { sweep(k, "CreateEventW"); }
E2E_CASE(fail_CreateFontIndirectA) { sweep(k, "CreateFontIndirectA"); }
E2E_CASE(fail_CreateFontIndirectW) { sweep(k, "CreateFontIndirectW"); }
E2E_CASE(fail_CreateCompatibleBitmap) { sweep(k, "CreateCompatibleBitmap"); }
E2E_CASE(fail_CreateCompatibleDC) { sweep(k, "CreateCompatibleDC"); }
E2E_CASE(fail_GetDC) { sweep(k, "GetDC"); }
E2E_CASE(fail_CoCreateInstance) { sweep(k, "CoCreateInstance"); }
E2E_CASE(fail_Shell_NotifyIconA) { sweep(k, "Shell_NotifyIconA"); }
E2E_CASE(fail_LoadImageA) { sweep(k, "LoadImageA"); }
E2E_CASE(fail_HeapAlloc) { sweep(k, "HeapAlloc"); }
E2E_CASE(fail_RegisterClassExA) { sweep(k, "RegisterClassExA"); }
E2E_CASE(fail_CreateWindowExA) { sweep(k, "CreateWindowExA"); }

// A window minimised to the tray is hidden only once its icon is there: without one it would be
// out of the user's reach. The tray's refusal is told once and the window stays on the taskbar.
E2E_CASE(fail_tray_icon_keeps_the_window_reachable) {
    Kobu f("fail-tray", k.program_dir() + "\\failing");
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(settings_offset::minimise_to_tray, 1);
    f.put_file(kSettings, file.bytes());
    SetEnvironmentVariableA("KOBU_FAIL", "Shell_NotifyIconA:1+");
    f.start();
    SetEnvironmentVariableA("KOBU_FAIL", nullptr);
    HWND main = f.wait_main_window();
    for (int round = 0; round < 2; ++round) {
        PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        wait_until([&] { return IsIconic(main) != FALSE; }, "the window minimised");
        check(IsWindowVisible(main) != FALSE, "the window was hidden without a tray icon");
        if (round == 0) {
            MessageLines told{{"Kobu could not put its icon in the notification area.",
                               "It stays on the taskbar while minimised.", "", ""}};
            HWND box = wait_message_box(f, told, false);
            press(box, IDOK);
            f.wait_gone(box, "the message box");
        }
        ShowWindow(main, SW_RESTORE);
        wait_until([&] { return IsIconic(main) == FALSE; }, "the window restored");
    }
    Sleep(300);
    for (HWND d : dialogs_of(f))
        check(box_text(d).find("notification area") == std::string::npos, "told twice");
    f.close();
}

// Thousands of WM_DPICHANGED posted by another program are laid out once, at the newest DPI, and
// a close posted after them is not kept waiting behind a layout for each.
E2E_CASE(dpi_flood_is_laid_out_once) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    constexpr int kFlood = 8360;
    for (int i = 0; i < kFlood; ++i) {
        WORD dpi = i == kFlood - 1 ? 120 : (i % 2 ? 144 : 96);
        PostMessageA(main, 0x02E0, MAKEWPARAM(dpi, dpi), 0);
    }
    post_command(main, kStartButton);
    wait_start_caption(main, "Stop");
    post_command(main, kStartButton);
    wait_start_caption(main, "Start");
    RECT start = {};
    GetWindowRect(item(main, kStartButton), &start);
    check(start.bottom - start.top == MulDiv(25, 120, 96),
          "the Start button is %ld px high, not as at the newest DPI, 120",
          start.bottom - start.top);
    for (int i = 0; i < kFlood; ++i) PostMessageA(main, 0x02E0, MAKEWPARAM(144, 144), 0);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    k.wait_exit();
    QueryPerformanceCounter(&t1);
    note("closed %lld ms after a flood of %d", (t1.QuadPart - t0.QuadPart) * 1000 / f.QuadPart,
         kFlood);
    check(k.exit_code() == 0, "Kobu ended with code 0x%lX", k.exit_code());
}
