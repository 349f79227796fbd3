// Cases of the context menu, the tray icon and the quick-set popup; listed in
// KOBU_E2E_CASES_MENU in tests/e2e/e2e.cmake.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

#include "cases_win32.h"
#include "screen_win32.h"

using namespace e2e;

namespace {

// Block offsets of the settings these cases prepare, qualified so that they never clash with
// the shared ones of settings_image.h.
namespace at {
enum : size_t {
    kOnTop = 16,
    kMinimiseToTray = 24,
    kQuickSetEnabled = settings_offset::quick_set_enabled,
    kQuickSetAutoStart = settings_offset::quick_set_auto_start,
    kTransparencyAlpha = settings_offset::transparency_alpha,
    kQuickSetValue = settings_offset::quick_set_value,
    kQuickSetPeriod = settings_offset::quick_set_period,
    kExtraViews = settings_offset::extra_views,
};
} // namespace at

// --- The context menu ------------------------------------------------------------------------

// The full menu with the default options starts with these entries; the word file's sub-menus
// come later, so these positions hold whatever dWords.txt is shipped.
const char* const kMenuHead[] = {"Help",         "About",      "On Top", "Transparent", "Mute",
                                 "Hide Buttons", "No Seconds", "Random", "Time View",   "Day View"};

using Keys = std::vector<int>;

// The keys that choose a top-level entry: from no selection, the first VK_DOWN selects "Help".
Keys keys_to(const char* entry) {
    for (size_t i = 0; i < sizeof kMenuHead / sizeof kMenuHead[0]; ++i)
        if (std::strcmp(kMenuHead[i], entry) == 0) {
            Keys keys(i + 1, VK_DOWN);
            keys.push_back(VK_RETURN);
            return keys;
        }
    fail("no menu entry \"%s\" in the table", entry);
}

// The keys that choose the index-th entry of a sub-menu: Right opens it with its first entry
// selected.
Keys keys_to(const char* entry, size_t index) {
    Keys keys = keys_to(entry);
    keys.back() = VK_RIGHT;
    keys.insert(keys.end(), index, VK_DOWN);
    keys.push_back(VK_RETURN);
    return keys;
}

// Polls like wait_until, but answers instead of failing.
template <class Pred> bool holds_within_deadline(Pred pred) {
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > deadline_ms()) return false;
        Sleep(20);
    }
    return true;
}

// Every menu window of Kobu gone, not only hidden: keys posted to a window that is still being
// taken down would be lost with it.
void wait_menu_gone(Kobu& k, const char* what) {
    wait_until([&] { return !k.find_window("#32768"); }, what);
}

// The menu's own loop on Kobu's main thread takes the keys posted to the menu window. Only key
// downs: the loop acts on them, and an up left over after the menu closed would reach the main
// window.
void post_menu_keys(HWND menu, const Keys& keys) {
    for (int vk : keys)
        check(PostMessageA(menu, WM_KEYDOWN, vk, 1) != 0, "cannot post a key to the menu");
}

// Opens a menu with `open`, posts the keys to it and waits for it to close. False when no menu
// showed.
template <class Open> bool keys_to_new_menu(Kobu& k, Open open, const Keys& keys) {
    wait_menu_gone(k, "the last menu to go");
    open();
    HWND menu = nullptr;
    bool shown = holds_within_deadline([&] {
        check(k.running(), "Kobu ended (exit code 0x%lX) before its menu showed", k.exit_code());
        menu = k.find_window("#32768");
        return menu && IsWindowVisible(menu);
    });
    if (!shown) return false;
    post_menu_keys(menu, keys);
    wait_menu_gone(k, "the menu to close after its keys");
    return true;
}

// A window that loses the focus closes its open menu (Wine sends it WM_CANCELMODE), and the
// keys posted to the menu are lost with it; the cases that run beside these start windows that
// take the focus. So a choice whose effect does not show is made again, each retry noted.
template <class Open, class Effect>
void choose_by_keys(Kobu& k, HWND main, Open open, const Keys& keys, Effect effect,
                    const char* what) {
    constexpr int kAttempts = 3;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        bool shown = keys_to_new_menu(k, open, keys);
        if (shown && holds_within_deadline(effect)) return;
        note("%s: attempt %d: %s", what, attempt,
             shown ? "the menu closed, with no effect" : "no menu showed");
    }
    fail("%s: no effect after %d choices in the menu; extended style 0x%lX, Start button "
         "\"%s\"; Kobu's windows:%s",
         what, kAttempts, ex_style_of(main), start_caption(main).c_str(),
         k.describe_windows().c_str());
}

