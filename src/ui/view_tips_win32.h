// The display's tips over the views that count to a time of day ("0:25:03 until 17:30"). The
// other views have none: their tips are empty, and an empty tip does not show.
#pragma once

#include <windows.h>

// Once the tooltip window exists.
void add_view_tips(HWND main_window);
// The tips follow the views' places; cheap when nothing moved.
void place_view_tips(HWND main_window);
// WM_NOTIFY of the main window: true when it asked for a view's tip.
bool on_view_tip_notify(LPARAM lparam);
