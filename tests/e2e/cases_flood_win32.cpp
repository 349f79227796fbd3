// A flood of commands posted to Kobu, as a program that drives it may send them, and after each
// flood every running view must go on showing its seconds. Listed in KOBU_E2E_CASES_FLOOD in
// tests/e2e/e2e.cmake.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

enum : int {
    kReverseCommand = 2017,
    kQuadCommand = kSingleCommand + 3,
};

constexpr size_t kLessButtons = settings_offset::less_buttons;
constexpr size_t kQuickSetEnabled = settings_offset::quick_set_enabled;

constexpr DWORD kFloodMs = 2000;     // bursts of commands
constexpr int kBurst = 100;          // commands in a burst
constexpr DWORD kQuietMs = 2600;     // then no commands, while the views are watched
constexpr DWORD kLongestStillMs = 1500;

// How long the case floods: two minutes, or KOBU_E2E_FLOOD_MS.
DWORD flood_case_ms() {
    const char* e = std::getenv("KOBU_E2E_FLOOD_MS");
    return e && *e ? static_cast<DWORD>(std::strtoul(e, nullptr, 10)) : 120000u;
}

// Four views of one hour, in Quad. "Less Buttons" leaves only Start and Reset in the strip, so
// that the arrow keys' dialog navigation and Space reach no button that opens a window, and no
// alarm window covers the views unless they are asked for: an alarm without one stops its view
// at once.
SettingsImage flood_settings(bool alarm_windows) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditHours, 1);
    file.set_u32(kEditMinutes, 0);
    file.set_u32(kEditSeconds, 0);
    file.set_u32(kExtraViews, 3);
    for (int v = 0; v < 4; ++v)
        file.set_u32(kViewDuration + 4 * v, 3600000);
    file.set_u32(kMute, 1);
    file.set_u32(kShowWindow, alarm_windows ? 1 : 0);
    for (int v = 0; v < 4; ++v) {
        std::string text = "View " + std::to_string(v);
        file.set_text(kTimeUpText + kTextSize * v, kTextSize, text.c_str());
    }
    file.set_u32(kLessButtons, 1);
    file.set_u32(kQuickSetEnabled, 0);
    return file;
}

// A small generator of its own, so that a failing flood can be replayed from its seed.
struct Draw {
    uint32_t state;
    uint32_t next(uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }
};

// The commands of the flood, with their shares in percent.
void post_random_command(HWND main, Draw& draw) {
    uint32_t n = draw.next(100);
    if (n < 18) post_command(main, kStartButton);
    else if (n < 30) post_command(main, kResetButton);
    else if (n < 38) post_command(main, kReverseCommand);
    else if (n < 48) post_command(main, kStartAll);
    else if (n < 56) post_command(main, kStopAll);
    else if (n < 80) post_key(main, draw.next(2) ? VK_LEFT : VK_RIGHT);
    else if (n < 90) post_command(main, kSingleCommand + static_cast<int>(draw.next(4)));
    else post_key(main, VK_SPACE);
}

// The views of Quad, in screen coordinates: two rows of two below the strip.
struct Quad {
    RECT view[4];
};

Quad quad_of(HWND main) {
    RECT c = client_rect(main);
    int top = kStripHeight, w = c.right, h = c.bottom - kStripHeight;
    Quad q{};
    for (int v = 0; v < 4; ++v) {
        RECT r = {v % 2 ? w / 2 : 0, top + (v < 2 ? 0 : h / 2), v % 2 ? w : w / 2,
                  top + (v < 2 ? h / 2 : h)};
        MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&r), 2);
        q.view[v] = r;
    }
    return q;
}

// The "*" of the current view sits in its top-left corner, in a box of 20 pixels.
constexpr int kMarkerBox = 20;

RECT marker_box(const RECT& view) {
    return {view.left, view.top, view.left + kMarkerBox, view.top + kMarkerBox};
}

// The view without its marker's rows, which change when another view becomes current.
RECT digits_part(const RECT& view) {
    return {view.left, view.top + kMarkerBox + 2, view.right, view.bottom};
}

bool marker_in(const RECT& view) {
    Shot s = copy_screen(marker_box(view));
    // Its bottom-left corner, where no digit reaches and no alarm window in the screen's middle.
    COLORREF back =
        copy_screen({view.left + 2, view.bottom - 3, view.left + 3, view.bottom - 2}).pixels[0];
    int ink = 0;
    for (COLORREF p : s.pixels)
        ink += p != back;
    return ink > 4;
}

// Posted messages are handled in order: once the marker has moved as the last key asked, Kobu
// has handled everything posted before it.
void wait_marker(const Quad& q, int v, const char* what) {
    wait_until(
        [&] {
            for (int o = 0; o < 4; ++o)
                if (marker_in(q.view[o]) != (o == v)) return false;
            return true;
        },
        what);
}

