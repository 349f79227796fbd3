// A view's time as text, with the width weight that scales its font.
#pragma once

#include <cstdint>

#include "core/app_state.h"

// Writes the text for `ms` into `text` (64 bytes) and returns its weight; reads day_view and
// show_seconds; sets display_dirty when the text differs from what the buffer held.
uint32_t compose_time_text(uint32_t ms, char* text);
// Composes view v's text and weight under the view's lock; while the window is minimised to the
// taskbar and v is the title view, the title follows.
void update_view_text(uint32_t ms, uint32_t v);
// Writes a fixed text (such as "0") into view v's text under its lock; the weight stays.
void set_view_text(uint32_t v, const char* text);
// A consistent copy of view v's text and weight, for painting.
void copy_view_text(uint32_t v, char* text, uint32_t* weight);
// The view whose time belongs in the title and the tray tip, or 99 for none: in chess mode the
// clock of the player to move, else the current view while it counts, else the first that does.
uint32_t title_view();
