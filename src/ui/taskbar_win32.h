// The taskbar button: the taskbar list that shows its progress, and its flash.
#pragma once

#include <windows.h>

// Creates the taskbar list (again) and tells it the progress there is; silent where the system
// has none. Called once the window shows and whenever Explorer's taskbar comes back.
void create_taskbar_list();
void release_taskbar_list();
// Once Explorer has made the window's button: the preview's three buttons.
void add_thumb_buttons();
// A click on a preview button while the alarm window is open: true when it was answered here.
bool on_thumb_button(WPARAM wparam);
// The message Explorer sends as it makes the window's button, after a restart of its taskbar.
bool is_taskbar_button_created(UINT message);
