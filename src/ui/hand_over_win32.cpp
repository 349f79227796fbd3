/*
 * Takes a command line sent by WM_COPYDATA, brings Kobu forward, and either passes the line on at
 * once or parks it in a single buffer that a 200 ms timer polls until can_take_now agrees. A newer
 * line that has to wait overwrites the parked one. The code that raises the window also serves the
 * show-or-hide toggle. The alarm window is found by enumeration and reached by posted messages.
 */
#include "ui/hand_over_win32.h"

#include <cstring>

#include "core/app_state.h"
#include "core/command_line.h"
#include "core/hand_over.h"
#include "core/states.h"
#include "engine/start_request.h"
#include "platform/handles_win32.h"
#include "ui/tray_win32.h"

namespace {

constexpr UINT_PTR kHandOverTimer = 1;
constexpr UINT kHandOverPollMs = 200;

// The latest hand-over that waits for Kobu's modal windows to close.
char g_waiting[kCommandLineCopySize];
bool g_is_waiting = false;

bool can_take_now() {
    return g_app.modal_open.load() == 0 && start_request_taken();
}

BOOL CALLBACK find_alarm_window(HWND w, LPARAM param) {
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(w, &process);
    char cls[16];
    // A visible dialog of this process on a thread other than the main window's: the thread is
    // what tells it from dialogs the main thread runs.
    if (process == GetCurrentProcessId() &&
        thread != GetWindowThreadProcessId(g_main_window, nullptr) && IsWindowVisible(w) &&
        GetClassNameA(w, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0) {
        *reinterpret_cast<HWND*>(param) = w;
        return FALSE;
    }
    return TRUE;
}

} // namespace

LRESULT on_copy_data(HWND window, LPARAM lparam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (!data ||
        !hand_over_acceptable(static_cast<uint32_t>(data->dwData), data->cbData, data->lpData))
        return FALSE;
    // The reader keeps no more than its working copy; the rest would be cut there anyway.
    const auto* text = static_cast<const wchar_t*>(data->lpData);
    int units = lstrlenW(text);
    if (units > static_cast<int>(kCommandLineCopySize)) units = kCommandLineCopySize;
    // Two bytes for each UTF-16 unit cover a double-byte code page, with room left for the
    // terminator.
    char line[2 * kCommandLineCopySize + 2];
    int n = WideCharToMultiByte(CP_ACP, 0, text, units, line, sizeof line - 1, nullptr, nullptr);
    // A failed conversion gives 0, which makes the line empty.
    line[n > 0 ? n : 0] = 0;
    // Ends the line within the size of g_waiting, so the memcpy below copies a terminated string.
    line[kCommandLineCopySize - 1] = 0;
    bring_kobu_to_front(window);
    if (can_take_now()) {
        take_handed_over_arguments(line);
    } else {
        std::memcpy(g_waiting, line, sizeof g_waiting);
        g_is_waiting = true;
        // Setting a timer whose id is already running replaces it, so repeated hand-overs share
        // one timer.
        SetTimer(window, kHandOverTimer, kHandOverPollMs, nullptr);
    }
    return TRUE;
}

void on_main_window_timer(HWND window, WPARAM timer) {
    if (timer != kHandOverTimer || !can_take_now()) return;
    KillTimer(window, kHandOverTimer);
    if (!g_is_waiting) return;
    g_is_waiting = false;
    take_handed_over_arguments(g_waiting);
}

void bring_kobu_to_front(HWND window) {
    if (g_app.window_mode.load() == window_phase::kInTray || IsIconic(window) ||
        !IsWindowVisible(window))
        restore_main_window(window);
    // With a modal window open this is that window, which can take input while its owner is
    // disabled.
    HWND popup = GetLastActivePopup(window);
    SetForegroundWindow(popup ? popup : window);
}

void show_or_hide_kobu(HWND window) {
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front) GetWindowThreadProcessId(front, &process);
    bool in_front =
        process == GetCurrentProcessId() && IsWindowVisible(window) && !IsIconic(window);
    // Minimising sends Kobu to the tray where its window mode says so.
    if (in_front)
        ShowWindow(window, SW_MINIMIZE);
    else
        bring_kobu_to_front(window);
}

HWND alarm_window() {
    HWND found = nullptr;
    EnumWindows(find_alarm_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

void press_in_alarm_window(int id) {
    // Posted rather than sent, so the caller doesn't wait for the alarm's thread.
    if (HWND box = alarm_window()) PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(id), 0);
}
