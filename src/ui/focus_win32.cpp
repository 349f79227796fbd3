/*
 * Remembers the child window that had the focus and gives it back later, provided the handle still
 * names a visible, enabled child.
 */
#include "ui/focus_win32.h"

namespace {
HWND g_kept = nullptr;
} // namespace

void keep_focus(HWND main_window) {
    HWND focus = GetFocus();
    if (focus && IsChild(main_window, focus)) g_kept = focus;
}

bool restore_focus(HWND main_window) {
    HWND kept = g_kept;
    if (!kept || !IsWindow(kept) || !IsChild(main_window, kept) || !IsWindowVisible(kept) ||
        !IsWindowEnabled(kept))
        return false;
    SetFocus(kept);
    return GetFocus() == kept;
}
