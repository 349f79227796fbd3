/*
 * Keeps one tooltip window and registers controls with it as tools. A tool is known by its
 * control's handle, which tool_of puts in both hwnd and uId, so adding, asking and removing must
 * all build it there. create_tooltip_window has to run before the rest.
 */
#include "ui/tooltips_win32.h"

#include <commctrl.h>

#include <cstddef>

#include "platform/handles_win32.h"

namespace {

HWND g_tooltip;

// Holds with 4-byte pointers and handles: 4 + 4 + 4 + 4 + 16 + 4 + 4 + 4 = 44.
static_assert(kToolInfoSize == offsetof(TOOLINFOA, lParam) + sizeof(LPARAM));

TOOLINFOA tool_of(HWND control) {
    TOOLINFOA info = {};
    info.cbSize = kToolInfoSize;
    info.hwnd = control;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    return info;
}

BOOL CALLBACK remove_tooltip(HWND control, LPARAM) {
    TOOLINFOA info = tool_of(control);
    SendMessageA(g_tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

}  // namespace

void create_tooltip_window() {
    g_tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                nullptr, g_instance, nullptr);
}

HWND tooltip_window() { return g_tooltip; }

void add_tooltip(HWND dialog, int control_id, const char* text) {
    TOOLINFOA info = tool_of(GetDlgItem(dialog, control_id));
    // uId is a window handle, and the tooltip subclasses the control to see its mouse messages
    // itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hinst = g_instance;
    info.lpszText = const_cast<char*>(text);
    SendMessageA(g_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void add_tooltips(HWND dialog, const Tip* tips, size_t count) {
    for (size_t i = 0; i < count; ++i) add_tooltip(dialog, tips[i].id, tips[i].text);
}

bool has_tooltip(HWND dialog, int control_id) {
    TOOLINFOA info = tool_of(GetDlgItem(dialog, control_id));
    return SendMessageA(g_tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

// Reaches nested children too, but only while they still exist.
void remove_tooltips(HWND dialog) { EnumChildWindows(dialog, remove_tooltip, 0); }