// M opens the context menu at the client's top-left corner, as a right click there does.
template <class Effect>
void choose_in_menu(Kobu& k, HWND main, const Keys& keys, Effect effect, const char* what) {
    choose_by_keys(
        k, main, [&] { post_key(main, 'M'); }, keys, effect, what);
}

// The system keeps WS_EX_WINDOWEDGE in step with the sizing frame, whatever a program sets.
LONG own_ex_style(HWND w) {
    return ex_style_of(w) & ~WS_EX_WINDOWEDGE;
}

bool has_ex_style(HWND w, LONG want) {
    return own_ex_style(w) == want;
}

// A style the program never sets itself, so that a replaced style shows.
void add_context_help_style(HWND w) {
    SetWindowLongA(w, GWL_EXSTYLE, ex_style_of(w) | WS_EX_CONTEXTHELP);
    check(ex_style_of(w) & WS_EX_CONTEXTHELP, "cannot set WS_EX_CONTEXTHELP on the main window");
}

// Esc closes the menu and nothing else happens; a key that went past the menu to the main
// window would have started the view.
E2E_CASE(menu_escape_then_on_top) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    LONG before = ex_style_of(main);
    check(!(before & WS_EX_TOPMOST), "the main window is top-most before On Top");

    choose_in_menu(
        k, main, {VK_ESCAPE}, [] { return true; }, "Esc to close the menu");
    check(ex_style_of(main) == before, "Esc changed the extended style to 0x%lX",
          ex_style_of(main));
    check_text(start_caption(main), "Start", "Start button after Esc in the menu");

    choose_in_menu(
        k, main, keys_to("On Top"), [&] { return (ex_style_of(main) & WS_EX_TOPMOST) != 0; },
        "On Top to make the window top-most");
    k.close();
    SettingsImage want = SettingsImage::defaults();
    want.set_u32(at::kOnTop, 1);
    check_settings(k.file(kSettings), want);
}

// "Transparent" replaces the whole extended style by WS_EX_LAYERED, with the stored alpha; off
// again, the window has no extended style left at all, not only no WS_EX_LAYERED.
E2E_CASE(menu_transparent_on_off) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kTransparencyAlpha, 130);
    HWND main = start_with_settings(k, file.bytes());
    check(!(ex_style_of(main) & WS_EX_LAYERED), "the main window is layered before Transparent");

    add_context_help_style(main);
    choose_in_menu(
        k, main, keys_to("Transparent"), [&] { return has_ex_style(main, WS_EX_LAYERED); },
        "Transparent to leave only WS_EX_LAYERED");
    BYTE alpha = 0;
    DWORD flags = 0;
    check(GetLayeredWindowAttributes(main, nullptr, &alpha, &flags) != 0,
          "no layered attributes after Transparent");
    check(alpha == 130 && (flags & LWA_ALPHA),
          "alpha %u (flags 0x%lX), expected 130 with LWA_ALPHA", alpha, flags);

    add_context_help_style(main);
    choose_in_menu(
        k, main, keys_to("Transparent"), [&] { return has_ex_style(main, 0); },
        "Transparent, now checked, to leave no extended style");
    k.close();
    check_settings(k.file(kSettings), file);
}

// An entry's access key chooses it: P for "On Top", then in the "Size" sub-menu (Z) L for
// "Large". The keys are posted to the menu, whose loop turns them into the letters it matches.
E2E_CASE(menu_access_keys) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    choose_in_menu(
        k, main, {'P'}, [&] { return (ex_style_of(main) & WS_EX_TOPMOST) != 0; },
        "P to choose On Top");
    RECT before{};
    GetWindowRect(main, &before);
    choose_in_menu(
        k, main, {'Z', 'L'},
        [&] {
            RECT now{};
            GetWindowRect(main, &now);
            return now.right - now.left > before.right - before.left;
        },
        "Z then L to choose Size, Large");
    choose_in_menu(
        k, main, {'P'}, [&] { return (ex_style_of(main) & WS_EX_TOPMOST) == 0; },
        "P again to clear On Top");
    k.close();
}

// --- Four views ------------------------------------------------------------------------------

const COLORREF kViewBack[4] = {0x00400000, 0x00004000, 0x00000040, 0x00404000};

