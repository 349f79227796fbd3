// A view's time as text, with the width weight that scales its font.
#pragma once

#include <cstdint>

#include "core/app_state.h"

// Writes the text for `ms` into `text` (64 bytes) and returns its weight; reads day_view and
// show_seconds.
uint32_t compose_time_text(uint32_t ms, char* text);
// The text of a view that counts on past its end, `ms` after it: "+0:12", "+1:02:03", the
// minutes always shown; days and seconds follow day_view and show_seconds. Returns its weight.
uint32_t compose_overtime_text(uint32_t ms, char* text);
// "12 seconds over", "1 second over", "2 minutes 5 seconds over".
void describe_overtime(uint32_t ms, char* out, uint32_t cap);
// As update_view_text, for a view counting on past its end.
void update_overtime_text(uint32_t ms, uint32_t v);
// Composes view v's text and weight under the view's lock and notes a changed text for the next
// pass to repaint (every view when the text's shape changed, since the views share a font
// height); while the window is minimised to the taskbar and v is the title view, the title
// follows.
void update_view_text(uint32_t ms, uint32_t v);
// Writes a fixed text (such as "0") into view v's text under its lock, noted as for
// update_view_text; the weight stays.
void set_view_text(uint32_t v, const char* text);
// A consistent copy of view v's text and weight, for painting.
void copy_view_text(uint32_t v, char* text, uint32_t* weight);
// The view whose time belongs in the title and the tray tip, or 99 for none: in chess mode the
// clock of the player to move, else the current view while it counts, else the first that does.
uint32_t title_view();
