// The main-window half of the seam: what the logic asks of the window and its controls.
#include <windows.h>

#include <atomic>

#include "core/app_state.h"
#include "core/settings_block.h"
#include "core/text_util.h"
#include "platform/platform.h"
#include "platform/shell_win32.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "ui/layout.h"
#include "ui/main_window_win32.h"
#include "ui/tray_win32.h"

bool plat_has_main_window() { return g_main_window != nullptr; }

// Until the window exists, every caller counts as the main thread.
bool plat_on_main_thread() {
    if (!g_main_window) return true;
    // Kept from the first look, so the answer stays right while the window is being destroyed.
    static std::atomic<DWORD> main_thread{0};
    DWORD id = main_thread.load();
    if (id == 0) {
        id = GetWindowThreadProcessId(g_main_window, nullptr);
        main_thread.store(id);
    }
    // An id of 0 means the lookup failed: the answer is yes, and the next call looks again.
    return id == 0 || id == GetCurrentThreadId();
}

// Posting does not wait for the window to handle the message; false means it could not be queued.
bool plat_post_state_changed() {
    return PostMessageA(g_main_window, WM_KOBU_STATE_CHANGED, 0, 0) != 0;
}

// Bit v stands for view v: 5 (binary 101) repaints views 0 and 2. Views with an empty rectangle
// are skipped, and the background is not erased first.
void plat_invalidate_views(uint32_t views) {
    for (uint32_t v = 0; v < kViewCount; ++v) {
        if ((views & (1u << v)) == 0) continue;
        Rect r = view_display_rect(v);
        RECT rect = {r.left, r.top, r.right, r.bottom};
        if (rect.right > rect.left && rect.bottom > rect.top)
            InvalidateRect(g_main_window, &rect, FALSE);
    }
}

uint32_t plat_get_time_box(uint32_t id) {
    // A box the system would not make holds nothing the user typed: the stored time stands.
    if (!GetDlgItem(g_main_window, static_cast<int>(id))) {
        switch (id) {
        case IDC_DAYS: return ld(g_settings.edit_days);
        case IDC_HOURS: return ld(g_settings.edit_hours);
        case IDC_MINUTES: return ld(g_settings.edit_minutes);
        case IDC_SECONDS: return ld(g_settings.edit_seconds);
        default: return 0;
        }
    }
    // With no success flag asked for, an empty box, text that is no number and a number too large
    // all read as 0.
    return GetDlgItemInt(g_main_window, static_cast<int>(id), nullptr, FALSE);
}

void plat_set_time_box(uint32_t id, uint32_t value) {
    SetDlgItemInt(g_main_window, static_cast<int>(id), value, FALSE);
}

// Setting the same text again would only repaint the button.
void plat_set_start_caption(const char* text) {
    // Room for 15 characters: a longer caption would never compare equal and would be set each
    // time.
    char current[16] = {};
    GetDlgItemTextA(g_main_window, IDC_START, current, sizeof current);
    if (lstrcmpA(current, text) != 0) SetDlgItemTextA(g_main_window, IDC_START, text);
}

void plat_set_title(const char* text) { SetWindowTextA(g_main_window, text); }

void plat_minimise_main_window() { ShowWindow(g_main_window, SW_MINIMIZE); }

void plat_rebuild_system_menu(bool running) {
    // TRUE puts the standard menu back, and the next call fetches a fresh copy to extend. Without
    // the reset, each rebuild would append the four entries again.
    GetSystemMenu(g_main_window, TRUE);
    HMENU menu = GetSystemMenu(g_main_window, FALSE);
    if (!menu) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The command id is the same in both states; only the caption tells them apart.
    AppendMenuA(menu, MF_STRING, SYS_START_STOP, running ? "Stop" : "Start");
    AppendMenuA(menu, MF_STRING, SYS_RESET, "Reset");
    AppendMenuA(menu, MF_STRING, SYS_SMALL, "Small");
}

void plat_client_size(uint32_t* width, uint32_t* height) {
    // Starts as zeros, so a failed call gives a size of 0 x 0.
    RECT r = {};
    GetClientRect(g_main_window, &r);
    *width = static_cast<uint32_t>(r.right > 0 ? r.right : 0);
    *height = static_cast<uint32_t>(r.bottom > 0 ? r.bottom : 0);
}

// An id without a control yields a null handle, and the call then changes nothing.
void plat_show_control(uint32_t id, bool visible) {
    ShowWindow(GetDlgItem(g_main_window, static_cast<int>(id)), visible ? SW_SHOW : SW_HIDE);
}

void plat_move_control(uint32_t id, int x, int y, int width, int height) {
    MoveWindow(GetDlgItem(g_main_window, static_cast<int>(id)), x, y, width, height, TRUE);
}

void plat_enable_control(uint32_t id, bool enabled) {
    EnableWindow(GetDlgItem(g_main_window, static_cast<int>(id)), enabled);
}

void plat_apply_on_top(bool on_top) { apply_on_top(g_main_window, on_top ? 1 : 0); }

// The structure is eleven 32-bit words: length, flags and show command (3), the minimised and
// maximised points (4) and the normal rectangle (4). On false, placement is left untouched.
bool plat_get_window_placement(uint32_t placement[11]) {
    if (!g_main_window) return false;
    WINDOWPLACEMENT wp = {};
    // GetWindowPlacement fails unless the length is set beforehand.
    wp.length = sizeof wp;
    if (!GetWindowPlacement(g_main_window, &wp)) return false;
    const uint32_t* words = reinterpret_cast<const uint32_t*>(&wp);
    for (int i = 0; i < 11; ++i) placement[i] = words[i];
    return true;
}

// Shown as normal first, so that the size goes to the restored window and not to a minimised or
// maximised one. The size includes the frame; position and stacking stay.
void plat_show_normal_and_size(uint32_t width, uint32_t height) {
    ShowWindow(g_main_window, SW_SHOWNORMAL);
    SetWindowPos(g_main_window, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOMOVE | SWP_NOZORDER);
}

// Must run on the thread that created the window, since DestroyWindow fails from another.
void plat_destroy_main_window() { DestroyWindow(g_main_window); }

void plat_toggle_transparent() { toggle_transparent(); }
