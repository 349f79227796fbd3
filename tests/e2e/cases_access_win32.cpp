// Cases of the keyboard and of what a screen reader reads; listed in KOBU_E2E_CASES_KEYBOARD
// and KOBU_E2E_CASES_ACCESSIBLE in tests/e2e/e2e.cmake. Keys are typed as real key presses
// (SendInput): only they carry the Alt state, and they go to the window in front.
#include <windows.h>

#include <commctrl.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cases_win32.h"
#include "resources/resource_ids.h"

using namespace e2e;

namespace {

// --- Typing ------------------------------------------------------------------------------------

INPUT key_input(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Alt held around the letter, as a user types it.
std::vector<INPUT> alt_and(WORD letter) {
    return {key_input(VK_MENU, false), key_input(letter, false), key_input(letter, true),
            key_input(VK_MENU, true)};
}

std::vector<INPUT> press_and_release(WORD vk) {
    return {key_input(vk, false), key_input(vk, true)};
}

template <class Pred> bool holds_within(uint32_t ms, Pred pred) {
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

// Brings `w` to the front and types the keys there; they are typed again, each time after
// bringing it back, until `effect` holds: a window of the system may take the front meanwhile.
template <class Effect>
void type_until(HWND w, const std::vector<INPUT>& keys, Effect effect, const char* what) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SetForegroundWindow(w);
        if (!holds_within(deadline_ms() / 4, [&] { return GetForegroundWindow() == w; })) {
            note("%s: attempt %d: the window did not come to the front", what, attempt);
            continue;
        }
        std::vector<INPUT> copy = keys;
        check(SendInput(static_cast<UINT>(copy.size()), copy.data(), sizeof(INPUT)) ==
                  copy.size(),
              "cannot type the keys for %s", what);
        if (holds_within(deadline_ms() / 4, effect)) return;
        note("%s: attempt %d: no effect", what, attempt);
    }
    fail("%s: no effect after typing the keys four times", what);
}

// The window that has the keyboard in w's thread.
HWND focus_of(HWND w) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool checked(HWND parent, int id) {
    return send(item(parent, id), BM_GETCHECK) == BST_CHECKED;
}

HWND wait_sheet(Kobu& k, HWND main) {
    post_command(main, kOptionsCommand);
    HWND sheet = nullptr;
    wait_until(
        [&] {
            HWND d = k.find_dialog(kMessageCaption);
            if (d && GetDlgItem(d, 12320)) sheet = d;
            return sheet != nullptr;
        },
        "the options sheet");
    return sheet;
}

HWND page_of(HWND sheet) { return reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND)); }

HWND show_page(HWND sheet, int index) {
    send(sheet, PSM_SETCURSEL, index, 0);
    HWND page = nullptr;
    wait_until(
        [&] {
            page = page_of(sheet);
            return page && IsWindowVisible(page) &&
                   send(GetDlgItem(sheet, 12320), TCM_GETCURSEL) == index;
        },
        "the page to show");
    return page;
}

} // namespace

// --- The keyboard --------------------------------------------------------------------------------

// Alt and a label's key reach its control on each page of the options sheet: a check box's
// key ticks it, a label's key takes the keyboard to the box after the label. Cancel keeps what
// was there.
E2E_CASE(options_sheet_access_keys) {
    SettingsImage file = SettingsImage::defaults();
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    HWND sheet = wait_sheet(k, main);

    HWND timer = show_page(sheet, 0);
    bool warning = checked(timer, IDC_TIMER_WARNING);
    type_until(sheet, alt_and('W'), [&] { return checked(timer, IDC_TIMER_WARNING) != warning; },
               "Alt+W to tick Warning");
    // Leaving the page stores it, which Cancel then keeps: the tick is taken back.
    type_until(sheet, alt_and('W'), [&] { return checked(timer, IDC_TIMER_WARNING) == warning; },
               "Alt+W again to clear Warning");
    type_until(sheet, alt_and('U'),
               [&] { return focus_of(sheet) == item(timer, IDC_TIMER_TIME_UP_TEXT); },
               "Alt+U to take the keyboard to the Time Up Text");
    type_until(sheet, alt_and('A'),
               [&] { return focus_of(sheet) == item(timer, IDC_TIMER_ACTION); },
               "Alt+A to take the keyboard to the action, framed by its group");

    // To the Misc page as a click on its tab goes there, the keyboard going to the tabs. Left
    // in a control of the hidden page, it would make this Wine look for the key there first.
    HWND misc = show_page(sheet, 2);
    HWND tabs = item(sheet, 12320);
    RECT area{};
    GetClientRect(tabs, &area);
    LPARAM below_the_tabs = MAKELPARAM(area.right / 2, area.bottom / 2);
    PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, below_the_tabs);
    PostMessageA(tabs, WM_LBUTTONUP, 0, below_the_tabs);
    wait_until([&] { return focus_of(sheet) == tabs; }, "the keyboard at the tabs");
    bool less = checked(misc, IDC_MISC_LESS_BUTTONS);
    type_until(sheet, alt_and('L'), [&] { return checked(misc, IDC_MISC_LESS_BUTTONS) != less; },
               "Alt+L to tick Less Buttons");
    type_until(sheet, alt_and('B'),
               [&] { return focus_of(sheet) == item(misc, IDC_MISC_RANDOM_BASE); },
               "Alt+B to take the keyboard to the random base");

    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "Cancel to close the sheet");
    k.close();
    check_settings(k.file(kSettings), file);
}

// Esc closes the About box as its OK does.
E2E_CASE(about_box_escape_key) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    post_command(main, kAboutCommand);
    HWND about = k.wait_dialog("About Kobu");
    type_until(about, press_and_release(VK_ESCAPE), [&] { return !IsWindow(about); },
               "Esc to close the About box");
    // Closed, not hidden: the About command opens it again.
    post_command(main, kAboutCommand);
    about = k.wait_dialog("About Kobu");
    press(about, IDOK);
    k.wait_gone(about, "OK to close the About box");
    k.close();
}

// The main window in front when the count ends has the keyboard again once the alarm window
// closes: S, typed without a click, starts the count again.
E2E_CASE(keys_after_alarm_window) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start("/s=2 g");
    HWND main = k.wait_main_window();
    SetForegroundWindow(main);
    HWND box = k.wait_dialog(kMessageCaption, 5000);
    wait_until([&] { return GetForegroundWindow() == box; }, "the alarm window in front");
    type_until(box, press_and_release(VK_RETURN), [&] { return !IsWindow(box); },
               "Enter to close the alarm window");
    wait_start_caption(main, "Start");
    wait_until(
        [&] {
            HWND focus = focus_of(main);
            return GetForegroundWindow() == main && (focus == main || IsChild(main, focus));
        },
        "the main window in front with the keyboard");
    // Typed once, without bringing the window to the front: it must be there already.
    std::vector<INPUT> keys = press_and_release('S');
    check(SendInput(2, keys.data(), sizeof(INPUT)) == 2, "cannot type S");
    wait_until([&] { return start_caption(main) == "Stop"; },
               "S after the alarm window to start the count");
    post_command(main, kStartButton);
    wait_start_caption(main, "Start");
    k.close();
}
