// Painting that other windows share with the main display.
#pragma once

#include <windows.h>

// The Timer page's WM_PAINT: its view's text and background colours side by side.
void paint_colour_preview(HWND page);
