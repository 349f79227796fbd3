// The main window's procedure: it creates the strip of controls and dispatches every message.
#include "ui/main_window_win32.h"

#include <commctrl.h>

#include <cstddef>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/state_changes.h"
#include "core/word_file.h"
#include "platform/actions_win32.h"
#include "engine/count_until.h"
#include "engine/counting.h"
#include "engine/power.h"
#include "engine/run_keeping.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "ui/accessible.h"
#include "ui/accessible_win32.h"
#include "ui/commands.h"
#include "ui/context_menu_win32.h"
#include "ui/desktop_win32.h"
#include "ui/dpi_changes.h"
#include "ui/hand_over_win32.h"
#include "ui/high_contrast_win32.h"
#include "ui/hot_keys_win32.h"
#include "ui/jump_list_win32.h"
#include "ui/layout.h"
#include "ui/attention.h"
#include "ui/box_names_win32.h"
#include "ui/focus_win32.h"
#include "ui/state_changes.h"
#include "ui/taskbar.h"
#include "ui/taskbar_win32.h"
#include "ui/tooltips_win32.h"
#include "ui/tray_win32.h"
#include "ui/view_tips_win32.h"

HICON g_small_icon;
HICON g_large_icon;

namespace {

// Sent by Windows 8.1 and later to a per-monitor DPI-aware window; this build targets older
// headers, which lack the name.
constexpr UINT kWmDpiChanged = 0x02E0;

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER;
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT |
                             UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// Shown by the layout where there is room.
constexpr DWORD kUnitStyle = WS_CHILD | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;

// Two fields also tell the kinds apart: a non-zero range_top marks a spinner, a non-zero ex_style
// a time box, and both zero a button. The loops below rely on this, so a button given an extended
// style would no longer be moved by place_buttons.
struct ChildControl {
    int id;
    const char* window_class;
    const char* text;
    DWORD style;
    DWORD ex_style;
    int x, y, width, height;
    int range_top;  // spinners only
};

// Created in this order: it is also the tab order, and each spinner takes the box before it.
// The buttons' places are the layout's (kStripButtons).
const ChildControl kControls[] = {
    {IDC_START, "Button", "Start", kButtonStyle, 0, 0, 0, 0, 0, 0},
    {IDC_RESET, "Button", "Reset", kButtonStyle, 0, 0, 0, 0, 0, 0},
    {IDC_OPTIONS, "Button", "Options", kButtonStyle, 0, 0, 0, 0, 0, 0},
    {IDC_HELP_BUTTON, "Button", "Help", kButtonStyle, 0, 0, 0, 0, 0, 0},
    {IDC_ABOUT, "Button", "About", kButtonStyle, 0, 0, 0, 0, 0, 0},
    {IDC_DAYS, "Edit", "", kBoxStyle, WS_EX_CLIENTEDGE, 3, 30, 40, 22, 0},
    {IDC_DAYS_SPIN, UPDOWN_CLASSA, nullptr, kSpinStyle, 0, 2, 30, 35, 22, 50},
    {IDC_HOURS, "Edit", "", kBoxStyle, WS_EX_CLIENTEDGE, 3, 30, 40, 22, 0},
    {IDC_HOURS_SPIN, UPDOWN_CLASSA, nullptr, kSpinStyle, 0, 2, 30, 35, 22, 99},
    {IDC_MINUTES, "Edit", "", kBoxStyle, WS_EX_CLIENTEDGE, 44, 30, 40, 22, 0},
    {IDC_MINUTES_SPIN, UPDOWN_CLASSA, nullptr, kSpinStyle, 0, 2, 30, 35, 22, 99},
    {IDC_SECONDS, "Edit", "", kBoxStyle, WS_EX_CLIENTEDGE, 86, 30, 40, 22, 0},
    {IDC_SECONDS_SPIN, UPDOWN_CLASSA, nullptr, kSpinStyle, 0, 2, 30, 35, 22, 99},
    // After every box, so that no box is named after a letter.
    {IDC_DAYS_UNIT, "Static", "d", kUnitStyle, 0, 0, 30, 12, 22, 0},
    {IDC_HOURS_UNIT, "Static", "h", kUnitStyle, 0, 0, 30, 12, 22, 0},
    {IDC_MINUTES_UNIT, "Static", "m", kUnitStyle, 0, 0, 30, 12, 22, 0},
    {IDC_SECONDS_UNIT, "Static", "s", kUnitStyle, 0, 0, 30, 12, 22, 0},
};

const Tip kTips[] = {
    {IDC_HOURS, "Countdown Hours"},
    {IDC_MINUTES, "Countdown Minutes"},
    {IDC_SECONDS, "Countdown Seconds"},
    {IDC_DAYS, "Countdown Days"},
    {IDC_START, "Start/Stop the count. Unless 'Auto Reset' is on this does not reset the time"},
    {IDC_RESET, "Resets the time to what is in the time windows"},
    {IDC_HELP_BUTTON, "Shows help file"},
    {IDC_OPTIONS, "Shows the 'Options' window"},
    {IDC_ABOUT, "Shows the program's version, its folders and a short description of the system"},
};

// Left, top, width and height at the DPI; the table's places are those at 96 DPI.
RECT scaled_place(const ChildControl& c, uint32_t dpi) {
    for (const StripButton& b : kStripButtons) {
        if (b.id != static_cast<uint32_t>(c.id)) continue;
        Rect r = strip_button_rect(b, dpi);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    return {scale_px(c.x, dpi), scale_px(c.y, dpi), scale_px(c.width, dpi),
            scale_px(c.height, dpi)};
}

void create_controls(HWND window) {
    // The DPI must already be set, as on_create does through take_dpi.
    uint32_t dpi = layout_dpi();
    for (const ChildControl& c : kControls) {
        RECT r = scaled_place(c, dpi);
        HWND control = CreateWindowExA(c.ex_style, c.window_class, c.text, c.style, r.left, r.top,
                                       r.right, r.bottom, window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                       g_instance, nullptr);
        // The low word is the upper limit and the high word the lower one, so the days run from 0
        // to 50 and the other boxes from 0 to 99.
        if (c.range_top) SendMessageA(control, UDM_SETRANGE, 0, MAKELONG(c.range_top, 0));
    }
}

// The strip's buttons and boxes in the user's message font instead of the bitmap System font,
// which is coarse and does not follow the DPI. Without it the controls keep the System font.
void apply_strip_font(HWND window) {
    // Kept between calls because WM_SETFONT does not hand the font over to the control: it must
    // live as long as a control uses it, and be deleted here.
    static HFONT font = nullptr;
    HFONT made = make_message_font(layout_dpi());
    if (!made) return;
    for (const ChildControl& c : kControls) {
        if (c.range_top != 0) continue;
        SendMessageA(GetDlgItem(window, c.id), WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    }
    // The old font goes only after every control has received the new one; deleted earlier, it
    // would still be in use.
    if (font) DeleteObject(font);
    font = made;
}

// The buttons keep their places; the layout moves the time boxes.
void place_buttons(HWND window) {
    uint32_t dpi = layout_dpi();
    for (const StripButton& b : kStripButtons) {
        Rect r = strip_button_rect(b, dpi);
        MoveWindow(GetDlgItem(window, static_cast<int>(b.id)), r.left, r.top, r.right - r.left,
                   r.bottom - r.top, TRUE);
    }
}

// At start-up, and again as the window moves to a monitor of another DPI.
void take_dpi(HWND window, uint32_t dpi) {
    set_layout_dpi(dpi);
    // Reads the DPI back instead of using the parameter, since set_layout_dpi may have replaced an
    // unusable value with 96. At 96 the window keeps the size it was created with; at 192 it
    // becomes 310 x 240.
    if (layout_dpi() == kBaseDpi) return;
    Size size = main_window_size(0, layout_dpi());
    SetWindowPos(window, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect rect_of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Any program can post the message, with any number for a pointer: the rectangle is read only
// where this process can read it, and then only as numbers to check.
bool read_suggestion(LPARAM lparam, Rect& out) {
    RECT r;
    SIZE_T got = 0;
    if (lparam == 0 || !ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(lparam),
                                          &r, sizeof r, &got) ||
        got != sizeof r)
        return false;
    out = rect_of(r);
    return true;
}

void apply_dpi_change(HWND window, const DpiChange& change) {
    uint32_t old_dpi = layout_dpi();
    uint32_t dpi = plausible_dpi(change.x_dpi, change.y_dpi);
    set_layout_dpi(dpi ? dpi : window_dpi(window));
    place_buttons(window);
    apply_strip_font(window);
    const Rect* suggested = change.suggested_given ? &change.suggested : nullptr;
    RECT current{};
    if (!IsIconic(window) && GetWindowRect(window, &current)) {
        MonitorArea area = monitor_area(suggested, window);
        Rect r = window_after_dpi_change(suggested, rect_of(current), old_dpi, layout_dpi(),
                                         area.monitor, area.work);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout_display();
}

// The system sends the message while the window crosses monitors and expects the new size at
// once; a posted one waits behind whatever else is queued, and only the newest is applied.
void on_dpi_changed(HWND window, WPARAM wparam, LPARAM lparam) {
    DpiChange change;
    change.x_dpi = LOWORD(wparam);
    change.y_dpi = HIWORD(wparam);
    change.suggested_given = read_suggestion(lparam, change.suggested);
    if (InSendMessage()) {
        drop_dpi_changes();
        apply_dpi_change(window, change);
        return;
    }
    if (note_dpi_change(change)) PostMessageA(window, WM_KOBU_APPLY_DPI, 0, 0);
}

void on_apply_dpi(HWND window) {
    DpiChange change;
    if (take_dpi_change(change)) apply_dpi_change(window, change);
}

// The user changed the message font or the contrast theme in the display settings.
void on_setting_change(HWND window, WPARAM wparam) {
    if (wparam == SPI_SETNONCLIENTMETRICS) apply_strip_font(window);
    if (wparam == SPI_SETHIGHCONTRAST) follow_high_contrast(window);
    // A change of the time zone comes as a setting change, not always as WM_TIMECHANGE.
    follow_clock_change();
}

void on_min_max_info(LPARAM lparam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    // Windows can ask this before WM_CREATE, when the DPI is still the base and the answer is 155
    // x 120. The other fields keep the values Windows filled in.
    Size least = minimum_window_size(layout_dpi());
    info->ptMinTrackSize.x = least.width;
    info->ptMinTrackSize.y = least.height;
}

void create_tooltips(HWND window) {
    create_tooltip_window();
    add_tooltips(window, kTips);
    add_view_tips(window);
}

void restore_placement(HWND window) {
    if (ld(g_settings.remember_position) == 0) return;
    WINDOWPLACEMENT placement;
    static_assert(sizeof placement == sizeof g_settings.window_placement);
    // The structure is eleven 32-bit words, 44 bytes: length, flags, show command, two points and
    // a rectangle. The assertion above stops the build if the stored array has another size.
    for (int i = 0; i < 11; ++i)
        reinterpret_cast<uint32_t*>(&placement)[i] = ld(g_settings.window_placement[i]);
    // The first word is the structure's own length. If it is not 44, the stored words are not a
    // placement and the window stays where it is.
    if (placement.length != sizeof placement) return;
    SetWindowPlacement(window, &placement);
}

// False ends the window's creation, and with it Kobu.
bool on_create(HWND window) {
    g_main_window = window;
    install_state_changes();
    take_dpi(window, window_dpi(window));
    follow_high_contrast(nullptr);
    create_controls(window);
    name_time_boxes(window);
    apply_strip_font(window);
    show_time_boxes();  // before the window is first shown
    PostMessageA(window, WM_KOBU_AFTER_SHOW, 0, 0);
    restore_placement(window);
    start_run_record_writer();
    return start_counting_thread();
}

// WM_CLOSE, WM_QUERYENDSESSION and the WM_DESTROY that may follow save once.
void on_close() {
    close_program();
    unregister_hot_keys();
    remove_tray_icon();
    release_taskbar_list();
    PostQuitMessage(0);
}

void on_query_end_session() {
    close_for_session_end();
    on_close();
}

// The quit message cannot be relied on to reach the main loop: a menu's loop takes it and keeps
// it. Windows ends the process after this message anyway, so the settings are saved by now and
// Kobu ends here, whatever is open and whether or not the session really ends.
[[noreturn]] void on_end_session() {
    close_for_session_end();
    remove_tray_icon();
    ExitProcess(0);
}

// The time boxes' values are kept in the settings whenever they change, so that the worker
// threads read numbers instead of asking this thread's windows.
void note_time_box_change(WPARAM wparam) {
    if (HIWORD(wparam) != EN_CHANGE) return;
    UINT id = LOWORD(wparam);
    for (uint32_t box = 0; box < time_box::kCount; ++box)
        if (id == time_box_control(box)) time_box_edited(box, plat_get_time_box(id));
}

LRESULT on_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    note_time_box_change(wparam);
    if (on_thumb_button(wparam)) return 0;
    bool ran = run_command(LOWORD(wparam));
    // A start or stop shows on the taskbar at once, not at the next pass.
    show_taskbar_progress();
    if (ran) {
        tell_screen_readers();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT on_system_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The program's own system menu entries are posted on as ordinary commands, which keeps
    // on_command the one place that runs them and lets this message finish first. Moving, sizing
    // and closing need the default procedure.
    switch (wparam) {
    case SYS_START_STOP: PostMessageA(window, WM_COMMAND, CMD_START_STOP, 0); return 0;
    case SYS_RESET: PostMessageA(window, WM_COMMAND, CMD_RESET, 0); return 0;
    case SYS_SMALL: PostMessageA(window, WM_COMMAND, CMD_SMALL, 0); return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: return on_create(window) ? 0 : -1;
    case WM_CLOSE: on_close(); return 0;
    case WM_DESTROY:
        disconnect_accessible();
        on_close();
        return 0;
    case WM_QUERYENDSESSION: on_query_end_session(); return TRUE;
    case WM_ENDSESSION: on_end_session();
    case WM_SIZE: on_size(window, wparam); return 0;
    case WM_PAINT:
        paint_display(window);
        tell_screen_readers();
        place_view_tips(window);
        return 0;
    case WM_GETOBJECT: return on_get_object(window, message, wparam, lparam);
    case WM_COMMAND: return on_command(window, message, wparam, lparam);
    case WM_SYSCOMMAND: return on_system_command(window, message, wparam, lparam);
    case WM_LBUTTONUP: on_left_click(LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_RBUTTONUP: show_context_menu(window, lparam); return 0;
    case WM_KOBU_TRAY: on_tray_callback(window, wparam, lparam); return 0;
    case WM_KOBU_MEDIA: return on_media_request(wparam, lparam);
    case WM_KOBU_DROP_BITMAPS: release_display_bitmaps(); return 0;
    case WM_KOBU_STATE_CHANGED: apply_state_changes(); return 0;
    case WM_KOBU_AFTER_SHOW:
        create_tooltips(window);
        read_word_file();
        create_taskbar_list();
        build_jump_list();
        register_hot_keys();
        return 0;
    case WM_COPYDATA: return on_copy_data(window, lparam);
    case WM_HOTKEY: on_hot_key(window, wparam); return 0;
    case WM_TIMER: on_main_window_timer(window, wparam); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            keep_focus(window);
        } else {
            main_window_activated();
            if (!HIWORD(wparam) && restore_focus(window)) return 0;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    case WM_ENABLE:
        if (!wparam) keep_focus(window);
        keep_main_window_disabled(window, wparam != 0);
        return 0;
    case WM_GETMINMAXINFO: on_min_max_info(lparam); return 0;
    case kWmDpiChanged: on_dpi_changed(window, wparam, lparam); return 0;
    case WM_KOBU_APPLY_DPI: on_apply_dpi(window); return 0;
    case WM_SETTINGCHANGE: on_setting_change(window, wparam); return 0;
    case WM_POWERBROADCAST:
        if (wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND) power_resumed();
        return TRUE;
    case WM_SYSCOLORCHANGE: follow_high_contrast(window); return 0;
    case WM_TIMECHANGE: follow_clock_change(); return 0;
    case WM_NOTIFY:
        if (on_view_tip_notify(lparam)) return 0;
        return DefWindowProcA(window, message, wparam, lparam);
    default:
        if (is_taskbar_button_created(message)) {
            create_taskbar_list();
            add_thumb_buttons();
            return 0;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
