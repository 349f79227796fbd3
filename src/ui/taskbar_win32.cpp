// The taskbar list (Windows 7 and later) and the button's flash.
#include "ui/taskbar_win32.h"

#include <objbase.h>
#include <shobjidl.h>

#include "platform/handles_win32.h"
#include "resources/ids_commands.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"
#include "ui/focus_win32.h"
#include "resources/ids_message_box.h"
#include "resources/ids_taskbar_buttons.h"
#include "ui/hand_over_win32.h"
#include "ui/taskbar.h"
#include "ui/thumb_buttons.h"

namespace {

// {56FDF344-FD6D-11D0-958A-006097C9A090} and {EA1AFB91-9E28-4B86-90E9-9E9F8A5EEFAF}: named
// here, so that no GUID library is linked for two values.
constexpr CLSID kTaskbarListClass = {
    0x56fdf344, 0xfd6d, 0x11d0, {0x95, 0x8a, 0x00, 0x60, 0x97, 0xc9, 0xa0, 0x90}};
constexpr IID kTaskbarList3 = {
    0xea1afb91, 0x9e28, 0x4b86, {0x90, 0xe9, 0x9e, 0x9f, 0x8a, 0x5e, 0xef, 0xaf}};
constexpr ULONGLONG kWholeCount = 100;
constexpr DWORD kMessageFilterAdd = 1;  // MSGFLT_ADD, which this build's headers keep for Vista

// The one reference held to the shell's list, null while there is none; the functions that use it
// test it first, so without a list they do nothing.
ITaskbarList3* g_taskbar = nullptr;
// Stays set across releases, so that making the list again does not initialise COM again.
bool g_com = false;
// The buttons can be updated only after a successful add; releasing the list clears this, so a new
// list needs its own add.
bool g_thumbs_added = false;
constexpr UINT kThumbClicked = 0x1800;  // THBN_CLICKED

HICON thumb_icon(int id) {
    // The system's small-icon size, which follows the DPI; each icon is loaded once.
    static HICON icons[4] = {};
    // `id` must lie in IDI_BUTTON_START to IDI_BUTTON_START + 3, since the difference is the
    // index. A failed load leaves null and is tried again at the next call.
    HICON& icon = icons[id - IDI_BUTTON_START];
    if (!icon) {
        int size = GetSystemMetrics(SM_CXSMICON);
        icon = static_cast<HICON>(
            LoadImageA(g_instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
    }
    return icon;
}

void describe_thumbs(THUMBBUTTON out[kThumbButtonCount]) {
    ThumbButtons b = thumb_buttons();
    // Same order as the buttons of thumb_buttons(), since one index picks both.
    const int icons[kThumbButtonCount] = {b.button[0].stop ? IDI_BUTTON_STOP : IDI_BUTTON_START,
                                          IDI_BUTTON_RESET, IDI_BUTTON_ADD_MINUTE};
    for (uint32_t i = 0; i < kThumbButtonCount; ++i) {
        THUMBBUTTON& t = out[i];
        t = {};
        t.dwMask = static_cast<THUMBBUTTONMASK>(THB_ICON | THB_TOOLTIP | THB_FLAGS);
        t.iId = b.button[i].id;
        t.hIcon = thumb_icon(icons[i]);
        // The size is counted in wide characters, not bytes; -1 converts the terminator too.
        MultiByteToWideChar(CP_ACP, 0, b.button[i].tip, -1, t.szTip,
                            sizeof t.szTip / sizeof t.szTip[0]);
        t.dwFlags = b.button[i].enabled ? THBF_ENABLED : THBF_DISABLED;
    }
}

// Run elevated, the window would hear neither Explorer's message nor the buttons' clicks from
// the user's Explorer; Vista's filter is process-wide, Windows 7's per window.
void let_explorer_through(UINT created) {
    using FilterEx = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    auto filter_ex = system_function<FilterEx>("user32.dll", "ChangeWindowMessageFilterEx");
    if (filter_ex) {
        filter_ex(g_main_window, created, kMessageFilterAdd, nullptr);
        filter_ex(g_main_window, WM_COMMAND, kMessageFilterAdd, nullptr);
        return;
    }
    using Filter = BOOL(WINAPI*)(UINT, DWORD);
    auto filter = system_function<Filter>("user32.dll", "ChangeWindowMessageFilter");
    // WM_COMMAND is not opened here: the preview's buttons came with Windows 7, which has the
    // per-window call.
    if (created != 0 && filter) filter(created, kMessageFilterAdd);
}

UINT button_created_message() {
    // Registered at the first call only, and the filter is opened then too, for the g_main_window
    // of that moment.
    static UINT message = [] {
        UINT id = RegisterWindowMessageA("TaskbarButtonCreated");
        let_explorer_through(id);
        return id;
    }();
    return message;
}

}  // namespace

void create_taskbar_list() {
    // Called for its effect: the message is registered and let through before Explorer sends it.
    button_created_message();
    release_taskbar_list();
    if (!g_com) g_com = SUCCEEDED(CoInitialize(nullptr));
    void* made = nullptr;
    if (g_com && SUCCEEDED(CoCreateInstance(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER,
                                            kTaskbarList3, &made))) {
        g_taskbar = static_cast<ITaskbarList3*>(made);
        // No other method may be used before HrInit succeeds, so a list that fails it is dropped.
        if (FAILED(g_taskbar->HrInit())) release_taskbar_list();
    }
    // Progress is sent only where it differs from what was last sent; without forgetting, the new
    // list would miss an unchanged state.
    forget_taskbar_progress();
    show_taskbar_progress();
}

void add_thumb_buttons() {
    if (!g_taskbar) return;
    THUMBBUTTON buttons[kThumbButtonCount];
    describe_thumbs(buttons);
    // Windows takes the buttons once for each taskbar button; later changes go through
    // ThumbBarUpdateButtons.
    g_thumbs_added = SUCCEEDED(g_taskbar->ThumbBarAddButtons(g_main_window, kThumbButtonCount, buttons));
    forget_taskbar_progress();
    show_taskbar_progress();
}

// On false, show_taskbar_progress does not record the buttons as sent and tries again at its next
// run.
bool plat_update_thumb_buttons() {
    if (!g_taskbar || !g_thumbs_added) return false;
    THUMBBUTTON buttons[kThumbButtonCount];
    describe_thumbs(buttons);
    return SUCCEEDED(g_taskbar->ThumbBarUpdateButtons(g_main_window, kThumbButtonCount, buttons));
}

// False leaves the click to the caller. With the alarm window open every button's click is taken:
// Start/Stop presses IDOK, +1 Minute the snooze, and Reset is swallowed without effect.
bool on_thumb_button(WPARAM wparam) {
    if (HIWORD(wparam) != kThumbClicked || !alarm_window()) return false;
    // The alarm window stands in front of the view: the buttons answer it.
    UINT id = LOWORD(wparam);
    if (id == CMD_START_STOP) press_in_alarm_window(IDOK);
    else if (id == CMD_ADD_MINUTE) press_in_alarm_window(IDC_MSG_SNOOZE_ONE);
    return true;
}

// May be called with no list, as the first create_taskbar_list does.
void release_taskbar_list() {
    g_thumbs_added = false;
    if (!g_taskbar) return;
    g_taskbar->Release();
    g_taskbar = nullptr;
}

bool is_taskbar_button_created(UINT message) {
    // Registering gives 0 when it fails, which is also WM_NULL's number; without the first test
    // that message would match.
    return message != 0 && message == button_created_message();
}

void plat_set_taskbar_state(uint32_t state) {
    // The taskbar_state numbers are TBPFLAG's own, so the cast needs no table.
    if (g_taskbar) g_taskbar->SetProgressState(g_main_window, static_cast<TBPFLAG>(state));
}

void plat_set_taskbar_value(uint32_t percent) {
    if (g_taskbar) g_taskbar->SetProgressValue(g_main_window, percent, kWholeCount);
}

void plat_flash_taskbar_button(bool on) {
    FLASHWINFO info = {};
    info.cbSize = sizeof info;
    info.hwnd = g_main_window;
    // Flashes until the window comes to the front; FLASHW_STOP ends it sooner.
    info.dwFlags = on ? FLASHW_TRAY | FLASHW_TIMERNOFG : FLASHW_STOP;
    FlashWindowEx(&info);
}

bool plat_kobu_in_front() {
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front) GetWindowThreadProcessId(front, &process);
    // Compares processes, not windows, so a dialog in front counts as well. With no foreground
    // window the answer is false.
    return front && process == GetCurrentProcessId();
}

void plat_take_keyboard_back() {
    HWND front = GetForegroundWindow();
    // Another window in front keeps the keyboard, even one of this process; only with none in
    // front is the main window brought forward.
    if (front && front != g_main_window) return;
    if (!front) SetForegroundWindow(g_main_window);
    HWND focus = GetFocus();
    // Focus already on the main window or inside it stays. Otherwise restore_focus is tried first,
    // and the window itself takes the focus if that fails.
    if ((!focus || (focus != g_main_window && !IsChild(g_main_window, focus))) &&
        !restore_focus(g_main_window))
        SetFocus(g_main_window);
}
