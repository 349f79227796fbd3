// Cases of the context menu, the tray icon and the quick-set popup; listed in
// KOBU_E2E_CASES_MENU in tests/e2e/e2e.cmake.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>

#include "cases_win32.h"

using namespace e2e;

namespace {

// Block offsets of the settings these cases prepare, qualified so that they never clash with
// the shared ones of settings_image.h.
namespace at {
enum : size_t {
    kOnTop = 16,
    kMinimiseToTray = 24,
    kQuickSetEnabled = 1248,
    kQuickSetAutoStart = 1252,
    kTransparencyAlpha = 1328,
    kQuickSetValue = 2032,
    kQuickSetPeriod = 2080,
    kExtraViews = 2136,
};
} // namespace at

// --- The context menu ------------------------------------------------------------------------

// The full menu with the default options starts with these entries; the word file's sub-menus
// come later, so these positions hold whatever dWords.txt is shipped.
const char* const kMenuHead[] = {"Help",         "About",      "On Top", "Transparent", "Mute",
                                 "Hide Buttons", "No Seconds", "Random", "Time View",   "Day View"};

// From no selection, the first VK_DOWN selects the first entry.
int downs_to(const char* entry) {
    for (size_t i = 0; i < sizeof kMenuHead / sizeof kMenuHead[0]; ++i)
        if (std::strcmp(kMenuHead[i], entry) == 0) return static_cast<int>(i) + 1;
    fail("no menu entry \"%s\" in the table", entry);
}

// Every menu window of Kobu gone, not only hidden: keys posted to a window that is still being
// taken down would be lost with it.
void wait_menu_gone(Kobu& k, const char* what) {
    wait_until([&] { return !k.find_window("#32768"); }, what);
}

// M opens the menu at the client's top-left corner, as a right click there does.
HWND open_menu(Kobu& k, HWND main) {
    wait_menu_gone(k, "the last menu to go");
    post_key(main, 'M');
    return k.wait_window("#32768");
}

// The menu's own loop on Kobu's main thread takes the keys posted to the menu window. Only key
// downs: the loop acts on them, and an up left over after the menu closed would reach the main
// window.
void menu_keys(HWND menu, std::initializer_list<int> keys) {
    for (int vk : keys)
        check(PostMessageA(menu, WM_KEYDOWN, vk, 1) != 0, "cannot post a key to the menu");
}

void press_downs(HWND menu, int n) {
    for (int i = 0; i < n; ++i)
        menu_keys(menu, {VK_DOWN});
}

// Chooses a top-level entry by keyboard and waits for the menu to close.
void choose_entry(Kobu& k, HWND main, const char* entry) {
    HWND menu = open_menu(k, main);
    press_downs(menu, downs_to(entry));
    menu_keys(menu, {VK_RETURN});
    wait_menu_gone(k, "the context menu to close");
}

// Right opens the sub-menu with its first entry selected.
void choose_sub_entry(Kobu& k, HWND main, const char* entry, int index) {
    HWND menu = open_menu(k, main);
    press_downs(menu, downs_to(entry));
    menu_keys(menu, {VK_RIGHT});
    press_downs(menu, index);
    menu_keys(menu, {VK_RETURN});
    wait_menu_gone(k, "the context menu and its sub-menu to close");
}

// The system keeps WS_EX_WINDOWEDGE in step with the sizing frame, whatever a program sets.
LONG own_ex_style(HWND w) {
    return ex_style_of(w) & ~WS_EX_WINDOWEDGE;
}

// On a timeout, says what the window shows instead and which of Kobu's windows are open: a menu
// key that went astray leaves a menu open or acts on the main window.
void wait_ex_style(Kobu& k, HWND w, LONG mask, LONG want, const char* what) {
    DWORD start = GetTickCount();
    while ((own_ex_style(w) & mask) != want) {
        if (GetTickCount() - start > deadline_ms())
            fail("%s: extended style 0x%lX, expected 0x%lX under the mask 0x%lX; Start button "
                 "\"%s\"; Kobu's windows:%s",
                 what, ex_style_of(w), want, mask, start_caption(w).c_str(),
                 k.describe_windows().c_str());
        Sleep(20);
    }
}

// A style the program never sets itself, so that a replaced style shows.
void add_context_help_style(HWND w) {
    SetWindowLongA(w, GWL_EXSTYLE, ex_style_of(w) | WS_EX_CONTEXTHELP);
    check(ex_style_of(w) & WS_EX_CONTEXTHELP, "cannot set WS_EX_CONTEXTHELP on the main window");
}

// Esc closes the menu and nothing else happens; a key that went past the menu to the main
// window would have started the view.
E2E_CASE(menu_escape_then_on_top) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    LONG before = ex_style_of(main);
    check(!(before & WS_EX_TOPMOST), "the main window is top-most before On Top");

    HWND menu = open_menu(k, main);
    menu_keys(menu, {VK_ESCAPE});
    wait_menu_gone(k, "Esc to close the context menu");
    check(ex_style_of(main) == before, "Esc changed the extended style to 0x%lX",
          ex_style_of(main));
    check_text(start_caption(main), "Start", "Start button after Esc in the menu");

    choose_entry(k, main, "On Top");
    wait_ex_style(k, main, WS_EX_TOPMOST, WS_EX_TOPMOST, "after On Top");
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
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    check(!(ex_style_of(main) & WS_EX_LAYERED), "the main window is layered before Transparent");

