// The program's module and its main window, for the Win32 side of every subsystem. Start-up
// sets the module, the main window's creation sets the window.
#pragma once

#include <windows.h>

extern HINSTANCE g_instance;
extern HWND g_main_window;
