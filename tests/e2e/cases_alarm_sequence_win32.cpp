// Cases of the alarm sequence over many ends and of the views started at start-up; listed in
// KOBU_E2E_CASES_ALARM_SEQUENCE in tests/e2e/e2e.cmake.
#include <algorithm>
#include <string>
#include <vector>

#include "cases_win32.h"

#include <tlhelp32.h>

using namespace e2e;

namespace {

constexpr uint32_t kRunFile = 3;
constexpr uint32_t kAtTimeEnd = 1, kWhenButtonPressed = 2;
constexpr size_t kHideButtons = 28;
constexpr size_t kAutoStart = settings_offset::auto_start;                      // four words
constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF; // view 0's default colours

const MessageLines kAlarmLines = {{"", "The Kobu is Done", "", ""}};

// The threads of a process, from a snapshot taken outside it.
int thread_count(DWORD pid) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    check(snap != INVALID_HANDLE_VALUE, "no thread snapshot");
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry))
        if (entry.th32OwnerProcessID == pid) ++count;
    CloseHandle(snap);
    return count;
}

// The lines that batch files appended to marks.txt in the case's folder.
size_t mark_count(Kobu& k) {
    Bytes b = read_file(k.folder() + "marks.txt");
    return static_cast<size_t>(std::count(b.begin(), b.end(), static_cast<uint8_t>('\n')));
}

// View v's part of the display with `views` views shown: side by side, or two rows of two.
RECT quad_aware_view_rect(HWND main, int v, int views) {
    if (views != 4) return view_rect(main, v, views);
    RECT d = display_rect(main);
    LONG half_w = d.right / 2, half_h = (d.bottom - d.top) / 2;
    LONG left = v % 2 ? half_w : 0, top = d.top + (v < 2 ? 0 : half_h);
    return {left, top, v % 2 ? d.right : half_w, v < 2 ? top + half_h : d.bottom};
}

// Waits until the picture of `r` changes from one settled shape to another: its time moved.
void wait_counts(HWND main, const RECT& r) {
    auto settled_shape = [&] {
        Shot a = shoot(main, r);
        for (int look = 0; look < 40; ++look) {
            Sleep(50);
            Shot b = shoot(main, r);
            if (a.pixels == b.pixels) break;
            a = b;
        }
        return a.shape();
    };
    uint64_t first = settled_shape();
    wait_until([&] { return settled_shape() != first; }, "every intended view to count");
}

void close_consoles(Kobu& k) {
    for (HWND w : windows_titled_with(k.folder()))
        PostMessageA(w, WM_CLOSE, 0, 0);
}

} // namespace

// "When button pressed" with a count shorter than the repeat interval: after OK the count runs
// again and its next end shows the alarm window again, every time, without waiting for a step.
E2E_CASE(button_restart_short_count_shows_every_window) {
    SettingsImage s = SettingsImage::defaults();
    s.set_u32(kAutoRestart, kWhenButtonPressed);
    s.set_u32(kRepeatIntervalMs, 5000);
    HWND main = start_with_settings(k, s.bytes(), "/s=2 g");
    HWND box = wait_message_box(k, kAlarmLines, false);
    for (int window = 2; window <= 3; ++window) {
        press(box, IDOK);
        DWORD ok = GetTickCount();
        k.wait_gone(box, "the alarm window to close");
        box = wait_message_box(k, kAlarmLines, false);
        DWORD took = GetTickCount() - ok;
        note("alarm window %d came %lu ms after OK", window, took);
        // The 2 s count ends a second or so after OK; a step would come only 5 s apart.
        check(took <= 4000, "alarm window %d came %lu ms after OK, expected at most 4000", window,
              took);
    }
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    post_key(main, 'S');
    k.close();
}

