// What reaches Kobu from outside its window: a second start's arguments, and the moves that
// bring Kobu to the front or put it away.
#pragma once

#include <windows.h>

// WM_COPYDATA: TRUE for a hand-over, which it takes (or keeps until Kobu's modal windows have
// closed); FALSE, changing nothing, for anything else.
LRESULT on_copy_data(HWND window, LPARAM lparam);
// WM_TIMER of the main window.
void on_main_window_timer(HWND window, WPARAM timer);
// Restores the main window from the taskbar or the tray, as a tray click does, and brings it
// (or the modal window over it) to the front.
void bring_kobu_to_front(HWND window);
// Minimises Kobu when it is in front and visible, otherwise brings it to the front.
void show_or_hide_kobu(HWND window);
// The alarm window while it is open (it runs on the alarm's thread), else null.
HWND alarm_window();
void press_in_alarm_window(int id);
