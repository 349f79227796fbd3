// One Kobu per data folder: a second start finds the first by the folder's name and hands it
// its arguments instead of opening a second window on the same settings file.
#pragma once

#include <windows.h>

// Called once the data folder is chosen, before the settings are loaded. True when another Kobu
// runs on the folder: it has the arguments (or never showed its window in time) and this
// process ends.
bool hand_over_to_running_kobu();
// The first Kobu of the folder tells later starts where its window is, once it reads them.
void publish_main_window(HWND window);
