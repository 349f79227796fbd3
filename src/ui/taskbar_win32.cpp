// The taskbar list (Windows 7 and later) and the button's flash.
#include "ui/taskbar_win32.h"

#include <objbase.h>
#include <shobjidl.h>

#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"
#include "ui/focus_win32.h"
#include "ui/taskbar.h"

namespace {

// {56FDF344-FD6D-11D0-958A-006097C9A090} and {EA1AFB91-9E28-4B86-90E9-9E9F8A5EEFAF}: named
// here, so that no GUID library is linked for two values.
constexpr CLSID kTaskbarListClass = {
    0x56fdf344, 0xfd6d, 0x11d0, {0x95, 0x8a, 0x00, 0x60, 0x97, 0xc9, 0xa0, 0x90}};
constexpr IID kTaskbarList3 = {
    0xea1afb91, 0x9e28, 0x4b86, {0x90, 0xe9, 0x9e, 0x9f, 0x8a, 0x5e, 0xef, 0xaf}};
constexpr ULONGLONG kWholeCount = 100;
constexpr DWORD kMessageFilterAdd = 1;  // MSGFLT_ADD, which this build's headers keep for Vista

ITaskbarList3* g_taskbar = nullptr;
bool g_com = false;

UINT button_created_message() {
    static UINT message = [] {
        UINT id = RegisterWindowMessageA("TaskbarButtonCreated");
        // Run as administrator, the window would not hear the message from the user's Explorer.
        using Filter = BOOL(WINAPI*)(UINT, DWORD);
        auto filter = system_function<Filter>("user32.dll", "ChangeWindowMessageFilter");
        if (id != 0 && filter) filter(id, kMessageFilterAdd);
        return id;
    }();
    return message;
}

}  // namespace

void create_taskbar_list() {
    button_created_message();
    release_taskbar_list();
    if (!g_com) g_com = SUCCEEDED(CoInitialize(nullptr));
    void* made = nullptr;
    if (g_com && SUCCEEDED(CoCreateInstance(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER,
                                            kTaskbarList3, &made))) {
        g_taskbar = static_cast<ITaskbarList3*>(made);
        if (FAILED(g_taskbar->HrInit())) release_taskbar_list();
    }
    forget_taskbar_progress();
    show_taskbar_progress();
}

void release_taskbar_list() {
    if (!g_taskbar) return;
    g_taskbar->Release();
    g_taskbar = nullptr;
}

bool is_taskbar_button_created(UINT message) {
    return message != 0 && message == button_created_message();
}

void plat_set_taskbar_state(uint32_t state) {
    if (g_taskbar) g_taskbar->SetProgressState(g_main_window, static_cast<TBPFLAG>(state));
}

void plat_set_taskbar_value(uint32_t percent) {
    if (g_taskbar) g_taskbar->SetProgressValue(g_main_window, percent, kWholeCount);
}

void plat_flash_taskbar_button(bool on) {
    FLASHWINFO info = {};
    info.cbSize = sizeof info;
    info.hwnd = g_main_window;
    info.dwFlags = on ? FLASHW_TRAY | FLASHW_TIMERNOFG : FLASHW_STOP;
    FlashWindowEx(&info);
}

bool plat_kobu_in_front() {
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front) GetWindowThreadProcessId(front, &process);
    return front && process == GetCurrentProcessId();
}

void plat_take_keyboard_back() {
    HWND front = GetForegroundWindow();
    if (front && front != g_main_window) return;
    if (!front) SetForegroundWindow(g_main_window);
    HWND focus = GetFocus();
    if ((!focus || (focus != g_main_window && !IsChild(g_main_window, focus))) &&
        !restore_focus(g_main_window))
        SetFocus(g_main_window);
}
