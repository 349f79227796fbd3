// What the Sequence page decides without a window: storing its steps, and the Pomodoro preset.
#pragma once

#include <cstdint>

// Stores the steps' text and the repeat switch; when the text is refused, tells the user why
// in the program's message box, stores nothing and returns false.
bool store_sequence_settings(const char* steps, uint32_t repeat);
// Asks first; true when the user confirmed and the preset was set.
bool apply_pomodoro_if_confirmed();
// Views 1 to 3 named "Work" 25:00, "Break" 5:00 and "Long break" 15:00, three views shown, and
// the steps "1 2 1 2 1 2 1 3" without repeat.
void apply_pomodoro();
