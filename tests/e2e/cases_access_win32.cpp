// Cases of the keyboard and of what a screen reader reads; listed in KOBU_E2E_CASES_KEYBOARD
// and KOBU_E2E_CASES_ACCESSIBLE in tests/e2e/e2e.cmake. Keys are typed as real key presses
// (SendInput): only they carry the Alt state, and they go to the window in front.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cases_win32.h"
#include "resources/ids_misc_page.h"
#include "resources/ids_timer_page.h"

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
    HWND misc = show_page(sheet, kMiscPageIndex);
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

// --- What a screen reader reads ------------------------------------------------------------------

namespace {

using ObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// The main window's client object as a screen reader gets it: from another process, through
// oleacc, which this driver loads at run time as clients do.
IAccessible* client_object(HWND main) {
    static ObjectFromWindowFn from_window = [] {
        CoInitialize(nullptr);
        HMODULE oleacc = LoadLibraryA("oleacc.dll");
        check(oleacc != nullptr, "no oleacc.dll");
        return reinterpret_cast<ObjectFromWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    }();
    check(from_window != nullptr, "oleacc.dll has no AccessibleObjectFromWindow");
    IAccessible* object = nullptr;
    HRESULT hr = from_window(main, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&object));
    check(SUCCEEDED(hr) && object, "AccessibleObjectFromWindow failed (0x%lX)", hr);
    return object;
}

VARIANT child_id(LONG child) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

std::string narrow(BSTR text) {
    std::string out;
    if (!text) return out;
    char buffer[256] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

struct Read {
    std::string name, value, description;
    LONG role = 0;
};

Read read_child(IAccessible* object, LONG child) {
    Read r;
    BSTR text = nullptr;
    VARIANT id = child_id(child);
    if (SUCCEEDED(object->get_accName(id, &text))) r.name = narrow(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(id, &text))) r.value = narrow(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(id, &text))) r.description = narrow(text);
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(id, &role)) && role.vt == VT_I4) r.role = role.lVal;
    return r;
}

long child_count(IAccessible* object) {
    long count = -1;
    HRESULT hr = object->get_accChildCount(&count);
    check(SUCCEEDED(hr), "get_accChildCount failed (0x%lX)", hr);
    return count;
}

// Where a child lies on the screen, as the object says.
RECT location_of(IAccessible* object, LONG child) {
    long x = 0, y = 0, w = 0, h = 0;
    if (FAILED(object->accLocation(&x, &y, &w, &h, child_id(child)))) return RECT{};
    return RECT{x, y, x + w, y + h};
}

// The window a child that is an object of its own stands for: a control of the strip.
HWND window_of_child(IAccessible* object, LONG child) {
    using WindowFromObjectFn = HRESULT(WINAPI*)(IAccessible*, HWND*);
    static auto from_object = reinterpret_cast<WindowFromObjectFn>(reinterpret_cast<void*>(
        GetProcAddress(LoadLibraryA("oleacc.dll"), "WindowFromAccessibleObject")));
    IDispatch* dispatch = nullptr;
    if (FAILED(object->get_accChild(child_id(child), &dispatch)) || !dispatch) return nullptr;
    IAccessible* control = nullptr;
    HWND w = nullptr;
    if (from_object && SUCCEEDED(dispatch->QueryInterface(__uuidof(IAccessible),
                                                          reinterpret_cast<void**>(&control)))) {
        from_object(control, &w);
        control->Release();
    }
    dispatch->Release();
    return w;
}

bool shown_time(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789:") == std::string::npos;
}

// The events Kobu raises, as a screen reader's hook gets them.
struct Heard {
    DWORD event;
    LONG child;
};
std::vector<Heard> g_heard;
HWND g_heard_window = nullptr;

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND w, LONG object, LONG child, DWORD, DWORD) {
    if (w == g_heard_window && object == OBJID_CLIENT) g_heard.push_back({event, child});
}

// Waits like wait_until, handing the hook's events to `hear` meanwhile.
template <class Pred> void listen_until(Pred pred, const char* what, uint32_t extra_ms = 0) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (pred()) return;
        if (GetTickCount() - start > deadline_ms() + extra_ms) fail("timed out waiting for %s", what);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