// View v's rectangle in client coordinates with four views shown.
RECT quad_rect(HWND main, int v) {
    RECT d = display_rect(main);
    LONG h = d.bottom - d.top, middle = d.top + h / 2;
    LONG top = v < 2 ? d.top : middle, bottom = v < 2 ? middle : d.bottom;
    return v % 2 == 0 ? RECT{0, top, d.right / 2, bottom} : RECT{d.right / 2, top, d.right, bottom};
}

// The box in the view's top-left corner where the "*" marker is drawn.
RECT marker_box(HWND main, int v) {
    RECT r = quad_rect(main, v);
    return {r.left, r.top, r.left + 20, r.top + 20};
}

// Per view: '1' when its marker box shows ink on the view's own colour, '0' when it is plain,
// '?' when it shows some other colour (the view is not where four views would put it).
std::string marked_views(HWND main) {
    std::string out;
    for (int v = 0; v < 4; ++v) {
        Shot shot = shoot(main, marker_box(main, v));
        out += shot.background() != kViewBack[v] ? '?' : shot.ink() > 0 ? '1' : '0';
    }
    return out;
}

void wait_marker_on(HWND main, int v) {
    std::string want = "0000";
    want[v] = '1';
    DWORD start = GetTickCount();
    std::string got;
    while ((got = marked_views(main)) != want) {
        if (GetTickCount() - start > deadline_ms())
            fail("the \"*\" marker: views marked %s, expected %s", got.c_str(), want.c_str());
        Sleep(20);
    }
}

void left_click(HWND main, int x, int y) {
    PostMessageA(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A click 10 px below the middle of the display selects a view of the bottom row: the marker
// moves there and Start/Stop follows that view's state.
E2E_CASE(menu_quad_click_selects_bottom_row) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kQuickSetEnabled, 0);
    for (int v = 0; v < 4; ++v)
        file.set_u32(kBackColour + 4 * v, kViewBack[v]);
    k.put_file(kSettings, file.bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    slot.place(main);

    // Single, Double, Triple, Quad; the last view shown becomes current.
    choose_in_menu(
        k, main, keys_to("Time View", 3), [&] { return marked_views(main) == "0001"; },
        "Quad to show four views with view 3 current");

    RECT c{};
    GetClientRect(main, &c);
    int middle = kStripHeight + (c.bottom - kStripHeight) / 2;
    left_click(main, 10, middle + 10);
    wait_marker_on(main, 2);
    check_text(start_caption(main), "Start", "Start button of view 2");
    press_start(main);
    wait_start_caption(main, "Stop");

    left_click(main, 10, kStripHeight + 10); // back to view 0, which is stopped
    wait_marker_on(main, 0);
    wait_start_caption(main, "Start");
    left_click(main, c.right / 2 + 10, middle + 10); // view 3, stopped too
    wait_marker_on(main, 3);
    wait_start_caption(main, "Start");
    left_click(main, c.right / 2 - 10, middle + 10); // view 2 again, still running
    wait_marker_on(main, 2);
    wait_start_caption(main, "Stop");
    check(!k.find_dialog(nullptr), "a dialog opened although QuickSet is off");
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.u32(at::kExtraViews) == 3, "saved extra_views %u, expected 3",
          saved.u32(at::kExtraViews));
}

// --- The quick-set popup ---------------------------------------------------------------------

// Q opens the popup as a left click at the client's top-left corner does.
HWND open_quick_set(Kobu& k, HWND main) {
    post_key(main, 'Q');
    HWND popup = k.wait_window("#32770");
    check(GetDlgItem(popup, 1201) && GetDlgItem(popup, 1212) && GetDlgItem(popup, IDCANCEL),
          "the dialog that opened is not the quick-set popup");
    return popup;
}

