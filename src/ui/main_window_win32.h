// What the Win32 files share about the main window.
#pragma once

#include <windows.h>

#include "platform/handles_win32.h"
#include "platform/messages_win32.h"

extern HICON g_small_icon;
extern HICON g_large_icon;

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// display_win32.cpp
void paint_display(HWND window);
void release_display_bitmaps();

