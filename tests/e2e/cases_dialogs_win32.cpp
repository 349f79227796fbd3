// Cases of the options sheet and the About box; listed in
// KOBU_E2E_CASES_DIALOGS in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr int kSheetTabs = 12320; // the property sheet's tab control

// Timer page controls.
enum : int {
    kTimerFlash = 1005,
    kTimerRepeat = 1012,
    kTimerInterval = 1017,
    kTimerTimeUpText = 1021,
    kTimerView = 1500,
    kQuickSetEnable = 1001, // on the Quick Set page
};

// About box controls.
enum : int {
    kAboutOpenDirs = 3,
    kAboutPage = 1003,
    kAboutText = 1015,
};


// --- Finding Kobu's dialogs ------------------------------------------------------------------

struct DialogSearch {
    DWORD pid;
    bool sheet; // only dialogs with a tab control
    const char* title;
    std::vector<HWND> found;
};

BOOL CALLBACK match_dialog(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || !IsWindowVisible(w) || class_of(w) != "#32770") return TRUE;
    if (s->sheet && !GetDlgItem(w, kSheetTabs)) return TRUE;
    std::string text;
    if (s->title && !(try_window_text(w, text) && text == s->title)) return TRUE;
    s->found.push_back(w);
    return TRUE;
}

std::vector<HWND> visible_dialogs(const Kobu& k, bool sheet, const char* title) {
    DialogSearch s{k.pid(), sheet, title, {}};
    EnumWindows(match_dialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The options sheet and the message box share the caption "Kobu 1.5"; only the sheet has tabs.
HWND find_sheet(const Kobu& k) {
    std::vector<HWND> sheets = visible_dialogs(k, true, nullptr);
    return sheets.empty() ? nullptr : sheets.front();
}

// What must not happen after an answer: watched for a while, since an absence has no moment
// to wait for.
void check_no_sheet_for_a_while(Kobu& k, const char* after) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
        check(!find_sheet(k), "the options sheet opened after %s", after);
        Sleep(20);
    }
}

// The texts of a tab control in another process: TCM_GETITEMA writes into memory of the
// control's own process, so the item record and its text buffer are placed there.
std::vector<std::string> tab_texts(const Kobu& k, HWND tabs) {
    int count = static_cast<int>(send(tabs, TCM_GETITEMCOUNT));
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, k.pid());
    if (!process) fail("cannot open Kobu's process (error %lu)", GetLastError());
    constexpr size_t kTextAt = 256, kTextMax = 256;
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::vector<std::string> texts;
    bool ok = remote != nullptr;
    for (int i = 0; ok && i < count; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = remote + kTextAt;
        item.cchTextMax = kTextMax;
        char text[kTextMax] = {};
        SIZE_T done = 0;
        ok = WriteProcessMemory(process, remote, &item, sizeof item, &done) &&
             WriteProcessMemory(process, remote + kTextAt, text, sizeof text, &done) &&
             send(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(remote)) &&
             ReadProcessMemory(process, remote + kTextAt, text, sizeof text - 1, &done);
        if (ok) texts.push_back(text);
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!ok) fail("cannot read the options sheet's tabs (error %lu)", GetLastError());
    return texts;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : ", ") + t;
    return out;
}

HWND current_page(HWND sheet) {
    HWND page = reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND));
    check(page != nullptr, "the options sheet has no current page");
    return page;
}

// The page that holds `control`, once the sheet shows it.
HWND wait_page_with(HWND sheet, int control, const char* what) {
    HWND page = nullptr;
    wait_until(
        [&] {
            page = current_page(sheet);
            return GetDlgItem(page, control) != nullptr && IsWindowVisible(page);
        },
        what);
    return page;
}

// A saved file that Kobu writes while it keeps running: read until it is whole and says so.
template <class Pred> void wait_saved(Kobu& k, Pred pred, const char* what) {
    wait_until(
        [&] {
            Bytes got = k.file(kSettings);
            return got.size() == kFileSize && pred(SettingsImage(got));
        },
        what);
}

// Messages posted to Kobu's main thread are handled in order, also by the loop of an open modal
// dialog; once a Start/Stop posted after them has shown, they have been handled too. The view
// is left stopped.
void wait_posted_handled(HWND main) {
    post_command(main, kStartButton);
    wait_start_caption(main, "Stop");
    post_command(main, kStartButton);
    wait_start_caption(main, "Start");
}

// --- The options sheet -----------------------------------------------------------------------

