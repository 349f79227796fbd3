// What the Win32 files share about the main window.
#pragma once

#include <windows.h>

extern HINSTANCE g_instance;
extern HWND g_main_window;
extern HWND g_tooltip;
extern HICON g_small_icon;
extern HICON g_large_icon;

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A private message: the main thread drops the display's cached bitmaps.
constexpr UINT WM_KOBU_DROP_BITMAPS = WM_APP + 2;
// Posted by a worker thread: shared state changed, and the main thread shows it.
constexpr UINT WM_KOBU_STATE_CHANGED = WM_APP + 3;

// display_win32.cpp
void paint_display(HWND window);
void release_display_bitmaps();

// Gives one control of `dialog` a tooltip in the program's single tooltip window.
void add_tooltip(HWND dialog, int control_id, const char* text);