// A 3 s count "At time end" for 30 s: its action runs at every end, and the alarms that wait
// for their turn do not pile up as threads.
E2E_CASE(at_time_end_short_count_alarms_every_end) {
    std::string bat = k.folder() + "mark.bat";
    write_text_file(bat, "@echo m>>\"" + k.folder() + "marks.txt\"\r\n");
    SettingsImage s = SettingsImage::defaults();
    s.set_u32(kAutoRestart, kAtTimeEnd);
    s.set_u32(kAlarmKind, kRunFile);
    s.set_text(kAlarmFile, kTextSize, bat.c_str());
    HWND main = start_with_settings(k, s.bytes(), "/s=3 g");
    wait_until([&] { return mark_count(k) > 0; }, "the first end to run the file", 5000);
    DWORD first = GetTickCount();
    int threads_first = thread_count(k.pid()), threads_most = threads_first;
    while (GetTickCount() - first < 28500) {
        threads_most = std::max(threads_most, thread_count(k.pid()));
        close_consoles(k);
        Sleep(250);
    }
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    // A batch file's console stays open while it runs: once none is left, every run has
    // written its mark.
    wait_until([&] { return windows_titled_with(k.folder()).empty(); }, "the last batch file to end",
               5000);
    size_t marks = mark_count(k);
    note("%zu ends ran the file in 28.5 s; threads %d at the first end, at most %d", marks,
         threads_first, threads_most);
    // Ends fall every 3 s from the first: ten of them, give or take the last.
    check(marks >= 9 && marks <= 11, "the file ran %zu times in ten ends", marks);
    check(threads_most <= threads_first + 4, "threads grew from %d to %d", threads_first,
          threads_most);
    k.close();
}

// "At time end" with a count of 2 s or less stops the view when its steps end: the caption
// reads Start again at once and the hidden strip comes back.
E2E_CASE(at_time_end_steps_stop_the_view) {
    SettingsImage s = SettingsImage::defaults();
    s.set_u32(kAutoRestart, kAtTimeEnd);
    s.set_u32(kShowWindow, 0);
    s.set_u32(kHideButtons, 1);
    k.put_file(kSettings, s.bytes());
    ScreenSlot slot;
    k.start("/s=2 g");
    HWND main = k.wait_main_window();
    slot.place(main);
    RECT view = view_rect(main, 0, 1);
    wait_until([&] { return !item_visible(main, 1000); }, "the strip to hide while counting");
    wait_start_caption(main, "Stop");
    // The end and six steps, about 1.5 s apart, draw the flashing view swapped, plain, swapped,
    // plain, swapped, swapped and plain: the step that stops the view ends the third swap.
    // Only a colour that two pictures in a row agree on counts: moving and relayout of the
    // window may show other colours for a moment.
    auto background_is = [&](COLORREF c) {
        if (shoot(main, view).background() != c) return false;
        Sleep(30);
        return shoot(main, view).background() == c;
    };
    DWORD last_swap_began = 0;
    for (int swap = 1; swap <= 3; ++swap) {
        wait_until([&] { return background_is(kWhite); }, "the view to flash", 4000);
        last_swap_began = GetTickCount();
        check_text(start_caption(main), "Stop", "Start button while the steps go on");
        wait_until([&] { return background_is(kBlack); }, "the view to leave its swapped colours",
                   4000);
    }
    DWORD steps_ended = GetTickCount();
    DWORD last_swap = steps_ended - last_swap_began;
    note("the last swap lasted %lu ms", last_swap);
    check(last_swap >= 2000, "the last swap lasted %lu ms, not the two steps that end the flashing",
          last_swap);
    while (start_caption(main) != "Start") {
        check(GetTickCount() - steps_ended <= 1500,
              "the Start button still read \"%s\" 1.5 s after the steps stopped the view",
              start_caption(main).c_str());
        Sleep(20);
    }
    note("the Start button read Start %lu ms after the steps ended", GetTickCount() - steps_ended);
    check(item_visible(main, 1000), "the strip stayed hidden for a stopped view");
    check(background_is(kBlack), "the stopped view is not in its own colours");
    k.close();
}

// Auto-started views and the command line's request all count, however their commands meet:
// "Double" with view 1 auto-started and "/s=3 g", and "Quad" with views 1 to 3 and "g".
E2E_CASE(auto_started_views_all_count) {
    struct Layout {
        uint32_t extra_views;
        uint32_t auto_start_mask;
        const char* args;
    };
    const Layout layouts[] = {{1, 0b0010, "/s=3 g"}, {3, 0b1110, "g"}};
    for (const Layout& l : layouts) {
        for (int round = 1; round <= 5; ++round) {
            SettingsImage s = SettingsImage::defaults();
            s.set_u32(kExtraViews, l.extra_views);
            for (uint32_t v = 0; v < 4; ++v)
                s.set_u32(kAutoStart + 4 * v, l.auto_start_mask >> v & 1);
            k.put_file(kSettings, s.bytes());
            ScreenSlot slot;
            k.start(l.args);
            HWND main = k.wait_main_window();
            slot.place(main);
            int views = static_cast<int>(l.extra_views) + 1;
            for (int v = 0; v < views; ++v)
                wait_counts(main, quad_aware_view_rect(main, v, views));
            note("%d views counting, round %d", views, round);
            k.close();
        }
    }
}