// The O key opens the sheet on the Timer page of the current view; OK stores the page, an
// interval below 100 as 100. Switching pages stores the Timer page too, so Cancel afterwards
// keeps what was typed before the switch.
E2E_CASE(options_sheet_stores_timer_page) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kRepeatSound, 1); // so that the interval edit is enabled
    file.set_text(kTimeUpText, kTextSize, "Old text");
    HWND main = start_with_settings(k, file.bytes());

    post_key(main, 'O');
    HWND sheet = wait_options_sheet(k);
    check(GetWindow(sheet, GW_OWNER) == main, "the options sheet is not owned by the main window");
    std::string tabs = joined(tab_texts(k, item(sheet, kSheetTabs)));
    check_text(tabs, "Timer, Quick Set, Desktop, Sequence, Misc", "the options sheet's tabs");
    HWND page = wait_page_with(sheet, kTimerTimeUpText, "the Timer page");
    check_text(item_text(page, kTimerView), "One", "view selector");
    check_text(item_text(page, kTimerTimeUpText), "Old text", "Time Up Text");
    check_text(item_text(page, kTimerInterval), "1500", "repeat interval");
    check(IsWindowEnabled(item(page, kTimerInterval)),
          "the interval edit is disabled although Repeat Sound Every is on");
    check(IsDlgButtonChecked(page, kTimerRepeat) == BST_CHECKED &&
              IsDlgButtonChecked(page, kTimerFlash) == BST_CHECKED,
          "Repeat Sound Every or Flash Display is not ticked");
    set_item_text(page, kTimerTimeUpText, "Tea is ready");
    set_item_text(page, kTimerInterval, "50");
    press(sheet, IDOK);
    k.wait_gone(sheet, "OK to close the options sheet");
    SettingsImage want = file;
    want.set_text(kTimeUpText, kTextSize, "Tea is ready");
    want.set_u32(kRepeatIntervalMs, 100);
    wait_saved(
        k, [&](const SettingsImage& s) { return compare_settings(s, want, {kPlacement}).empty(); },
        "the sheet's closing to save the Timer page");

    post_key(main, 'O');
    sheet = wait_options_sheet(k);
    page = wait_page_with(sheet, kTimerTimeUpText, "the Timer page again");
    check_text(item_text(page, kTimerTimeUpText), "Tea is ready", "Time Up Text, reopened");
    check_text(item_text(page, kTimerInterval), "100", "repeat interval, reopened");
    set_item_text(page, kTimerTimeUpText, "Coffee");
    send(sheet, PSM_SETCURSEL, 1, 0);
    wait_page_with(sheet, kQuickSetEnable, "the Quick Set page");
    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "Cancel to close the options sheet");
    k.close();
    // A shorter text may leave the end of a longer one behind its terminator.
    const Range time_up_text = {kTimeUpText, kTextSize};
    check_settings(k.file(kSettings), want, {kPlacement, time_up_text});
    check_text(SettingsImage(k.file(kSettings)).text(kTimeUpText, kTextSize), "Coffee",
               "saved time_up_text of view 0");
}

const MessageLines kCancelSimple = {
    {"This will cancel Simple mode.", "", "Are you sure that you want to do this?", ""}};

// In Simple mode the sheet asks first: Cancel opens nothing and saves nothing; OK leaves
// Simple mode, and the sheet's closing saves that even when the sheet itself is cancelled.
E2E_CASE(options_in_simple_mode_asks_first) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kFeatureLevel, 0);
    HWND main = start_with_settings(k, file.bytes());

    post_key(main, 'O');
    HWND box = wait_message_box(k, kCancelSimple, true);
    check(GetWindow(box, GW_OWNER) == main, "the question is not owned by the main window");
    check(!find_sheet(k), "the options sheet opened before the question was answered");
    press(box, IDCANCEL);
    k.wait_gone(box, "Cancel to close the question");
    check_no_sheet_for_a_while(k, "Cancel");
    check(k.file(kSettings) == file.bytes(), "dKobu.dat changed after Cancel");

    // The sheet did not count as open: the command asks again.
    post_command(main, kOptionsCommand);
    box = wait_message_box(k, kCancelSimple, true);
    check(!find_sheet(k), "the options sheet is open beside the second question");
    press(box, IDOK);
    k.wait_gone(box, "OK to close the question");
    HWND sheet = wait_options_sheet(k);
    wait_page_with(sheet, kTimerTimeUpText, "the Timer page");
    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "Cancel to close the options sheet");
    wait_saved(
        k, [](const SettingsImage& s) { return s.u32(kFeatureLevel) == 6; },
        "the sheet's closing to save feature_level 6");
    k.close();
    check_settings(k.file(kSettings), SettingsImage::defaults());
}

// --- The About box ---------------------------------------------------------------------------

std::string prog_dirs_text(const Kobu& k) {
    // Without the marker file the data folder is the program's folder.
    return "Location of program:\r\n" + k.folder() + "\r\n\r\nWhere program stores user data:\r\n" +
           k.folder();
}

