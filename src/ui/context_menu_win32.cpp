#include "ui/context_menu_win32.h"

#include "core/closing.h"
#include "ui/context_menu.h"
#include "ui/desktop_win32.h"
#include "ui/layout.h"

namespace {

void append_entries(HMENU menu, const MenuTree& entries) {
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuKind::separator:
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuKind::submenu: {
            HMENU sub = CreatePopupMenu();
            append_entries(sub, e.children);
            AppendMenuA(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                        e.text.c_str());
            break;
        }
        case MenuKind::item:
            AppendMenuA(menu, MF_STRING | (e.checked ? MF_CHECKED : MF_UNCHECKED), e.id,
                        e.text.c_str());
            break;
        }
    }
}

} // namespace

void show_context_menu(HWND window, LPARAM lparam) {
    select_view_at(LOWORD(lparam), HIWORD(lparam));
    HMENU menu = CreatePopupMenu();
    append_entries(menu, build_context_menu());
    // From the keyboard (M, Shift+F10, the Menu key) with the pointer elsewhere, the menu opens
    // at the window; the system keeps it inside the pointer's monitor.
    POINT cursor = anchor_point();
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window);
    // The choice arrives as an ordinary WM_COMMAND, posted by the menu to its owner.
    TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, window, nullptr);
    // Without a message after the menu, a second right click may open it and close it at once.
    PostMessageA(window, WM_NULL, 0, 0);
    // The menu's loop takes the quit message of a close that came meanwhile and keeps it.
    if (program_closing()) PostQuitMessage(0);
    // Destroying a menu destroys the sub-menus attached to it.
    DestroyMenu(menu);
}
