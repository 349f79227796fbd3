// The program's module and its main window, for the Win32 side of every subsystem.
#pragma once

#include <windows.h>

extern HINSTANCE g_instance;
extern HWND g_main_window;
