// Cases of the alarms and their actions; listed in KOBU_E2E_CASES_ALARM in tests/e2e/e2e.cmake.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr COLORREF kBlack = 0x000000; // the default background of every view
constexpr uint32_t kRunFile = 3, kRandomFileFromFolder = 4;
constexpr uint32_t kAtTimeEnd = 1, kWhenButtonPressed = 2, kPresentation = 3;

const MessageLines kAlarmLines = {{"", "The Kobu is Done", "", ""}};

// View 0's alarm settings over the defaults.
struct Alarm {
    uint32_t kind = 0;
    std::string file;
    uint32_t restart = 0;
    uint32_t repeat = 0;
    uint32_t interval_ms = 1500;
    uint32_t show_window = 1;
    uint32_t mute = 0;
};

SettingsImage alarm_settings(const Alarm& a) {
    SettingsImage s = SettingsImage::defaults();
    s.set_u32(kAlarmKind, a.kind);
    s.set_text(kAlarmFile, kTextSize, a.file.c_str());
    s.set_u32(kAutoRestart, a.restart);
    s.set_u32(kRepeatSound, a.repeat);
    s.set_u32(kRepeatIntervalMs, a.interval_ms);
    s.set_u32(kShowWindow, a.show_window);
    s.set_u32(kMute, a.mute);
    return s;
}

HWND start_placed(Kobu& k, ScreenSlot& slot, const Alarm& a, const std::string& args = "") {
    HWND main = start_with_settings(k, alarm_settings(a).bytes(), args);
    slot.place(main);
    return main;
}

// Batch files that each add their own name as a line to marks.txt in the case's folder.
class Marks {
  public:
    explicit Marks(Kobu& k) : k_(k), path_(k.folder() + "marks.txt") {}
    ~Marks() { close_consoles(); }

    // Writes `name`.bat into `sub` ("" or a folder name ending in a backslash) and gives its
    // path. The name ends in a letter: "x1>>file" would redirect handle 1.
    std::string put_batch(const std::string& sub, const std::string& name) {
        std::string bat = k_.folder() + sub + name + ".bat";
        write_text_file(bat, "@echo " + name + ">>\"" + path_ + "\"\r\n");
        return bat;
    }
    std::vector<std::string> lines() const { return read_lines(path_); }
    // A console window that a batch file opened and left behind is titled with its path.
    void close_consoles() const {
        for (HWND w : windows_titled_with(k_.folder()))
            PostMessageA(w, WM_CLOSE, 0, 0);
    }

  private:
    Kobu& k_;
    std::string path_;
};

// Waits until marks.txt has `want` lines and then no more for a few seconds past the time the
// last should have come (`last_after_ms` after the first line).
std::vector<std::string> wait_marks(const Marks& marks, size_t want, DWORD last_after_ms) {
    wait_until([&] { return !marks.lines().empty(); }, "the first performance of the action");
    DWORD first = GetTickCount();
    size_t count = 0;
    DWORD changed = first;
    std::string seen; // when each line came, after the first, for a failure's message
    wait_until(
        [&] {
            size_t n = marks.lines().size();
            DWORD now = GetTickCount();
            if (n != count) {
                count = n, changed = now;
                seen += " " + std::to_string(now - first) + " ms";
            }
            return n >= want && now - first > last_after_ms + 3000 && now - changed > 3000;
        },
        "the performances of the action to end", last_after_ms + 6000);
    std::vector<std::string> lines = marks.lines();
    check(lines.size() == want, "the action was performed %zu times, expected %zu; lines came at%s",
          lines.size(), want, seen.c_str());
    note("lines came at%s", seen.c_str());
    return lines;
}

// A count given on the command line ends about two seconds after the start with the alarm
// window; OK ends the alarm, and with "Off" the view is stopped and shows the boxes' time again.
E2E_CASE(alarm_window_after_go_switch) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot, Alarm{}, "/s=3 g");
    DWORD shown = GetTickCount();
    wait_start_caption(main, "Stop");
    HWND box = wait_message_box(k, kAlarmLines, false);
    DWORD took = GetTickCount() - shown;
    note("the alarm window came %lu ms after the main window", took);
    check(took >= 1800, "the alarm of a 3 s count came after %lu ms", took);
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Start");
    ViewReader view(main, 0, 1, kBlack);
    uint64_t after = view.settled();
    view.learn(0);
    check(view.learn(3) == after, "after OK the view did not show the boxes' 3 s");
    check_text(time_boxes(main), "0 0 0 3", "time boxes");
    k.close();
}