// Right under the mouse: its top-left corner 50 px above and left of the cursor while that is
// over Kobu's window; with the pointer elsewhere, the same from the middle of Kobu's display
// area. Either way moved into the work area if it would stick out. The cases never move the
// mouse: under Wine a pointer warp from one process is not always seen at once by another.
void check_popup_place(HWND main, HWND popup) {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT window{}, r{}, area{};
    GetWindowRect(main, &window);
    GetWindowRect(popup, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    POINT from = cursor;
    if (!PtInRect(&window, cursor)) {
        RECT client = client_rect(main);
        from = {client.right / 2, kStripHeight + (client.bottom - kStripHeight) / 2};
        ClientToScreen(main, &from);
    }
    LONG x = from.x - 50, y = from.y - 50, w = r.right - r.left, h = r.bottom - r.top;
    if (x + w > area.right) x = area.right - w;
    if (y + h > area.bottom) y = area.bottom - h;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    check(r.left == x && r.top == y,
          "popup at %ld,%ld with the mouse at %ld,%ld and the window at %ld,%ld; expected %ld,%ld",
          r.left, r.top, cursor.x, cursor.y, window.left, window.top, x, y);
}

void check_labels(HWND popup, const char* const (&want)[12]) {
    for (int i = 0; i < 12; ++i) {
        char what[32];
        std::snprintf(what, sizeof what, "quick-set button %d", 1201 + i);
        check_text(item_text(popup, 1201 + i), want[i], what);
    }
}

// Cancel leaves everything alone; 90m goes into the boxes, and the reset that follows reads
// them as 1 hour 30 minutes and, with auto start, the stopped view starts.
E2E_CASE(quick_set_90m) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    check_text(time_boxes(main), "0 0 5 0", "time boxes at the start");

    HWND popup = open_quick_set(k, main);
    check_labels(popup,
                 {"30s", "60s", "90s", "5m", "10m", "15m", "30m", "60m", "90m", "6h", "12d", "2d"});
    check_popup_place(main, popup);
    check(ex_style_of(popup) & WS_EX_TOPMOST, "the quick-set popup is not top-most");
    press(popup, IDCANCEL);
    k.wait_gone(popup, "Cancel to close the popup");
    check_text(time_boxes(main), "0 0 5 0", "time boxes after Cancel");
    check_text(start_caption(main), "Start", "Start button after Cancel");

    popup = open_quick_set(k, main);
    press(popup, 1209);
    k.wait_gone(popup, "90m to close the popup");
    wait_until([&] { return time_boxes(main) == "0 1 30 0"; },
               "the time boxes to read 0 1 30 0 after the reset");
    wait_start_caption(main, "Stop");
    press_start(main);
    wait_start_caption(main, "Start");
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.u32(kViewDuration) == 90 * 60 * 1000u,
          "view 0 was reset to %u ms, expected 5400000", saved.u32(kViewDuration));
}

// Labels show the stored amounts as they are; an amount of 0 or above 999 sets 5 of its unit,
// a unit above 3 counts as days, and without auto start the view stays stopped.
E2E_CASE(quick_set_odd_presets) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kQuickSetAutoStart, 0);
    const uint32_t values[3] = {0, 1000, 2};
    const uint32_t periods[3] = {0, 1, 7};
    for (int i = 0; i < 3; ++i) {
        file.set_u32(at::kQuickSetValue + 4 * i, values[i]);
        file.set_u32(at::kQuickSetPeriod + 4 * i, periods[i]);
    }
    HWND main = start_with_settings(k, file.bytes());
    struct Pick {
        int button;
        const char* boxes;
    };
    const Pick picks[] = {{1201, "0 0 0 5"}, {1202, "0 0 5 0"}, {1203, "2 0 0 0"}};
    for (const Pick& p : picks) {
        HWND popup = open_quick_set(k, main);
        check_labels(popup, {"0s", "1000m", "2d", "5m", "10m", "15m", "30m", "60m", "90m", "6h",
                             "12d", "2d"});
        press(popup, p.button);
        k.wait_gone(popup, "the popup to close");
        std::string what = std::string("the time boxes to read ") + p.boxes;
        wait_until([&] { return time_boxes(main) == p.boxes; }, what.c_str());
        check_text(start_caption(main), "Start", "Start button without auto start");
    }
    k.close();
}

// --- Minimised -------------------------------------------------------------------------------

// With no system tray, Wine shows the icons as children of a window of its own.
struct IconSearch {
    std::set<HWND>* icons;
};

BOOL CALLBACK collect_icon(HWND w, LPARAM lp) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "__winex11_tray_icon") == 0)
        reinterpret_cast<IconSearch*>(lp)->icons->insert(w);
    return TRUE;
}

std::set<HWND> tray_icons() {
    std::set<HWND> icons;
    HWND tray = FindWindowA("__winex11_standalone_tray", "Wine System Tray");
    if (!tray) return icons;
    IconSearch s{&icons};
    EnumChildWindows(tray, collect_icon, reinterpret_cast<LPARAM>(&s));
    return icons;
}

