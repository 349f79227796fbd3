#pragma once

#include <windows.h>

// Takes the high-contrast state and the system's colours, and repaints `window` in them: at
// the window's creation, and at WM_SYSCOLORCHANGE and WM_SETTINGCHANGE.
void follow_high_contrast(HWND window);
