// What the Win32 files share about the main window.
#pragma once

#include <windows.h>

#include "platform/handles_win32.h"
#include "platform/messages_win32.h"

extern HWND g_tooltip;
extern HICON g_small_icon;
extern HICON g_large_icon;

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// display_win32.cpp
void paint_display(HWND window);
void release_display_bitmaps();

// TOOLINFO up to its lParam, the layout that common controls 4.70 and later all accept.
constexpr UINT kToolInfoSize = 44;

// Gives one control of `dialog` a tooltip in the program's single tooltip window.
void add_tooltip(HWND dialog, int control_id, const char* text);
// Takes every control of `dialog` out of the tooltip window again, as the dialog is destroyed:
// the tools of destroyed controls would pile up at every opening, and a later window given a
// recycled handle would show a stale tip.
void remove_tooltips(HWND dialog);
