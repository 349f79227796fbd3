// The right-click menu.
#pragma once

#include <windows.h>

// WM_RBUTTONUP: selects the view under the point in `lparam`, then opens the menu at the cursor.
void show_context_menu(HWND window, LPARAM lparam);