// The alarm windows that the flood left open, answered one by one as a user would, until none
// comes for a while (the next alarm's window follows the answer to the one before).
int answer_alarm_windows(Kobu& k) {
    int answered = 0;
    for (DWORD quiet_since = GetTickCount(); GetTickCount() - quiet_since < 500; Sleep(20)) {
        HWND box = k.find_dialog(kMessageCaption);
        if (!box || !IsWindowVisible(box) || !GetDlgItem(box, 850)) continue;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        wait_until([&] { return !IsWindow(box); }, "an alarm window to close");
        ++answered;
        quiet_since = GetTickCount();
    }
    return answered;
}

struct Watch {
    DWORD last_change = 0, longest_still = 0;
    int changes = 0;
};

void flood(Kobu& k, bool alarm_windows, DWORD duration_ms) {
    HWND main = start_with_settings(k, flood_settings(alarm_windows).bytes());
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    SetWindowPos(main, nullptr, 0, 0, 640, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    wait_until(
        [&] {
            RECT r{};
            GetWindowRect(main, &r);
            return r.left == 0 && r.top == 0 && r.right == 640 && r.bottom == 400;
        },
        "the main window at 640 x 400");
    post_command(main, kStartAll);
    wait_start_caption(main, "Stop");

    Draw draw{GetTickCount()};
    note("flood seed %u", draw.state);
    std::string faults;
    int windows = 0, watched = 0, failed = 0, answered = 0;
    DWORD began = GetTickCount();
    while (GetTickCount() - began < duration_ms) {
        ++windows;
        for (DWORD start = GetTickCount(); GetTickCount() - start < kFloodMs; Sleep(50))
            for (int i = 0; i < kBurst; ++i)
                post_random_command(main, draw);
        post_command(main, kSingleCommand);
        post_command(main, kQuadCommand);
        post_key(main, VK_LEFT);  // from view 3, which Quad makes current, to view 2
        check(k.running(), "Kobu ended (exit code 0x%lX) in flood %d", k.exit_code(), windows);
        Quad q = quad_of(main);
        if (alarm_windows) answered += answer_alarm_windows(k);
        wait_marker(q, 2, "the commands of the flood to be handled");
        if (alarm_windows) answered += answer_alarm_windows(k);

        Watch watch[4];
        Shot last[4];
        DWORD quiet = GetTickCount();
        for (int v = 0; v < 4; ++v) {
            last[v] = copy_screen(digits_part(q.view[v]));
            watch[v].last_change = quiet;
        }
        for (DWORD now = quiet; now - quiet < kQuietMs; now = GetTickCount()) {
            for (int v = 0; v < 4; ++v) {
                Shot s = copy_screen(digits_part(q.view[v]));
                if (s.pixels == last[v].pixels) continue;
                DWORD at = GetTickCount();
                if (at - watch[v].last_change > watch[v].longest_still)
                    watch[v].longest_still = at - watch[v].last_change;
                watch[v].last_change = at;
                ++watch[v].changes;
                last[v] = std::move(s);
            }
            Sleep(10);
        }
        DWORD end = GetTickCount();
        RECT whole{};
        GetWindowRect(main, &whole);
        Shot picture = copy_screen(whole);

        // Which views run: each in turn made current, from view 2 on. A count that ended
        // meanwhile has its alarm answered first, which stops it.
        if (alarm_windows) answered += answer_alarm_windows(k);
        bool failed_here = false;
        for (int step = 0; step < 4; ++step) {
            int v = (2 + step) % 4;
            if (step > 0) {
                post_key(main, VK_RIGHT);
                wait_marker(q, v, "the marker to move to the next view");
            }
            if (start_caption(main) != "Stop") continue;
            ++watched;
            Watch& w = watch[v];
            DWORD still = std::max(w.longest_still, end - w.last_change);
            if (still <= kLongestStillMs) continue;
            char line[160];
            std::snprintf(line, sizeof line,
                          "\n    flood %d: view %d runs but did not change for %lu ms (%d "
                          "changes in %lu ms)",
                          windows, v, still, w.changes, end - quiet);
            faults += line;
            if (!failed_here)
                picture.save_bmp(k.folder() + "flood-" + std::to_string(windows) + ".bmp");
            failed_here = true;
        }
        failed += failed_here;
    }
    note("%d floods, %d running views watched, %d floods with a still view, %d alarm windows "
         "answered", windows, watched, failed, answered);
    check(watched > 0, "no view ran after any flood");
    check(faults.empty(), "running views that stood still:%s", faults.c_str());
    k.close();
}

} // namespace

// Bursts of commands for 2 s (the shares of a flood that found faults), then Single and Quad;
// then for 2.6 s no command, while every view's pixels are watched: each view that runs (its
// Start button reads "Stop" when it is current) must change at least every 1.5 s.
E2E_CASE(flood_keeps_running_views_painted) { flood(k, false, flood_case_ms()); }

// The same with alarm windows: the counts that the flood makes end show theirs, which wait,
// unanswered, while the flood goes on and other alarms queue behind them.
E2E_CASE(flood_with_alarm_windows_keeps_running_views_painted) {
    flood(k, true, flood_case_ms() / 2);
}
