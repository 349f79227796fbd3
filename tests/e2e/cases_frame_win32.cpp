// Cases of the application frame: the first run, the settings file and its upgrade, the command
// line, the marker file and the per-user folder, and one countdown to its alarm.
#include <exception>

#include "cases_win32.h"

using namespace e2e;

namespace {

const MessageLines kQuestion = {{"Thanks for trying Kobu. We hope you like it.", "",
                                 "Do you want Kobu to be in Simple mode?", ""}};
const MessageLines kHint = {{"To set advanced options or see the help file",
                             "Right Click on the main window or press 'M'", "", ""}};

// Goes through the first-run question; `simple` answers OK (Simple mode), else Cancel and the
// hint that follows. Both boxes come before any window exists, so they have no owner.
void answer_first_run(Kobu& k, bool simple) {
    HWND question = wait_message_box(k, kQuestion, true);
    check(GetWindow(question, GW_OWNER) == nullptr, "the first-run question has an owner");
    check(ex_style_of(question) & WS_EX_TOPMOST, "the first-run question is not top-most");
    check(!k.find_window("VuzOviv"), "the main window exists before the question is answered");
    press(question, simple ? IDOK : IDCANCEL);
    k.wait_gone(question, "the first-run question to close");
    if (!simple) {
        HWND hint = wait_message_box(k, kHint, false);
        press(hint, IDOK);
        k.wait_gone(hint, "the hint to close");
    }
}

// The main window after the first-run boxes: the right title, and no box left over.
HWND wait_first_window(Kobu& k) {
    HWND main = k.wait_main_window();
    check_text(window_text(main), "Kobu", "main window title");
    check(!k.find_dialog(kMessageCaption), "a message box is still open beside the main window");
    return main;
}

E2E_CASE(first_run_declined) {
    k.start();
    answer_first_run(k, false);
    wait_first_window(k);
    k.close();
    check_settings(k.file(kSettings), SettingsImage::defaults());
}

// Simple mode's profile equals the defaults except for view 0's font size.
E2E_CASE(first_run_simple) {
    k.start();
    answer_first_run(k, true);
    wait_first_window(k);
    k.close();
    SettingsImage want = SettingsImage::defaults();
    want.set_u32(kFeatureLevel, 0);
    want.set_u32(kFontSize, 60);
    check_settings(k.file(kSettings), want);
}

// A format-400 file keeps its own values; the fields format 500 added get their defaults,
// whatever the old file held there.
E2E_CASE(format_400_upgrade) {
    SettingsImage old = SettingsImage::defaults("400");
    old.set_u32(kEditMinutes, 7);
    old.set_u32(kTextColour, 0x04123456);
    old.set_text(kTimeUpText + kTextSize, kTextSize, "View two is done");
    old.set_text(kAlarmFile, kTextSize, "C:\\bell.wav");
    old.fill(kFormat500First, kFormat500FirstEnd - kFormat500First, 0);
    old.fill(kChessLeftName, kNameSize * 2, 'x'); // not even terminated
    old.set_u32(kChessDelaySeconds, 0xFFFFFFFF);
    old.fill(kFormat500Second, kFormat500SecondEnd - kFormat500Second, 0);
    old.set_text(kChessAlarmFile, kTextSize, "C:\\chess.wav"); // format 500 leaves it alone
    HWND main = start_with_settings(k, old.bytes());
    check_text(item_text(main, kMinutesBox), "7", "minutes box");
    k.close();

    SettingsImage want = old.loaded_as_format_400();
    // The expectation itself is built by the program's code; make sure it says what we mean.
    for (int v = 0; v < 4; ++v)
        check(want.u32(kCountsDown + 4 * v) == 1, "bad expectation");
    check(want.text(kChessLeftName, kNameSize) == "White" &&
              want.text(kChessRightName, kNameSize) == "Black" &&
              want.u32(kChessDelaySeconds) == 5 && want.u32(kMenuSize) == 1 &&
              want.u32(kEditMinutes) == 7,
          "bad expectation");
    check_settings(k.file(kSettings), want);
}

// The time switches replace hours, minutes and seconds; the days stay as loaded.
E2E_CASE(command_line_time) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditDays, 2);
    file.set_u32(kEditHours, 3);
    file.set_u32(kEditMinutes, 9);
    file.set_u32(kEditSeconds, 4);
    HWND main = start_with_settings(k, file.bytes(), "/m=5 g");
    wait_until([&] { return time_boxes(main) == "2 0 5 0"; }, "the time boxes to read 2 0 5 0");
    wait_start_caption(main, "Stop"); // the go switch started view 0
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.u32(kEditDays) == 2 && saved.u32(kEditHours) == 0 && saved.u32(kEditMinutes) == 5 &&
              saved.u32(kEditSeconds) == 0,
          "saved time boxes are %u %u %u %u, expected 2 0 5 0", saved.u32(kEditDays),
          saved.u32(kEditHours), saved.u32(kEditMinutes), saved.u32(kEditSeconds));
    // The reset before the start took the boxes' time: 2 days and 5 minutes.
    check(saved.u32(kViewDuration) == (2 * 86400 + 5 * 60) * 1000u,
          "view 0 was reset to %u ms, expected 173100000", saved.u32(kViewDuration));
}