void minimise(HWND main) {
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// The one icon that was not there before; other programs' icons may come and go meanwhile.
HWND wait_new_icon(const std::set<HWND>& before) {
    HWND icon = nullptr;
    wait_until(
        [&] {
            for (HWND w : tray_icons())
                if (!before.count(w) && IsWindowVisible(w)) icon = w;
            return icon != nullptr;
        },
        "Kobu's tray icon to appear");
    return icon;
}

HWND minimise_to_tray(Kobu& k, HWND main) {
    std::set<HWND> before = tray_icons();
    minimise(main);
    wait_until([&] { return !IsWindowVisible(main); }, "the minimised window to hide");
    check(k.running(), "Kobu ended");
    return wait_new_icon(before);
}

// Minimised to the tray, the window hides behind an icon; a double click on the icon restores
// it and removes the icon. In the tray the menu ends with Exit, which saves and ends Kobu.
E2E_CASE(tray_icon_restore_and_exit) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kMinimiseToTray, 1);
    HWND main = start_with_settings(k, file.bytes());

    HWND icon = minimise_to_tray(k, main);
    PostMessageA(icon, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 8));
    wait_until([&] { return IsWindowVisible(main) && !IsIconic(main); },
               "the double click on the icon to restore the window");
    wait_until([&] { return !IsWindow(icon) || !tray_icons().count(icon); },
               "the tray icon to go after the restore");
    check_text(window_text(main), "Kobu", "title after the restore");

    icon = minimise_to_tray(k, main);
    auto right_click_icon = [&] {
        PostMessageA(icon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(8, 8));
        PostMessageA(icon, WM_RBUTTONUP, 0, MAKELPARAM(8, 8));
    };
    // From no selection, Up selects the last entry.
    choose_by_keys(
        k, main, right_click_icon, {VK_UP, VK_RETURN}, [&] { return !k.running(); },
        "Exit, the tray menu's last entry, to end Kobu");
    k.wait_exit();
    check(!tray_icons().count(icon) || !IsWindow(icon), "the tray icon outlived Kobu");
    // The placement is saved only while the window is shown normally.
    std::string diff = compare_settings(SettingsImage(k.file(kSettings)), file, {});
    check(diff.empty(), "%s", diff.c_str());
}

// "MM:SS" of a count of at most five minutes.
bool is_running_time(const std::string& t) {
    unsigned m = 0, s = 0;
    char tail = 0;
    if (t.size() != 5 || std::sscanf(t.c_str(), "%2u:%2u%c", &m, &s, &tail) != 2) return false;
    return s < 60 && m * 60 + s > 0 && m * 60 + s < 300;
}

// On the taskbar the title follows the running view's time; restored, it reads "Kobu" again
// and stays so while the view keeps counting.
E2E_CASE(taskbar_title_shows_time) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    press_start(main);
    wait_start_caption(main, "Stop");
    minimise(main);
    wait_until([&] { return IsIconic(main) != 0; }, "the window to minimise");
    check(IsWindowVisible(main), "minimised to the taskbar, the window is hidden");
    std::string first;
    wait_until([&] { return is_running_time(first = window_text(main)); },
               "the title to show the running time");
    note("title while minimised: %s", first.c_str());
    wait_until(
        [&] {
            std::string t = window_text(main);
            return t != first && is_running_time(t);
        },
        "the title to follow the time");

    PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    wait_until([&] { return !IsIconic(main); }, "the window to restore");
    wait_until([&] { return window_text(main) == "Kobu"; }, "the title to return to Kobu");
    // The count goes on; over more than one of its ticks the title must not change again.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        check_text(window_text(main), "Kobu", "title of the restored window");
        Sleep(50);
    }
    check_text(start_caption(main), "Stop", "Start button after the restore");
    k.close();
}

// Minimised, a 6 s count runs to its alarm: from its end, and after the alarm window's OK, the
// title (which is also the window's accessible name) reads "Kobu", never the count's last second.
E2E_CASE(minimised_title_after_alarm_ok) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    type_time(main, 0, 0, 0, 6);
    press_reset(main);
    press_start(main);
    wait_start_caption(main, "Stop");
    minimise(main);
    wait_until([&] { return IsIconic(main) != 0; }, "the window to minimise");
    wait_until(
        [&] {
            std::string t = window_text(main);
            return t.size() == 1 && t[0] >= '1' && t[0] <= '5';
        },
        "the title to show the running seconds");
    HWND box = k.wait_dialog(kMessageCaption, 7000);
    wait_until([&] { return window_text(main) == "Kobu"; }, "the title to leave the ended count");
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Start");
    // Over more than one of the counting thread's passes the title stays.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        check_text(window_text(main), "Kobu", "title after the alarm window's OK");
        Sleep(50);
    }
    PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    wait_until([&] { return !IsIconic(main); }, "the window to restore");
    k.close();
}

} // namespace