// "Run File" with "At time end" and "Repeat Sound Every" runs the file five times: at the end
// and at four alarm steps, while the view counts its next period.
E2E_CASE(run_file_five_times) {
    Marks marks(k);
    Alarm a;
    a.kind = kRunFile;
    a.file = marks.put_batch("", "marka");
    a.restart = kAtTimeEnd;
    a.repeat = 1;
    k.put_file(kSettings, alarm_settings(a).bytes());
    // The next period must not end before the steps have been counted.
    k.start("/s=15 g");
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Stop");
    wait_until([&] { return !marks.lines().empty(); }, "the alarm to run the file", 15000);
    std::vector<std::string> lines = wait_marks(marks, 5, 4 * 1500);
    for (const std::string& l : lines)
        check_text(l, "marka", "a line of marks.txt");
    check_text(start_caption(main), "Stop", "Start button after the alarm steps");
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    k.close();
}

// With "Mute" the file is never run, neither at the end nor at the steps.
E2E_CASE(run_file_muted) {
    Marks marks(k);
    Alarm a;
    a.kind = kRunFile;
    a.file = marks.put_batch("", "marka");
    a.repeat = 1;
    a.interval_ms = 500;
    a.mute = 1;
    ScreenSlot slot;
    HWND main = start_placed(k, slot, a, "/s=3 g");
    HWND box = wait_message_box(k, kAlarmLines, false);
    // Each alarm step swaps the view's colours; count them rather than the time.
    RECT r = view_rect(main, 0, 1);
    COLORREF last = shoot(main, r).background();
    int swaps = 0;
    wait_until(
        [&] {
            COLORREF now = shoot(main, r).background();
            if (now != last) ++swaps, last = now;
            return swaps >= 4;
        },
        "four alarm steps");
    Sleep(1000); // time for a batch file to write, had one been run
    check(marks.lines().empty(), "a muted alarm ran the file %zu times", marks.lines().size());
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    k.close();
}

// "Random File From Folder" runs one file of the folder at each performance, the same one for
// all the performances of one alarm.
E2E_CASE(random_file_from_folder) {
    Marks marks(k);
    // The folder's "." and ".." are drawn too and fail; with many files the chance that all
    // three attempts fail (and the folder itself is opened) stays below 1 in 4000.
    CreateDirectoryA((k.folder() + "bats").c_str(), nullptr);
    std::set<std::string> names;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "r%02dx", i);
        marks.put_batch("bats\\", name);
        names.insert(name);
    }
    Alarm a;
    a.kind = kRandomFileFromFolder;
    a.file = k.folder() + "bats";
    a.restart = kAtTimeEnd;
    a.repeat = 1;
    HWND main = start_with_settings(k, alarm_settings(a).bytes(), "/s=15 g");
    wait_until([&] { return !marks.lines().empty(); }, "the alarm to run a file", 15000);
    std::vector<std::string> lines = wait_marks(marks, 5, 4 * 1500);
    check(names.count(lines[0]) == 1, "the alarm ran \"%s\", not a file of the folder",
          lines[0].c_str());
    for (const std::string& l : lines)
        check_text(l, lines[0], "a repeated performance");
    note("the alarm ran %s.bat", lines[0].c_str());
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    k.close();
}

// With "At time end" the alarm window closes by itself after about 3 s, and the view counts its
// next period from the old deadline meanwhile: when the window closes, two of its eight
// seconds have already passed.
E2E_CASE(at_time_end_counts_on) {
    Alarm a;
    a.restart = kAtTimeEnd;
    ScreenSlot slot;
    HWND main = start_placed(k, slot, a);
    ViewReader view(main, 0, 1, kBlack);
    for (unsigned s = 0; s <= 8; ++s)
        view.learn(s);
    press_start(main);
    wait_start_caption(main, "Stop");
    HWND box = k.wait_dialog(kMessageCaption, 8000);
    DWORD opened = GetTickCount();
    check_message_lines(box, kAlarmLines);
    wait_until(
        [&] {
            check_text(start_caption(main), "Stop", "Start button while the alarm window shows");
            return !IsWindow(box) || !IsWindowVisible(box);
        },
        "the alarm window to close by itself");
    DWORD open_ms = GetTickCount() - opened;
    note("the alarm window closed itself after %lu ms", open_ms);
    check(open_ms >= 2500, "the alarm window closed after %lu ms, not about 3 s", open_ms);
    std::string first;
    wait_until([&] { return (first = view.read_stable()) != "?"; }, "a reading of the view");
    note("the view read %s when the window had closed", first.c_str());
    check(std::stoul(first) <= 6, "the view read %s after the window closed, expected at most 6",
          first.c_str());
    unsigned start_value = std::stoul(first);
    wait_until(
        [&] {
            std::string now = view.read_stable();
            return now != "?" && std::stoul(now) < start_value;
        },
        "the view to count on");
    check_text(start_caption(main), "Stop", "Start button after the alarm window");
    press_start(main);
    wait_start_caption(main, "Start");
    k.close();
}

