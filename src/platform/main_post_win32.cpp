// The main window's post: what any thread may ask of the main window without calling it.
#include <windows.h>

#include "platform/handles_win32.h"
#include "platform/system.h"

void plat_post_command(uint32_t id) {
    if (g_main_window) PostMessageA(g_main_window, WM_COMMAND, id, 0);
}

// A null window would invalidate every window of the desktop.
void plat_invalidate_window(bool erase) {
    if (g_main_window) InvalidateRect(g_main_window, nullptr, erase);
}

void plat_invalidate_display(uint32_t top, uint32_t width, uint32_t height, bool erase) {
    RECT r = {0, static_cast<LONG>(top), static_cast<LONG>(width), static_cast<LONG>(top + height)};
    if (g_main_window) InvalidateRect(g_main_window, &r, erase);
}

void plat_invalidate_chess_bar(uint32_t width, uint32_t height) {
    RECT r = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    if (g_main_window) InvalidateRect(g_main_window, &r, FALSE);
}
