/*
 * Moves the main window between its normal, minimised and tray phases, and sets its stacking and
 * opacity. on_size picks the phase and adds the icon on the way into the tray; restore_main_window
 * removes it on the way back, and on_tray_callback triggers that from the icon's mouse messages.
 * The shell knows the icon by its window and id 0, so calls for it must use the same pair.
 * g_app.window_mode carries the phase for the other functions.
 */
#include "ui/tray_win32.h"

#include <shellapi.h>

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"
#include "ui/layout.h"
#include "ui/main_window_win32.h"
#include "ui/tray.h"

// The size given tells the shell which fields the structure has. The callback then brings the id
// in wParam and the mouse message in lParam, as on_tray_callback reads them.
bool notify_tray(HWND window, HICON icon, UINT id, UINT callback, const char* tip, DWORD action) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback;
    data.hIcon = icon;
    copy_text(data.szTip, sizeof data.szTip, tip);
    return Shell_NotifyIconA(action, &data) != FALSE;
}

// Shown by the icon that on_size added; the alarm makes the sound.
void plat_tray_notification(const char* title, const char* text) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = g_main_window;
    data.uID = 0;
    // With NIF_INFO alone, the modify leaves the icon, its tip and its callback as they are.
    data.uFlags = NIF_INFO;
    copy_text(data.szInfo, sizeof data.szInfo, text);
    copy_text(data.szInfoTitle, sizeof data.szInfoTitle, title);
    data.dwInfoFlags = NIIF_INFO | NIIF_NOSOUND;
    Shell_NotifyIconA(NIM_MODIFY, &data);
}

void plat_set_tray_tip(const char* text) {
    // Outside the tray phase there is no icon to modify.
    if (g_app.window_mode.load() != window_phase::kInTray) return;
    notify_tray(g_main_window, g_small_icon, 0, WM_KOBU_TRAY, text, NIM_MODIFY);
}

void remove_tray_icon() {
    notify_tray(g_main_window, g_small_icon, 0, WM_KOBU_TRAY, "", NIM_DELETE);
}

void on_size(HWND window, WPARAM size_type) {
    // Takes back a time shown as the title while minimised.
    SetWindowTextA(window, "Kobu");
    if (size_type == SIZE_MINIMIZED) {
        // Hidden only once its icon is there: a window hidden without one could not be found.
        bool to_tray = ld(g_settings.minimise_to_tray) == 1;
        if (to_tray && notify_tray(window, g_small_icon, 0, WM_KOBU_TRAY, kTrayTip, NIM_ADD)) {
            ShowWindow(window, SW_HIDE);
            g_app.window_mode = window_phase::kInTray;
        } else {
            // Reached when the setting is off and also when the icon could not be added; only the
            // second posts the message, and once per run.
            static bool told = false;
            if (to_tray && !told) {
                told = true;
                PostMessageA(window, WM_KOBU_NO_TRAY_ICON, 0, 0);
            }
            g_app.window_mode = window_phase::kMinimised;
        }
    } else {
        g_app.window_mode = window_phase::kNormal;
    }
    layout_display();
}

void restore_main_window(HWND window) {
    remove_tray_icon();  // harmless where there is none
    g_app.window_mode = window_phase::kNormal;
    ShowWindow(window, SW_RESTORE);
}

void on_tray_callback(HWND window, WPARAM id, LPARAM mouse_message) {
    if (id != 0) return;
    char tip[kTipSize];
    tray_tip_text(tip);
    // Any mouse message refreshes the tip, so hovering brings it up to date.
    notify_tray(window, g_small_icon, 0, WM_KOBU_TRAY, tip, NIM_MODIFY);
    // A click on the notification restores the window as the double click does.
    if (mouse_message == WM_LBUTTONDBLCLK || mouse_message == NIN_BALLOONUSERCLICK) {
        restore_main_window(window);
        SetForegroundWindow(window);
    } else if (mouse_message == WM_RBUTTONDOWN) {
        PostMessageA(window, WM_RBUTTONUP, 0, 0);
    }
}

// Only 1 puts the window on top; any other value takes it down.
void apply_on_top(HWND window, uint32_t on_top) {
    SetWindowPos(window, on_top == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void make_transparent(HWND window, uint32_t alpha) {
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
    using SetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    auto set_layered = system_function<SetLayered>("user32.dll", "SetLayeredWindowAttributes");
    // The bound comes before the cast, which alone would turn 300 into 44.
    if (set_layered) set_layered(window, 0, static_cast<BYTE>(bounded_alpha(alpha)), LWA_ALPHA);
}

void toggle_transparent() {
    if (ld(g_settings.transparent) == 0) {
        make_transparent(g_main_window, ld(g_settings.transparency_alpha));
        st(g_settings.transparent, 1);
    } else {
        SetWindowLongA(g_main_window, GWL_EXSTYLE, 0);
        st(g_settings.transparent, 0);
    }
}
