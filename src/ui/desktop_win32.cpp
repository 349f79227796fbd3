/*
 * Finds the DPI, message font and monitor areas that windows are laid out by, and keeps windows
 * and menus in sensible places on the screen. Functions that older Windows versions lack are
 * looked up in user32 at run time, each kept in a local static after the first call, and an older
 * call or a fixed value stands in when one is missing or fails. The placement functions work from
 * g_main_window, which may still be null.
 */
#include "ui/desktop_win32.h"

#include <atomic>

#include "core/app_state.h"
#include "ui/layout.h"
#include "ui/main_window_win32.h"
#include "platform/system_functions_win32.h"

namespace {

// Looking the function up by name, instead of linking to it, lets the program load on a Windows
// that lacks it. Callers must test the result before using it.
template <class F> F user32_function(const char* name) {
    return system_function<F>("user32.dll", name);
}

// Windows 10 1607 and later.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
// Windows 98 and 2000 and later.
using MonitorFromWindowFn = HMONITOR(WINAPI*)(HWND, DWORD);
using MonitorFromRectFn = HMONITOR(WINAPI*)(LPCRECT, DWORD);
using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, MONITORINFO*);
// Windows 10 1607 and later: the metrics as they are at a given DPI.
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// The right and bottom edges lie outside, as usual for a Windows RECT: from 0 to 100, x = 99 is
// inside and x = 100 is not.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

uint32_t window_dpi(HWND window) {
    static const auto for_window = user32_function<GetDpiForWindowFn>("GetDpiForWindow");
    if (for_window && window) {
        UINT dpi = for_window(window);
        // The call returns 0 for an invalid window; the screen's DPI is used then, as it is for a
        // null window.
        if (dpi != 0) return dpi;
    }
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<uint32_t>(dpi) : kBaseDpi;
}

// The caller owns the returned font and has to delete it. The result can be null.
HFONT make_message_font(uint32_t dpi) {
    static const auto for_dpi =
        user32_function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    if (for_dpi) {
        // This call has no ANSI form; it takes the Vista layout, which ends in a padded border.
        struct {
            NONCLIENTMETRICSW metrics;
            int padded_border;
        } wide = {};
        // The size must cover the padded border too, since the call tells the structure's layout
        // by it.
        wide.metrics.cbSize = sizeof wide;
        // These metrics already fit the asked DPI, so the font is made without scaling. A failure
        // goes on to the older call below.
        if (for_dpi(SPI_GETNONCLIENTMETRICS, sizeof wide, &wide, 0, dpi))
            return CreateFontIndirectW(&wide.metrics.lfMessageFont);
    }
    // This build's NONCLIENTMETRICSA is the size that every Windows accepts.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    // These metrics are at the system's DPI.
    uint32_t system_dpi = window_dpi(nullptr);
    LOGFONTA& font = metrics.lfMessageFont;
    // The height is usually negative, and the scaling keeps its sign: -12 at 96 DPI becomes -18
    // for 144.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system_dpi));
    return CreateFontIndirectA(&font);
}

RECT kobu_work_area() {
    static const auto from_window = user32_function<MonitorFromWindowFn>("MonitorFromWindow");
    static const auto monitor_info = user32_function<GetMonitorInfoFn>("GetMonitorInfoA");
    if (from_window && monitor_info && g_main_window) {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (monitor_info(from_window(g_main_window, MONITOR_DEFAULTTONEAREST), &info))
            return info.rcWork;
    }
    // The whole primary screen is filled in first, so that a usable area remains if the next call
    // fails.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

MonitorArea monitor_area(const Rect* around, HWND window) {
    static const auto from_rect = user32_function<MonitorFromRectFn>("MonitorFromRect");
    static const auto from_window = user32_function<MonitorFromWindowFn>("MonitorFromWindow");
    static const auto monitor_info = user32_function<GetMonitorInfoFn>("GetMonitorInfoA");
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = nullptr;
    // A given rectangle decides the monitor. The window is used when there is no rectangle, or
    // when the lookup by rectangle is not available.
    if (around && from_rect) {
        RECT r = {around->left, around->top, around->right, around->bottom};
        monitor = from_rect(&r, MONITOR_DEFAULTTONEAREST);
    } else if (from_window) {
        monitor = from_window(window, MONITOR_DEFAULTTONEAREST);
    }
    auto rect = [](const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; };
    // The full area and the work area come from the same monitor; failing that, both are taken
    // from the primary screen below.
    if (monitor && monitor_info && monitor_info(monitor, &info))
        return {rect(info.rcMonitor), rect(info.rcWork)};
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT work = screen;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return {rect(screen), rect(work)};
}

void keep_on_screen(HWND window) {
    RECT r = {};
    if (!GetWindowRect(window, &r)) return;
    // This is the work area of the main window's monitor, so a window lying on another monitor is
    // fitted into this one.
    RECT a = kobu_work_area();
    Rect fitted =
        fit_inside({r.left, r.top, r.right, r.bottom}, {a.left, a.top, a.right, a.bottom});
    // The window is moved only when its corner changes; its size, its place in the stacking order
    // and the activation stay as they are.
    if (fitted.left != r.left || fitted.top != r.top)
        SetWindowPos(window, nullptr, fitted.left, fitted.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT anchor_point() {
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT window = {};
    // The pointer's own position is used when it is over the main window, or when there is no main
    // window to measure.
    if (!g_main_window || !GetWindowRect(g_main_window, &window) || inside(window, cursor))
        return cursor;
    RECT client = {};
    GetClientRect(g_main_window, &client);
    LONG top = static_cast<LONG>(g_app.display_top.load());
    // A client area starts at 0, so right is its width. With 200 x 120 and the display starting at
    // 20, the middle is (100, 70), which still has to be turned into screen coordinates.
    POINT middle = {client.right / 2, top + (client.bottom - top) / 2};
    ClientToScreen(g_main_window, &middle);
    return middle;
}

// The closing window is still counted, so more than one means another one stays open.
void keep_main_window_disabled(HWND main_window, bool enabled) {
    // With a count of 2 the main window is disabled again; with 1 the last modal window is
    // closing, and the main window stays enabled.
    if (enabled && g_app.modal_open.load() > 1) EnableWindow(main_window, FALSE);
}
