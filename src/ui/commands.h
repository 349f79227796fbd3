// The command set: every WM_COMMAND id the buttons, menus, keys and threads send.
#pragma once

#include <cstdint>

// Runs command `id`; false when the id is not one of the program's (it goes to DefWindowProc).
bool run_command(uint32_t id);
// Left click on the display at client point (x, y).
void on_left_click(uint32_t x, uint32_t y);
// Left/Right keys: the previous or next shown view becomes current.
void step_current_view(int direction);
