// Kobu's windows on the desktop: the DPI of a window, the work area of Kobu's monitor, windows
// kept inside it, and the main window kept disabled while any of Kobu's modal windows is open.
// Functions that older Windows lacks are looked up at run time, with a fallback for each.
#pragma once

#include <windows.h>

#include <cstdint>

// The window's DPI: per monitor where Windows says so, else the system's, else 96.
uint32_t window_dpi(HWND window);
// The work area of the monitor that holds Kobu's main window (the primary's before it exists).
RECT kobu_work_area();
// The user's message font (the one dialogs and menus use) at `dpi`; the caller deletes it.
HFONT make_message_font(uint32_t dpi);
// Moves a top-level window into the work area when it sticks out of it.
void keep_on_screen(HWND window);
// Where a menu or popup opened from the keyboard goes: the pointer while it is over the main
// window, otherwise the middle of the main window's display.
POINT anchor_point();

// WM_ENABLE of the main window: a modal window enables its owner as it closes, even while
// another modal window (ModalScope) still needs the main window disabled; enabled while a modal
// window other than the closing one is still open, it is disabled again at once.
void keep_main_window_disabled(HWND main_window, bool enabled);