    add_context_help_style(main);
    choose_entry(k, main, "Transparent");
    wait_ex_style(k, main, -1, WS_EX_LAYERED, "after Transparent");
    BYTE alpha = 0;
    DWORD flags = 0;
    check(GetLayeredWindowAttributes(main, nullptr, &alpha, &flags) != 0,
          "no layered attributes after Transparent");
    check(alpha == 130 && (flags & LWA_ALPHA),
          "alpha %u (flags 0x%lX), expected 130 with LWA_ALPHA", alpha, flags);

    add_context_help_style(main);
    choose_entry(k, main, "Transparent"); // the same entry, now checked
    wait_ex_style(k, main, -1, 0, "after Transparent off");
    k.close();
    check_settings(k.file(kSettings), file);
}

// --- Four views ------------------------------------------------------------------------------

const COLORREF kViewBack[4] = {0x00400000, 0x00004000, 0x00000040, 0x00404000};

struct ClientBox {
    int left, top, right, bottom;
};

// View v's rectangle in client coordinates with four views shown.
ClientBox quad_rect(HWND main, int v) {
    RECT c{};
    GetClientRect(main, &c);
    int w = c.right, h = c.bottom - kStripHeight;
    int top = v < 2 ? kStripHeight : kStripHeight + h / 2;
    int bottom = v < 2 ? kStripHeight + h / 2 : kStripHeight + h;
    return v % 2 == 0 ? ClientBox{0, top, w / 2, bottom} : ClientBox{w / 2, top, w, bottom};
}

// Other cases' windows may lie over this one; a pixel read there would be theirs.
bool shows_main(HWND main, int x, int y) {
    POINT p{x, y};
    ClientToScreen(main, &p);
    HWND w = WindowFromPoint(p);
    return w == main || IsChild(main, w);
}

// Whether the box holds a pixel other than `back`: the "*" marker in the view's corner.
bool box_has_ink(HWND main, const ClientBox& b, COLORREF back) {
    check(shows_main(main, b.left, b.top) && shows_main(main, b.right - 1, b.bottom - 1),
          "another window covers the main window at %d,%d", b.left, b.top);
    int w = b.right - b.left, h = b.bottom - b.top;
    POINT origin{b.left, b.top};
    ClientToScreen(main, &origin);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    bool ink = false;
    for (int y = 0; y < h && !ink; ++y)
        for (int x = 0; x < w && !ink; ++x)
            ink = GetPixel(mem, x, y) != back;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ink;
}

ClientBox marker_box(HWND main, int v) {
    ClientBox r = quad_rect(main, v);
    return {r.left, r.top, r.left + 20, r.top + 20};
}

// Which views show the marker, as "0100" for view 1 alone.
std::string marked_views(HWND main) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += box_has_ink(main, marker_box(main, i), kViewBack[i]) ? '1' : '0';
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
// moves there and Start/Stop follows that view's state. The window is on top, in the top right
// corner of the screen, away from the other cases' windows, centred boxes and menus, so that
// none of them covers the pixels read.
E2E_CASE(menu_quad_click_selects_bottom_row) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kQuickSetEnabled, 0);
    file.set_u32(at::kOnTop, 1);
    for (int v = 0; v < 4; ++v)
        file.set_u32(kBackColour + 4 * v, kViewBack[v]);
    const uint32_t placement[11] = {44, 0, SW_SHOWNORMAL, 0, 0, 0, 0, 660, 0, 1020, 330};
    for (int i = 0; i < 11; ++i)
        file.set_u32(kWindowPlacement + 4 * i, placement[i]);
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    wait_until([&] { return (ex_style_of(main) & WS_EX_TOPMOST) != 0; }, "the window on top");

    choose_sub_entry(k, main, "Time View", 3); // Single, Double, Triple, Quad
    wait_until(
        [&] {
            ClientBox r = quad_rect(main, 3);
            return shows_main(main, r.right - 5, r.bottom - 5) &&
                   display_pixel(main, r.right - 5, r.bottom - 5 - kStripHeight) == kViewBack[3];
        },
        "view 3 to show in the bottom right quarter");
    wait_marker_on(main, 3); // the last view shown becomes current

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

// Right under the mouse: its top-left corner 50 px above and left of the cursor, wherever that
// is. The cases never move the mouse: under Wine a pointer warp from one process is not always
// seen at once by another.
void check_popup_place(HWND popup) {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT r{};
    GetWindowRect(popup, &r);
    check(r.left == cursor.x - 50 && r.top == cursor.y - 50,
          "popup at %ld,%ld with the mouse at %ld,%ld; expected 50 px above and left of it", r.left,
          r.top, cursor.x, cursor.y);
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
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    check_text(time_boxes(main), "0 0 5 0", "time boxes at the start");

    HWND popup = open_quick_set(k, main);
    check_labels(popup,
                 {"30s", "60s", "90s", "5m", "10m", "15m", "30m", "60m", "90m", "6h", "12d", "2d"});
    check_popup_place(popup);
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
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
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
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();

    HWND icon = minimise_to_tray(k, main);
    PostMessageA(icon, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 8));
    wait_until([&] { return IsWindowVisible(main) && !IsIconic(main); },
               "the double click on the icon to restore the window");
    wait_until([&] { return !IsWindow(icon) || !tray_icons().count(icon); },
               "the tray icon to go after the restore");
    check_text(window_text(main), "Kobu", "title after the restore");

    icon = minimise_to_tray(k, main);
    PostMessageA(icon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(8, 8));
    PostMessageA(icon, WM_RBUTTONUP, 0, MAKELPARAM(8, 8));
    HWND menu = k.wait_window("#32768");
    menu_keys(menu, {VK_UP, VK_RETURN}); // from no selection, Up selects the last entry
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
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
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

} // namespace
