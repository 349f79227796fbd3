// Which of the main window's controls has the keyboard, kept while another window is in front
// (an alarm window, a dialog), so that the user finds it where they left it.
#pragma once

#include <windows.h>

// As the main window goes inactive or disabled.
void keep_focus(HWND main_window);
// Gives the kept control the keyboard again; false when there is none that can take it.
bool restore_focus(HWND main_window);