// "/a=" changes view 0's time-up text for this run only: the file keeps the old one.
void command_line_text(Kobu& k, const char* args) {
    SettingsImage file = SettingsImage::defaults();
    file.set_text(kTimeUpText, kTextSize, "Old text");
    start_with_settings(k, file.bytes(), args);
    k.close();
    check_settings(k.file(kSettings), file);
}

E2E_CASE(command_line_text_quoted) {
    command_line_text(k, "\"/a=Tea is ready\"");
}
E2E_CASE(command_line_text_value_quoted) {
    command_line_text(k, "/a=\"Tea is ready\"");
}

// The per-user folder is shared by every case of the prefix; the cases that use it hold a lock.
struct UserFolder {
    UserFolder() { clean_user_data_folder(); }
    ~UserFolder() {
        if (std::uncaught_exceptions()) return; // left for a look; the next case cleans it
        try {
            clean_user_data_folder();
        } catch (const CaseFailed& f) {
            note("%s", f.message.c_str());
        }
    }
    std::string path = user_data_folder();
};

// With the marker file, a first start keeps its files in the per-user folder, and copies the
// shipped word file there.
E2E_CASE(marker_first_run) {
    UserFolder user;
    k.put_text("DefSet.txt", "");
    k.start();
    answer_first_run(k, false);
    wait_first_window(k);
    k.close();
    check(!file_exists(k.folder() + kSettings), "dKobu.dat was written beside Kobu.exe");
    check_settings(read_file(user.path + kSettings), SettingsImage::defaults());
    Bytes shipped = k.file(kWords);
    if (!shipped.empty())
        check(read_file(user.path + kWords) == shipped,
              "the per-user folder has no copy of dWords.txt");
}

// With the marker file, the per-user file is the one read and written; a file beside the
// program is left alone.
E2E_CASE(marker_reads_user_file) {
    UserFolder user;
    SettingsImage mine = SettingsImage::defaults();
    mine.set_u32(kEditMinutes, 8);
    CreateDirectoryA(user.path.substr(0, user.path.size() - 5).c_str(), nullptr);
    CreateDirectoryA(user.path.c_str(), nullptr);
    write_file(user.path + kSettings, mine.bytes());
    SettingsImage beside = SettingsImage::defaults();
    beside.set_u32(kEditMinutes, 3);
    k.put_file(kSettings, beside.bytes());
    k.put_text("DefSet.txt", "");
    k.start();
    HWND main = k.wait_main_window();
    check_text(item_text(main, kMinutesBox), "8", "minutes box");
    k.close();
    check(k.file(kSettings) == beside.bytes(), "dKobu.dat beside Kobu.exe was changed");
    check_settings(read_file(user.path + kSettings), mine);
}

// A short count typed into the boxes runs to its end and raises the alarm window, owned by the
// main window, with the view's time-up text; OK ends the alarm.
E2E_CASE(countdown_alarm) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kBackColour, 0x00204080);
    HWND main = start_with_settings(k, file.bytes());
    wait_until([&] { return display_pixel(main, 1, 1) == 0x00204080; },
               "the display to show view 0's background colour");
    type_time(main, 0, 0, 0, 2);
    press_reset(main);
    check_text(start_caption(main), "Start", "Start button before the start");
    press_start(main);
    wait_start_caption(main, "Stop");
    HWND alarm = wait_message_box(k, {{"", "The Kobu is Done", "", ""}}, false);
    check(GetWindow(alarm, GW_OWNER) == main, "the alarm window is not owned by the main window");
    press(alarm, IDOK);
    k.wait_gone(alarm, "the alarm window to close");
    wait_start_caption(main, "Start");
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.u32(kEditSeconds) == 2 && saved.u32(kViewDuration) == 2000,
          "saved seconds %u and view 0 duration %u ms, expected 2 and 2000",
          saved.u32(kEditSeconds), saved.u32(kViewDuration));
}

} // namespace