// "When button pressed" shows the alarm window even with "Show Window" off; OK counts the full
// length again from then on.
E2E_CASE(when_button_pressed_restarts) {
    Alarm a;
    a.restart = kWhenButtonPressed;
    a.show_window = 0;
    ScreenSlot slot;
    HWND main = start_placed(k, slot, a);
    ViewReader view(main, 0, 1, kBlack);
    for (unsigned s = 0; s <= 5; ++s)
        view.learn(s);
    press_start(main);
    HWND box = wait_message_box(k, kAlarmLines, false);
    view.wait_reads("0", "the view to read 0 behind the alarm window");
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Stop");
    std::string first;
    wait_until(
        [&] {
            first = view.read_stable();
            return first != "?" && first != "0";
        },
        "the view to leave 0");
    check(first == "5" || first == "4" || first == "3",
          "after OK the view read %s, expected it to count from 5 again", first.c_str());
    // Any lower reading will do: a busy machine may let a whole second pass between two looks.
    unsigned start_value = std::stoul(first);
    wait_until(
        [&] {
            std::string now = view.read_stable();
            return now != "?" && std::stoul(now) < start_value;
        },
        "the view to go on counting");
    press_start(main);
    wait_start_caption(main, "Start");
    k.close();
}

// "Off (Presentation)" stops the view at 0 when the alarm window closes: not reloaded, the boxes
// and the stored length unchanged.
E2E_CASE(presentation_stays_at_zero) {
    Alarm a;
    a.restart = kPresentation;
    ScreenSlot slot;
    HWND main = start_placed(k, slot, a);
    ViewReader view(main, 0, 1, kBlack);
    uint64_t zero = view.learn(0);
    view.learn(3);
    press_start(main);
    HWND box = wait_message_box(k, kAlarmLines, false);
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Start");
    // The stop repaints the view, which leaves the swapped colours of the alarm phase it was
    // last drawn in.
    check(view.settled() == zero, "after OK the view does not show 0 in its own colours");
    Sleep(1500); // three counting passes: nothing may reload the view meanwhile
    check(view.settled() == zero, "the stopped view left 0");
    check_text(time_boxes(main), "0 0 0 3", "time boxes");
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.u32(kViewDuration) == 3000 && saved.u32(kEditSeconds) == 3,
          "saved view 0 duration %u ms and seconds %u, expected 3000 and 3",
          saved.u32(kViewDuration), saved.u32(kEditSeconds));
}

// "Off (Presentation)" keeps an ended count's time: Start at once after OK ends it again at the
// next tick with a new alarm window, round after round. The count is long enough that a view
// that counted it again would end well after that.
E2E_CASE(presentation_start_after_ok_alarms_again) {
    Alarm a;
    a.restart = kPresentation;
    HWND main = start_with_settings(k, alarm_settings(a).bytes(), "/s=5 g");
    HWND box = wait_message_box(k, kAlarmLines, false);
    for (int round = 1; round <= 2; ++round) {
        press(box, IDOK);
        k.wait_gone(box, "the alarm window to close");
        wait_start_caption(main, "Start");
        press_start(main);
        DWORD start = GetTickCount();
        box = wait_message_box(k, kAlarmLines, false);
        DWORD took = GetTickCount() - start;
        note("round %d: the alarm window came %lu ms after Start", round, took);
        // The next tick comes at once, as Start wakes the counting thread, and a second later
        // at most; a busy machine adds its own delay. The count again would take four.
        check(took <= 3000, "round %d: %lu ms from Start to the alarm window, not the next tick",
              round, took);
    }
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Start");
    k.close();
}

} // namespace
