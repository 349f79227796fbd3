// The main window and the desktop: minimising, the tray icon, on-top and transparency.
#pragma once

#include <windows.h>

#include <cstdint>

bool notify_tray(HWND window, HICON icon, UINT id, UINT callback, const char* tip, DWORD action);
void on_size(HWND window, WPARAM size_type);
void on_tray_callback(HWND window, WPARAM id, LPARAM mouse_message);
void remove_tray_icon();
// Back from the tray or the taskbar, as a double click on the tray icon brings it.
void restore_main_window(HWND window);
void apply_on_top(HWND window, uint32_t on_top);
void make_transparent(HWND window, uint32_t alpha);
void toggle_transparent();
