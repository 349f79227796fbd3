// The accessible names of the main window's time boxes.
#pragma once

#include <windows.h>

// Once, after the boxes are made.
void name_time_boxes(HWND window);