size_t heard(DWORD event, LONG child) {
    size_t n = 0;
    for (const Heard& h : g_heard) n += h.event == event && h.child == child;
    return n;
}

} // namespace

// The client object's children are the shown views, named, valued with the text they show and
// described by their state, followed by the strip's controls; the events come as the state or
// the text's pattern changes and as the alarm begins, not at each second.
E2E_CASE(screen_reader_reads_views) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    g_heard_window = main;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_OBJECT_VALUECHANGE, nullptr,
                                         hear, k.pid(), 0, WINEVENT_OUTOFCONTEXT);
    check(hook != nullptr, "cannot hook Kobu's events");
    IAccessible* object = client_object(main);
    // After the one view, the buttons and boxes, each an object of its own: Start among them.
    long controls = child_count(object) - 1;
    check(controls >= 5, "%ld children for one view and the strip", controls + 1);
    HWND start = item(main, kStartButton);
    bool start_found = false;
    for (LONG c = 2; c <= controls + 1; ++c) {
        HWND w = window_of_child(object, c);
        check(w && GetParent(w) == main, "child %ld stands for no control of the strip", c);
        start_found |= w == start;
    }
    check(start_found, "no child after the view stands for the Start button");
    RECT strip{};
    GetWindowRect(start, &strip);
    RECT view = location_of(object, 1), client{};
    GetClientRect(main, &client);
    check(view.top >= strip.bottom && view.right - view.left == client.right,
          "the view lies at %ld,%ld-%ld,%ld", view.left, view.top, view.right, view.bottom);
    Read self = read_child(object, CHILDID_SELF);
    check_text(self.name, "Kobu", "the display's name");
    check(self.role == ROLE_SYSTEM_CLIENT, "the display's role is %ld", self.role);
    Read one = read_child(object, 1);
    check_text(one.name, "Timer 1", "view 1's name");
    check_text(one.description, "stopped", "view 1's state");
    check(one.role == ROLE_SYSTEM_STATICTEXT, "view 1's role is %ld", one.role);
    check(shown_time(one.value), "view 1's value \"%s\"", one.value.c_str());

    // Two views: the second comes with its own name and state.
    post_command(main, kSingleCommand + 1);
    listen_until([&] { return child_count(object) == controls + 2; }, "a second view");
    Read two = read_child(object, 2);
    check_text(two.name, "Timer 2", "view 2's name");
    check_text(two.description, "stopped", "view 2's state");
    check(shown_time(two.value), "view 2's value \"%s\"", two.value.c_str());
    post_command(main, kSingleCommand);
    listen_until([&] { return child_count(object) == controls + 1; }, "one view again");

    // A count of 4 s: 4, 3, 2, 1 share a pattern, so one value change as it starts.
    type_time(main, 0, 0, 0, 4);
    press_reset(main);
    listen_until([&] { return read_child(object, 1).value == "4"; }, "the value 4");
    g_heard.clear();
    press_start(main);
    listen_until([&] { return read_child(object, 1).description == "running"; }, "running");
    listen_until([&] { return read_child(object, 1).value == "2"; }, "the value 2");
    HWND box = nullptr;
    listen_until([&] { return (box = k.find_dialog(kMessageCaption)) != nullptr; },
                 "the alarm window", 5000);
    listen_until([&] { return heard(EVENT_SYSTEM_ALERT, 1) == 1; }, "the alarm's alert");
    check_text(read_child(object, 1).description, "alarm", "view 1's state in its alarm");
    size_t values = heard(EVENT_OBJECT_VALUECHANGE, 1);
    // Start, and the end ("0"); never one per second.
    check(values == 2, "%zu value changes in a count of four seconds", values);
    press(box, IDOK);
    k.wait_gone(box, "OK to close the alarm window");
    listen_until([&] { return read_child(object, 1).description == "stopped"; },
                 "stopped after the alarm");
    note("heard %zu events, %zu value changes", g_heard.size(), heard(EVENT_OBJECT_VALUECHANGE, 1));
    UnhookWinEvent(hook);

    k.close();
    // The object outlives the window for its client, which gets an error, not a crash.
    long count = 0;
    check(FAILED(object->get_accChildCount(&count)), "the object still answers after the close");
    object->Release();
}