bool starts_with(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The page selector acts on any notification; a user's choice sends CBN_SELCHANGE.
void choose_about_page(HWND about, int page) {
    HWND list = item(about, kAboutPage);
    check(send(list, CB_SETCURSEL, page) == page, "the page selector has no entry %d", page);
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(kAboutPage, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// A 6.x record names the release the system really is.
std::string real_release() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto get_version = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
                                   GetProcAddress(ntdll, "RtlGetVersion")))
                             : nullptr;
    OSVERSIONINFOW r{};
    r.dwOSVersionInfoSize = sizeof r;
    if (!get_version || get_version(&r) != 0) return "Windows";
    if (r.dwMajorVersion == 10 && r.dwMinorVersion == 0)
        return r.dwBuildNumber >= 22000 ? "Windows 11" : "Windows 10";
    const char* six[] = {"Windows Vista", "Windows 7", "Windows 8", "Windows 8.1"};
    if (r.dwMajorVersion == 6 && r.dwMinorVersion < 4) return six[r.dwMinorVersion];
    return "Windows";
}

// The system description as the driver's own version query would start it; the driver runs
// on the same system as Kobu.
std::string expected_system_head() {
    OSVERSIONINFOEXA v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&v))) return "Windows";
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion == 6) return real_release();
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion == 5 && v.dwMinorVersion == 1)
        return "Windows XP";
    return "Windows";
}

std::string service_pack() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    return GetVersionExA(&v) && v.dwPlatformId == VER_PLATFORM_WIN32_NT ? v.szCSDVersion : "";
}

void wait_about_text(HWND about, const std::string& want, const char* what) {
    std::string got;
    DWORD start = GetTickCount();
    while ((got = item_text(about, kAboutText)) != want) {
        if (GetTickCount() - start > deadline_ms())
            fail("%s: expected \"%s\", got \"%s\"", what, want.c_str(), got.c_str());
        Sleep(20);
    }
}

// The box opens on "Prog Dirs"; "Diagnostics" hides "Open Dirs" and names the system; the
// About command does nothing while the box is open; OK closes it, and so does Esc.
E2E_CASE(about_box_pages) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    post_command(main, kAboutCommand);
    HWND about = k.wait_dialog("About Kobu");
    check(GetWindow(about, GW_OWNER) == main, "the About box is not owned by the main window");
    check_text(item_text(about, kAboutPage), "Prog Dirs", "page selector");
    check(send(item(about, kAboutPage), CB_GETCOUNT) == 2, "the page selector has %ld entries",
          static_cast<long>(send(item(about, kAboutPage), CB_GETCOUNT)));
    check(item_visible(about, kAboutOpenDirs), "Open Dirs is hidden on Prog Dirs");
    check_text(label_text(about, kAboutOpenDirs), "Open Dirs", "button 3");
    const std::string dirs = prog_dirs_text(k);
    wait_about_text(about, dirs, "the Prog Dirs page");

    post_command(main, kAboutCommand);
    wait_posted_handled(main);
    size_t boxes = visible_dialogs(k, false, "About Kobu").size();
    check(boxes == 1, "%zu About boxes after a second About command", boxes);

    choose_about_page(about, 1);
    wait_until([&] { return !item_visible(about, kAboutOpenDirs); },
               "Diagnostics to hide Open Dirs");
    std::string system = item_text(about, kAboutText);
    std::string head = expected_system_head(), csd = service_pack();
    check(starts_with(system, head + " ") && ends_with(system, "\r\n\r\n"),
          "the Diagnostics page reads \"%s\", expected \"%s ...\" and two line breaks",
          system.c_str(), head.c_str());
    if (!csd.empty())
        check(ends_with(system, ", " + csd + "\r\n\r\n"),
              "the Diagnostics page \"%s\" does not end with the service pack \"%s\"",
              system.c_str(), csd.c_str());
    note("Diagnostics: %s", system.substr(0, system.size() - 4).c_str());

    choose_about_page(about, 0);
    wait_until([&] { return item_visible(about, kAboutOpenDirs); }, "Prog Dirs to show Open Dirs");
    wait_about_text(about, dirs, "the Prog Dirs page again");

    press(about, IDOK);
    k.wait_gone(about, "OK to close the About box");

    // Esc arrives as IDCANCEL, which the box has no button for.
    post_command(main, kAboutCommand);
    about = k.wait_dialog("About Kobu");
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(about, "Esc to close the reopened About box");
    post_command(main, kAboutCommand);
    about = k.wait_dialog("About Kobu");
    press(about, IDOK);
    k.wait_gone(about, "OK to close the About box after Esc");
    k.close();
}

} // namespace

// F1 with the help file gone: the message box says so, with the file's path.
E2E_CASE(help_missing_is_told) {
    std::string help = k.folder() + "ReadMe.htm";
    DeleteFileW(wide_path(help).c_str());
    check(!file_exists(help), "ReadMe.htm is still there");
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    post_key(main, VK_F1);
    HWND box = wait_message_box(k, {{"The help could not be opened.", help.c_str(), "", ""}}, false);
    press(box, IDOK);
    k.wait_gone(box, "the message box to close");
    check(k.running(), "Kobu ended");
    k.close();
}
